// Host routines shared by the commands.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/Host.h"
#include "kit/CommandFrame.h"

namespace orvik::host {

bool IsCadRunning(CommandContext& ctx);

// Attaches: running application into ctx.state.CadApp, its window to the front, the active
// document.
CommandRun Attach(CommandContext& ctx);

// True when the layer existed before; adds it with the caller's letter case otherwise.
bool EnsureLayer(IDocument& doc, const std::string& name, bool makeCurrent);

// A temporary selection set named SSTEMP_<n>, deleted (errors swallowed) when the guard ends.
class TempSelectionSet {
public:
    explicit TempSelectionSet(IDocument& doc);
    ~TempSelectionSet();
    TempSelectionSet(const TempSelectionSet&) = delete;
    TempSelectionSet& operator=(const TempSelectionSet&) = delete;
    ISelectionSet& operator*() const { return *set_; }
    ISelectionSet* operator->() const { return set_.get(); }

private:
    std::shared_ptr<ISelectionSet> set_;
};

// A new, empty selection set whose name no other set of the drawing has (the raw routine;
// commands use TempSelectionSet).
std::shared_ptr<ISelectionSet> GetTempSelectionSet(IDocument& doc);

// Object id of the drawing's last entity, or 0; never throws.
ObjectId LastEntityId(IDocument& doc);

// The bulge of each of the polyline's first vertexCount vertices (0 for a straight side), one
// host call per vertex: callers ask only when they use the arcs.
std::vector<double> ReadBulges(ILwPolyline& polyline, std::size_t vertexCount);

struct AngleSettings {
    double angBase = 0;  // radians
    int angDir = 0;      // 1 clockwise
};
// Reads ANGBASE and ANGDIR with AUNITS 0; AUNITS is put back on every path.
AngleSettings ReadAngleSettings(IDocument& doc);

// Sleeps interval (through the desktop) and lets the tool window handle its messages, then polls
// GetGcadState, until the host is quiescent. Gives up with HostError (Busy) once the intervals
// slept reach ctx.state.hostIdleLimitMs.
void WaitForHostIdle(CommandContext& ctx, IApplication& app, int intervalMs);

WindowHandle FindCadMainWindow(CommandContext& ctx);
bool SendCommandToCad(CommandContext& ctx, const std::u16string& text);

// Writes a system variable's saved value back when the guard ends, on every path; a refused
// write is tried once more and never throws. The value is the one read when the guard was made
// (or the one given), in the type it was read with.
class VariableRestorer {
public:
    VariableRestorer(IDocument& doc, std::string name);
    VariableRestorer(IDocument& doc, std::string name, Variable saved);
    ~VariableRestorer();
    VariableRestorer(const VariableRestorer&) = delete;
    VariableRestorer& operator=(const VariableRestorer&) = delete;

private:
    IDocument& doc_;
    std::string name_;
    Variable saved_;
};

// SNAPMODE 0 while alive, the saved value written back on destruction.
class SnapOff {
public:
    explicit SnapOff(IDocument& doc);

private:
    VariableRestorer restore_;
};

}  // namespace orvik::host
