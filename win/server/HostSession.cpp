/*
 * Serves a stack of drawing engines as the host application. Each application call goes through
 * Engine(), which first drops closed drawings above the first one and then uses the top drawing.
 * Push connects every new engine to the shared scripted operator and gives it an UNDO history, and
 * the call gate's accepted callback brings all histories up to date. Open throws away the whole
 * stack and the operator and starts over. Histories are detached before their engines are
 * destroyed.
 */
#include "win/server/HostSession.h"

#include "cad/dxf/DxfFile.h"

namespace orvik::win::server {

namespace {

// An empty path gives a new, empty engine. Otherwise LoadDxf reads the file, which can throw
// cad::dxf::DxfError for an unreadable drawing.
std::unique_ptr<cad::Engine> EngineFor(const std::filesystem::path& file) {
    if (file.empty()) return std::make_unique<cad::Engine>();
    return std::make_unique<cad::Engine>(cad::dxf::LoadDxf(file));
}

// Handed out by Documents. It holds the session by shared pointer and asks it for the count and
// for new drawings at call time.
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
    Push(std::move(engine));
    // Once the gate accepts a call, every drawing's history is checkpointed before the member
    // runs.
    gate_.OnAccepted([this] { Checkpoint(); });
}

HostSession::~HostSession() {
    // Each history is a shared pointer that documents may still hold through WithUndoHistory, so
    // it is detached before the engine it was built over goes away.
    for (OpenDrawing& d : drawings_) d.undo->Detach();
}

void HostSession::Push(std::unique_ptr<cad::Engine> engine) {
    // All engines share one operator, so scripted answers are taken in order across drawings.
    engine->SetOperator(operator_);
    auto undo = std::make_shared<UndoHistory>(*engine);
    drawings_.push_back({std::move(engine), std::move(undo)});
}

void HostSession::DropClosedDrawings() {
    // A closed first drawing stays, served closed, as a host whose last drawing was closed
    // fails every call on it.
    while (drawings_.size() > 1 && drawings_.back().engine->Closed()) {
        // Only the top is ever examined. With drawings A, B, C where B is closed and C is open,
        // nothing is dropped; closing C later drops C and then B.
        drawings_.back().undo->Detach();
        drawings_.pop_back();
    }
}

void HostSession::Checkpoint() {
    for (OpenDrawing& d : drawings_) d.undo->Checkpoint();
}

cad::Engine& HostSession::Engine() {
    DropClosedDrawings();
    return *drawings_.back().engine;
}

int HostSession::OpenDrawings() {
    DropClosedDrawings();
    return static_cast<int>(drawings_.size());
}

std::shared_ptr<host::IDocument> HostSession::AddDrawing() {
    Push(std::make_unique<cad::Engine>());
    return ActiveDocument();
}

std::shared_ptr<host::IDocument> HostSession::ActiveDocument() {
    cad::Engine& engine = Engine();
    // drawings_.back() is read after Engine() has dropped closed drawings, so the history belongs
    // to the engine just used.
    return WithUndoHistory(engine.Application()->ActiveDocument(), drawings_.back().undo);
}

host::WindowHandle HostSession::HWND() { return Engine().Application()->HWND(); }

std::shared_ptr<host::IGcadState> HostSession::GetGcadState() { return Engine().Application()->GetGcadState(); }

std::shared_ptr<host::IDocuments> HostSession::Documents() {
    // shared_from_this needs the session to be owned by a shared_ptr, as OpenSession makes it.
    return std::make_shared<SessionDocuments>(shared_from_this());
}

std::string HostSession::Version() { return "orvik-host (Orvik's test host)"; }
void HostSession::Update() { Engine().Application()->Update(); }

void HostSession::Open(const std::filesystem::path& file) {
    for (OpenDrawing& d : drawings_) d.undo->Detach();
    drawings_.clear();
    // Answers not taken in the drawing before do not carry over to this one.
    operator_ = std::make_shared<cad::ScriptedOperator>();
    // Restores the rule that drawings_ is never empty after the clear above.
    Push(EngineFor(file));
}

void HostSession::Save(const std::filesystem::path& file) { cad::dxf::SaveDxf(Engine().GetDrawing(), file); }

void HostSession::RequestQuit() {
    quit_ = true;
    // Seen by the message loop after the call that asked has returned.
    PostThreadMessageW(GetCurrentThreadId(), kQuitRequested, 0, 0);
}

std::shared_ptr<HostSession> OpenSession(const std::filesystem::path& drawing, const std::vector<std::string>& answers) {
    auto op = std::make_shared<cad::ScriptedOperator>();
    // Answers are queued in the order given; a bad one throws std::invalid_argument before any
    // session exists.
    for (const std::string& answer : answers) op->Push(answer);
    return std::make_shared<HostSession>(EngineFor(drawing), std::move(op));
}

}  // namespace orvik::win::server
