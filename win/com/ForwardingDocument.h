// An IDocument that passes every call on to another, for the Windows programs' decorators (the
// check's given answers, the test host's UNDO): each overrides only what it changes.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "host/Host.h"

namespace orvik::win {

// Every IDocument member is overridden to call the same member of the wrapped document with the
// same arguments and return its result unchanged. A subclass overrides only the calls it alters
// and inherits the rest.
class ForwardingDocument : public host::IDocument {
public:
    // Shares ownership of inner with its other holders, so the wrapped document lives at least as
    // long as this decorator.
    explicit ForwardingDocument(std::shared_ptr<host::IDocument> inner) : inner_(std::move(inner)) {}
    std::shared_ptr<host::IBlock> ModelSpace() override { return inner_->ModelSpace(); }
    std::shared_ptr<host::IBlocks> Blocks() override { return inner_->Blocks(); }
    std::shared_ptr<host::ILayers> Layers() override { return inner_->Layers(); }
    std::shared_ptr<host::ISelectionSets> SelectionSets() override { return inner_->SelectionSets(); }
    std::shared_ptr<host::IUtility> Utility() override { return inner_->Utility(); }
    std::shared_ptr<host::IAcadObject> ObjectIdToObject(host::ObjectId id) override {
        return inner_->ObjectIdToObject(id);
    }
    host::Variable GetVariable(const std::string& name) override { return inner_->GetVariable(name); }
    void SetVariable(const std::string& name, const host::Variable& value) override {
        inner_->SetVariable(name, value);
    }
    void Regen(int which) override { inner_->Regen(which); }
    void SendCommand(const std::string& text) override { inner_->SendCommand(text); }
    void StartUndoMark() override { inner_->StartUndoMark(); }
    void EndUndoMark() override { inner_->EndUndoMark(); }
    std::string Name() override { return inner_->Name(); }
    void Close() override { inner_->Close(); }

protected:
    // Lets a subclass that overrides a call still reach the wrapped document, for example to add
    // steps before or after passing the call on.
    host::IDocument& Inner() { return *inner_; }

private:
    std::shared_ptr<host::IDocument> inner_;
};

}  // namespace orvik::win
