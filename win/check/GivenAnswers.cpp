/*
 * Wraps a host connector so that an unattended run answers its own prompts. Each application,
 * active document and utility it hands out is a wrapper sharing one GivenAnswers. That object
 * gives queued points to GetPoint and, once, types an insertion point after an -INSERT command.
 * Entity picks are refused as cancellations, and other calls go straight to the wrapped object.
 * Because the answers are shared, a point taken through one wrapper is gone for all the others.
 */
#include "win/check/GivenAnswers.h"

#include <cstdio>
#include <string>

#include "win/com/ForwardingDocument.h"

namespace orvik::win::check {

namespace {

using host::HostError;
using host::HostErrorKind;

class GivenUtility final : public host::IUtility {
public:
    GivenUtility(std::shared_ptr<host::IUtility> inner, std::shared_ptr<GivenAnswers> answers)
        : inner_(std::move(inner)), answers_(std::move(answers)) {}
    // Always throws with the Cancelled kind, so callers treat it as a user's cancel rather than a
    // failure.
    host::PickedEntity GetEntity(const std::string&) override {
        throw HostError("no entity picks in an unattended run", HostErrorKind::Cancelled);
    }
    host::Point3 GetPoint(const std::optional<host::Point3>&, const std::string&) override {
        // Points are given in queue order, each only once, and an empty queue reads as a cancel.
        // With one point queued, the first GetPoint gets it and the second is cancelled.
        if (answers_->points.empty()) throw HostError("no point left to give", HostErrorKind::Cancelled);
        const host::Point3 p = answers_->points.front();
        answers_->points.pop_front();
        return p;
    }
    void Prompt(const std::string& text) override { inner_->Prompt(text); }

private:
    std::shared_ptr<host::IUtility> inner_;
    std::shared_ptr<GivenAnswers> answers_;
};

class GivenDocument final : public ForwardingDocument {
public:
    GivenDocument(std::shared_ptr<host::IDocument> inner, std::shared_ptr<GivenAnswers> answers)
        : ForwardingDocument(std::move(inner)), answers_(std::move(answers)) {}
    std::shared_ptr<host::IUtility> Utility() override {
        // Each call makes a new GivenUtility, but all of them share answers_, so the queue carries
        // over between them.
        return std::make_shared<GivenUtility>(Inner().Utility(), answers_);
    }
    void SendCommand(const std::string& text) override {
        Inner().SendCommand(text);
        // The point is typed only after the command text itself was sent, and only for text
        // containing the quoted _-INSERT. It is reset before sending, so a later INSERT gets no
        // answer. For example, (30000, 20000) is sent as "30000.000000,20000.000000" followed by a
        // carriage return.
        if (answers_->insertionPoint && text.find("\"_-INSERT\"") != std::string::npos) {
            char point[96];
            std::snprintf(point, sizeof point, "%.6f,%.6f\r", answers_->insertionPoint->x,
                          answers_->insertionPoint->y);
            answers_->insertionPoint.reset();
            Inner().SendCommand(point);
        }
    }

private:
    std::shared_ptr<GivenAnswers> answers_;
};

class GivenApplication final : public host::IApplication {
public:
    GivenApplication(std::shared_ptr<host::IApplication> inner, std::shared_ptr<GivenAnswers> answers)
        : inner_(std::move(inner)), answers_(std::move(answers)) {}
    std::shared_ptr<host::IDocument> ActiveDocument() override {
        // Only the active document is wrapped; documents reached through Documents() are the
        // host's own and get no given answers.
        return std::make_shared<GivenDocument>(inner_->ActiveDocument(), answers_);
    }
    host::WindowHandle HWND() override { return inner_->HWND(); }
    std::shared_ptr<host::IGcadState> GetGcadState() override { return inner_->GetGcadState(); }
    std::shared_ptr<host::IDocuments> Documents() override { return inner_->Documents(); }
    std::string Version() override { return inner_->Version(); }
    void Update() override { inner_->Update(); }

private:
    std::shared_ptr<host::IApplication> inner_;
    std::shared_ptr<GivenAnswers> answers_;
};

class GivenConnector final : public host::IHostConnector {
public:
    GivenConnector(host::IHostConnector& inner, std::shared_ptr<GivenAnswers> answers)
        : inner_(inner), answers_(std::move(answers)) {}
    bool IsRunning() override { return inner_.IsRunning(); }
    std::shared_ptr<host::IApplication> GetRunningApplication() override {
        return std::make_shared<GivenApplication>(inner_.GetRunningApplication(), answers_);
    }

private:
    // Held by reference, so the inner connector must outlive the wrapper that WithGivenAnswers
    // returns.
    host::IHostConnector& inner_;
    std::shared_ptr<GivenAnswers> answers_;
};

}  // namespace

std::shared_ptr<host::IHostConnector> WithGivenAnswers(host::IHostConnector& inner,
                                                       std::shared_ptr<GivenAnswers> answers) {
    return std::make_shared<GivenConnector>(inner, std::move(answers));
}

}  // namespace orvik::win::check
