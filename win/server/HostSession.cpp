#include "win/server/HostSession.h"

#include "cad/dxf/DxfFile.h"

namespace orvik::win::server {

namespace {

std::unique_ptr<cad::Engine> EngineFor(const std::filesystem::path& file) {
    if (file.empty()) return std::make_unique<cad::Engine>();
    return std::make_unique<cad::Engine>(cad::dxf::LoadDxf(file));
}

class SessionDocuments final : public host::IDocuments {
public:
    explicit SessionDocuments(std::shared_ptr<HostSession> session) : session_(std::move(session)) {}
    int Count() override { return session_->OpenDrawings(); }
    std::shared_ptr<host::IDocument> Add() override { return session_->AddDrawing(); }

private:
    std::shared_ptr<HostSession> session_;
};

}  // namespace

HostSession::HostSession(std::unique_ptr<cad::Engine> engine, std::shared_ptr<cad::ScriptedOperator> op)
    : operator_(std::move(op)) {
    engines_.push_back(std::move(engine));
    engines_.back()->SetOperator(operator_);
}

void HostSession::DropClosedDrawings() {
    // A closed first drawing stays, served closed, as a host whose last drawing was closed
    // fails every call on it.
    while (engines_.size() > 1 && engines_.back()->Closed()) engines_.pop_back();
}

cad::Engine& HostSession::Engine() {
    DropClosedDrawings();
    return *engines_.back();
}

int HostSession::OpenDrawings() {
    DropClosedDrawings();
    return static_cast<int>(engines_.size());
}

std::shared_ptr<host::IDocument> HostSession::AddDrawing() {
    engines_.push_back(std::make_unique<cad::Engine>());
    engines_.back()->SetOperator(operator_);
    return engines_.back()->Application()->ActiveDocument();
}

std::shared_ptr<host::IDocument> HostSession::ActiveDocument() { return Engine().Application()->ActiveDocument(); }

host::WindowHandle HostSession::HWND() { return Engine().Application()->HWND(); }

std::shared_ptr<host::IGcadState> HostSession::GetGcadState() { return Engine().Application()->GetGcadState(); }

std::shared_ptr<host::IDocuments> HostSession::Documents() {
    return std::make_shared<SessionDocuments>(shared_from_this());
}

std::string HostSession::Version() { return "orvik-host (Orvik's test host)"; }
void HostSession::Update() { Engine().Application()->Update(); }

void HostSession::Open(const std::filesystem::path& file) {
    engines_.clear();
    engines_.push_back(EngineFor(file));
    // Answers not taken in the drawing before do not carry over to this one.
    operator_ = std::make_shared<cad::ScriptedOperator>();
    engines_.back()->SetOperator(operator_);
}

void HostSession::Save(const std::filesystem::path& file) { cad::dxf::SaveDxf(Engine().GetDrawing(), file); }

void HostSession::RequestQuit() {
    quit_ = true;
    // Seen by the message loop after the call that asked has returned.
    PostThreadMessageW(GetCurrentThreadId(), kQuitRequested, 0, 0);
}

std::shared_ptr<HostSession> OpenSession(const std::filesystem::path& drawing, const std::vector<std::string>& answers) {
    auto op = std::make_shared<cad::ScriptedOperator>();
    for (const std::string& answer : answers) op->Push(answer);
    return std::make_shared<HostSession>(EngineFor(drawing), std::move(op));
}

}  // namespace orvik::win::server
