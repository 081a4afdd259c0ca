#include "win/server/HostSession.h"

#include "cad/dxf/DxfFile.h"

namespace orvik::win::server {

namespace {

std::unique_ptr<cad::Engine> EngineFor(const std::filesystem::path& file) {
    if (file.empty()) return std::make_unique<cad::Engine>();
    return std::make_unique<cad::Engine>(cad::dxf::LoadDxf(file));
}

}  // namespace

HostSession::HostSession(std::unique_ptr<cad::Engine> engine, std::shared_ptr<cad::ScriptedOperator> op)
    : engine_(std::move(engine)), operator_(std::move(op)) {
    engine_->SetOperator(operator_);
}

std::shared_ptr<host::IDocument> HostSession::ActiveDocument() { return engine_->Application()->ActiveDocument(); }

host::WindowHandle HostSession::HWND() { return engine_->Application()->HWND(); }

std::shared_ptr<host::IAcadState> HostSession::GetAcadState() { return engine_->Application()->GetAcadState(); }

void HostSession::Open(const std::filesystem::path& file) {
    engine_ = EngineFor(file);
    // Answers not taken in the drawing before do not carry over to this one.
    operator_ = std::make_shared<cad::ScriptedOperator>();
    engine_->SetOperator(operator_);
}

void HostSession::Save(const std::filesystem::path& file) { cad::dxf::SaveDxf(engine_->GetDrawing(), file); }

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
