/*
 * A thin facade over one shared EngineState. Each setter and query forwards to that state. The
 * connector and application it hands out hold the same state by shared pointer, so they outlive
 * the Engine and fail once the destructor marks it closed. The test settings only store values
 * that later host calls read.
 */
#include "cad/Engine.h"

#include <algorithm>
#include <cmath>

#include "cad/EngineState.h"

namespace orvik::cad {

Engine::Engine() : Engine(Drawing{}) {}

Engine::Engine(Drawing drawing) : state_(std::make_shared<EngineState>(std::move(drawing))) {}

// Proxies may outlive the Engine; with closed set, their next host call throws a Gone HostError
// from EngineState::Call.
Engine::~Engine() { state_->closed = true; }

bool Engine::Closed() const { return state_->closed; }

std::shared_ptr<host::IHostConnector> Engine::Connector() { return MakeConnector(state_); }
std::shared_ptr<host::IApplication> Engine::Application() { return MakeApplication(state_); }
void Engine::SetRunning(bool running) { state_->running = running; }

Drawing& Engine::GetDrawing() { return state_->drawing; }
void Engine::DrawingChanged() { state_->BlocksChanged(); }
long Engine::Revision() const { return state_->revision; }

void Engine::SetOperator(std::shared_ptr<IOperator> op) { state_->op = std::move(op); }

void Engine::FailAtCall(long k, host::HostErrorKind kind) {
    // Stored as an absolute call number: after 10 calls, k = 3 makes call 13 fail; k <= 0 turns
    // injection off.
    state_->failAt = k > 0 ? state_->calls + k : 0;
    state_->failKind = kind;
}
long Engine::CallCount() const { return state_->calls; }

const std::vector<std::string>& Engine::CommandLineLog() const { return state_->log; }

void Engine::SetPickAperture(double drawingUnits) {
    // Non-positive, NaN or infinite values store 0, which Aperture reads as the VIEWSIZE / 200
    // default.
    state_->aperture = drawingUnits > 0 && std::isfinite(drawingUnits) ? drawingUnits : 0;
}
double Engine::PickAperture() const { return state_->Aperture(); }

std::vector<const Entity*> Engine::PreviousSelection() {
    std::vector<const Entity*> entities;
    for (host::ObjectId id : state_->previous) {
        // Ids kept from the previous selection may since have been erased or removed; those are
        // skipped.
        if (const Entity* e = state_->Find(id); e != nullptr && !e->erased) entities.push_back(e);
    }
    return entities;
}

const Entity* Engine::EntityAt(double x, double y, host::PickTarget target) { return state_->PickAt({x, y}, target); }

void Engine::SetBoundaryGapTolerance(double drawingUnits) {
    // Negative or non-finite values are ignored and the previous tolerance stays.
    if (drawingUnits >= 0 && std::isfinite(drawingUnits)) state_->gapTolerance = drawingUnits;
}

void Engine::SetExpansionCap(long entities) { state_->expansionCap = std::clamp(entities, 0L, kMaxExpandedEntities); }
bool Engine::ExpansionCapped() const { return state_->expansionCapped; }

void Engine::SetBusyPolls(int polls) { state_->busyPolls = polls > 0 ? polls : 0; }
void Engine::SetWindowHandle(host::WindowHandle hwnd) { state_->hwnd = hwnd; }

}  // namespace orvik::cad
