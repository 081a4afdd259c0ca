// The embedded drawing engine: an open drawing behind the host interfaces of host/Host.h, so
// that every command runs on it unchanged.
//
// Host-visible behaviour follows the host CAD: new entities go on CLAYER; selection works on
// the real geometry; SendCommand reads the command texts this system sends the way the host's
// command line reads them; picks go to an operator (a scripted one in tests).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cad/Drawing.h"
#include "cad/Operator.h"
#include "host/Host.h"

namespace orvik::cad {

struct EngineState;

class Engine {
public:
    Engine();                          // a new, empty drawing
    explicit Engine(Drawing drawing);  // an opened drawing
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The connector a command context takes; IsRunning is true while SetRunning(true).
    std::shared_ptr<host::IHostConnector> Connector();
    std::shared_ptr<host::IApplication> Application();
    void SetRunning(bool running);
    // Whether its drawing was closed through the host interfaces (IDocument::Close).
    bool Closed() const;

    // The drawing itself. After changing it directly (not through the host interfaces), call
    // DrawingChanged so that the spatial index sees the change; entities appended are picked up
    // by the next query on their own.
    Drawing& GetDrawing();
    void DrawingChanged();
    // Grows with every change of the drawing's entities and blocks, through the host interfaces
    // or DrawingChanged; new layers and system variables are not counted.
    long Revision() const;

    // The user; without one every pick is cancelled.
    void SetOperator(std::shared_ptr<IOperator> op);

    // Fault injection: the k-th host call from now fails with a HostError of this kind
    // (0 = never).
    void FailAtCall(long k, host::HostErrorKind kind = host::HostErrorKind::Failed);
    long CallCount() const;  // host calls made so far

    // Messages of the engine's command line (unknown commands, BOUNDARY results…), in order.
    const std::vector<std::string>& CommandLineLog() const;

    // The entities of the host's previous selection (what a MOVE asking its points moves).
    std::vector<const Entity*> PreviousSelection();

    // The entity a pick at p takes (GetEntity, GetEntityFor `target`) with the present aperture;
    // null when none lies within it.
    const Entity* EntityAt(double x, double y, host::PickTarget target);

    // Pick aperture in drawing units (GetEntity, SelectAtPoint, selection points). 0 restores
    // the default: VIEWSIZE / 200.
    void SetPickAperture(double drawingUnits);
    double PickAperture() const;

    // Endpoint snap tolerance of BOUNDARY, in drawing units (default 1e-6).
    void SetBoundaryGapTolerance(double drawingUnits);

    // The entities one block reference may expand to in every walk (default kMaxExpandedEntities;
    // a lower one for tests), set before the first command; whether a walk stopped there.
    void SetExpansionCap(long entities);
    bool ExpansionCapped() const;

    // IsQuiescent answers false this many times after each SendCommand (default 0), as a host
    // still busy with an interactive command would.
    void SetBusyPolls(int polls);
    void SetWindowHandle(host::WindowHandle hwnd);  // what Application().HWND() reports

private:
    std::shared_ptr<EngineState> state_;
};

}  // namespace orvik::cad
