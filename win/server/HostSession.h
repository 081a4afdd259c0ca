// The drawing this server serves, behind the host's application interface, and what the test
// controls change around it: the operator's answers, the call gate, the drawing itself
// (OrvikOpen replaces the engine and drops the answers not yet taken; objects handed out before
// then fail as a closed drawing's).
#pragma once

#include <windows.h>

#include <filesystem>
#include <memory>

#include "cad/Engine.h"
#include "cad/Operator.h"
#include "host/Host.h"
#include "win/server/CallGate.h"
#include "win/server/UndoHistory.h"

namespace orvik::win::server {

// Posted to the server's thread by RequestQuit.
constexpr UINT kQuitRequested = WM_APP + 1;

// Drawings added through Documents.Add stack on the first one; the last one still open is
// the active one, and closing it makes the one below active again. Each keeps its UNDO history
// (UndoHistory.h), brought up to date before every incoming call.
class HostSession final : public host::IApplication, public std::enable_shared_from_this<HostSession> {
public:
    HostSession(std::unique_ptr<cad::Engine> engine, std::shared_ptr<cad::ScriptedOperator> op);
    ~HostSession() override;
    HostSession(const HostSession&) = delete;
    HostSession& operator=(const HostSession&) = delete;

    std::shared_ptr<host::IDocument> ActiveDocument() override;
    host::WindowHandle HWND() override;
    std::shared_ptr<host::IGcadState> GetGcadState() override;
    std::shared_ptr<host::IDocuments> Documents() override;
    std::string Version() override;
    void Update() override;

    // The active drawing's engine.
    cad::Engine& Engine();
    int OpenDrawings();
    std::shared_ptr<host::IDocument> AddDrawing();
    cad::ScriptedOperator& Operator() { return *operator_; }
    CallGate& Gate() { return gate_; }

    // An empty path opens a new, empty drawing.
    void Open(const std::filesystem::path& file);
    void Save(const std::filesystem::path& file);

    // OrvikQuit: the server stops serving once the call has returned (kQuitRequested).
    void RequestQuit();
    bool QuitRequested() const { return quit_; }

private:
    struct OpenDrawing {
        std::unique_ptr<cad::Engine> engine;
        std::shared_ptr<UndoHistory> undo;
    };
    void Push(std::unique_ptr<cad::Engine> engine);
    void DropClosedDrawings();  // those above the first
    void Checkpoint();          // every drawing's history

    std::vector<OpenDrawing> drawings_;  // never empty
    std::shared_ptr<cad::ScriptedOperator> operator_;
    CallGate gate_;
    bool quit_ = false;
};

// A session over the drawing file (none: a new drawing) with the operator's answers in order.
// Throws cad::dxf::DxfError for an unreadable drawing, std::invalid_argument for a bad answer.
std::shared_ptr<HostSession> OpenSession(const std::filesystem::path& drawing,
                                         const std::vector<std::string>& answers);

}  // namespace orvik::win::server
