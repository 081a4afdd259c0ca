// A small scripted host for the routines and the frame: variables, layers and selection sets,
// with a log (in order) of the calls that read or change them, and chosen calls failing. Drawing
// members are not needed here and fail.
#pragma once

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "host/Host.h"

namespace orvik::host::test {

// The ordered record of host calls that every fake object writes to, with the chosen names made to
// fail.
struct FakeLog {
    std::vector<std::string> calls;
    std::set<std::string> failing;  // calls (as logged) that raise HostError

    // The call is recorded before it throws, so a failing call still shows in calls; the frame
    // tests rely on this when a failing escape must still be the last entry.
    void Call(const std::string& call) {
        calls.push_back(call);
        if (failing.contains(call)) throw HostError("refused: " + call);
    }
};

// Gives the value text used in "Set NAME value" log entries: an int16 0 gives "0", a double goes
// through to_string (30.0 gives "30.000000"), and a point gives "point".
inline std::string Describe(const Variable& v) {
    if (const auto* i = std::get_if<std::int16_t>(&v)) return std::to_string(*i);
    if (const auto* i = std::get_if<std::int32_t>(&v)) return std::to_string(*i);
    if (const auto* d = std::get_if<double>(&v)) return std::to_string(*d);
    if (const auto* s = std::get_if<std::string>(&v)) return *s;
    return "point";
}

// Lock only reports whether the name was in the drawing's locked set; it logs a "Lock" call but
// changes nothing.
class FakeLayer : public ILayer {
public:
    FakeLayer(FakeLog& log, std::string name, bool locked) : log_(log), name_(std::move(name)), locked_(locked) {}
    std::string Name() override { return name_; }
    bool Lock() override {
        log_.Call("Lock " + name_);
        return locked_;
    }

private:
    FakeLog& log_;
    std::string name_;
    bool locked_;
};

// A view over the drawing's name list and locked set held by reference, so layers added through
// one view show in every later view and in the test's own FakeDrawing.
class FakeLayers : public ILayers {
public:
    FakeLayers(FakeLog& log, std::vector<std::string>& names, const std::set<std::string>& locked)
        : log_(log), names_(names), locked_(locked) {}
    int Count() override { return static_cast<int>(names_.size()); }
    std::shared_ptr<ILayer> Item(int i) override { return Layer(names_.at(i)); }
    // Compares ASCII letters without case and returns the first match under its stored spelling,
    // or nullptr when none matches.
    std::shared_ptr<ILayer> FindItem(const std::string& name) override {
        log_.Call("Layers.FindItem " + name);
        const auto same = [&](const std::string& n) {
            // The four-iterator std::equal also compares lengths, so "T" does not match "TT".
            return std::equal(n.begin(), n.end(), name.begin(), name.end(), [](char a, char b) {
                return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
            });
        };
        const auto it = std::find_if(names_.begin(), names_.end(), same);
        return it == names_.end() ? nullptr : Layer(*it);
    }
    std::shared_ptr<ILayer> Add(const std::string& name) override {
        log_.Call("Layers.Add " + name);
        names_.push_back(name);
        return Layer(name);
    }

private:
    // A new layer object on every call, locked only when the exact name is in the locked set.
    std::shared_ptr<ILayer> Layer(const std::string& name) const {
        return std::make_shared<FakeLayer>(log_, name, locked_.contains(name));
    }

    FakeLog& log_;
    std::vector<std::string>& names_;
    const std::set<std::string>& locked_;
};

// Carries only its id; every other member does nothing, and the layer is always "0".
class FakeEntity : public IEntity {
public:
    explicit FakeEntity(ObjectId id) : id_(id) {}
    ObjectId ObjectID() override { return id_; }
    XData GetXData(const std::string&) override { return {}; }
    void SetXData(const XData&) override {}
    void Delete() override {}
    void Erase() override {}
    std::string Layer() override { return "0"; }
    void SetLayer(const std::string&) override {}
    void Rotate(const Point3&, double) override {}
    void Update() override {}
    std::string EntityName() override { return "AcDbLine"; }

private:
    ObjectId id_;
};

struct FakeDrawing;

// Keeps a reference to the drawing so it can log its calls and remove itself from the drawing's
// sets.
class FakeSelectionSet : public ISelectionSet {
public:
    FakeSelectionSet(FakeDrawing& drawing, std::string name)
        : drawing_(drawing), name_(std::move(name)) {}
    std::string Name() override { return name_; }
    int Count() override { return static_cast<int>(items_.size()); }
    // at() throws std::out_of_range for an index outside the items.
    std::shared_ptr<IEntity> Item(int i) override { return std::make_shared<FakeEntity>(items_.at(i)); }
    void Clear() override;
    void Select(int mode, const std::optional<Point3>&, const std::optional<Point3>&,
                const SelectionFilter&) override;
    void SelectAtPoint(const Point3&, const SelectionFilter&) override {
        throw HostError("not in the fake");
    }
    void SelectByPolygon(int, const std::vector<Point3>&, const SelectionFilter&) override {
        throw HostError("not in the fake");
    }
    void SelectOnScreen(const SelectionFilter&) override { throw HostError("not in the fake"); }
    void Delete() override;

private:
    FakeDrawing& drawing_;
    std::string name_;
    std::vector<ObjectId> items_;
};

// The state every fake object of one document shares: the log, the variables with their starting
// values (SNAPMODE 1, CLAYER "0"), layers, selection sets and entity ids.
struct FakeDrawing {
    FakeLog log;
    std::map<std::string, Variable> variables = {
        {"SNAPMODE", std::int16_t{1}}, {"AUNITS", std::int16_t{3}}, {"ANGBASE", 90.0},
        {"ANGDIR", std::int16_t{1}},   {"CLAYER", std::string("0")}};
    std::vector<std::string> layers = {"0"};
    std::set<std::string> lockedLayers;
    std::vector<std::shared_ptr<FakeSelectionSet>> sets;
    std::vector<ObjectId> entities;
};

inline void FakeSelectionSet::Clear() {
    drawing_.log.Call("Clear " + name_);
    items_.clear();
}

inline void FakeSelectionSet::Select(int mode, const std::optional<Point3>&,
                                     const std::optional<Point3>&, const SelectionFilter&) {
    drawing_.log.Call("Select " + name_ + " " + std::to_string(mode));
    // Select-last takes the newest entity only if there is one, select-all takes every entity, and
    // any other mode is logged but leaves the items as they were.
    if (mode == kSelectLast && !drawing_.entities.empty()) items_ = {drawing_.entities.back()};
    if (mode == kSelectAll) items_ = drawing_.entities;
}

// Removes only the entry whose pointer is this set, so another set with the same name stays.
inline void FakeSelectionSet::Delete() {
    drawing_.log.Call("Delete " + name_);
    auto& sets = drawing_.sets;
    sets.erase(std::remove_if(sets.begin(), sets.end(), [&](const auto& s) { return s.get() == this; }),
               sets.end());
}

class FakeSelectionSets : public ISelectionSets {
public:
    explicit FakeSelectionSets(FakeDrawing& drawing) : drawing_(drawing) {}
    int Count() override { return static_cast<int>(drawing_.sets.size()); }
    std::shared_ptr<ISelectionSet> Item(int i) override { return drawing_.sets.at(i); }
    // The call is logged before the duplicate check; names compare exactly, with case.
    std::shared_ptr<ISelectionSet> Add(const std::string& name) override {
        drawing_.log.Call("SelectionSets.Add " + name);
        for (const auto& s : drawing_.sets) {
            if (s->Name() == name) throw HostError("duplicate selection set name");
        }
        drawing_.sets.push_back(std::make_shared<FakeSelectionSet>(drawing_, name));
        return drawing_.sets.back();
    }

private:
    FakeDrawing& drawing_;
};

// drawing is public so tests can seed and inspect it; members outside variables, layers, selection
// sets, commands and undo marks throw HostError.
class FakeDocument : public IDocument {
public:
    FakeDrawing drawing;

    std::shared_ptr<IBlock> ModelSpace() override { throw HostError("not in the fake"); }
    std::shared_ptr<IBlocks> Blocks() override { throw HostError("not in the fake"); }
    std::shared_ptr<ILayers> Layers() override {
        return std::make_shared<FakeLayers>(drawing.log, drawing.layers, drawing.lockedLayers);
    }
    std::shared_ptr<ISelectionSets> SelectionSets() override {
        return std::make_shared<FakeSelectionSets>(drawing);
    }
    std::shared_ptr<IUtility> Utility() override { throw HostError("not in the fake"); }
    std::shared_ptr<IAcadObject> ObjectIdToObject(ObjectId) override {
        throw HostError("not in the fake");
    }
    // An unknown name makes at() throw std::out_of_range, not HostError.
    Variable GetVariable(const std::string& name) override {
        drawing.log.Call("Get " + name);
        return drawing.variables.at(name);
    }
    // The log entry comes first, so a Set listed as failing throws before the value changes.
    void SetVariable(const std::string& name, const Variable& value) override {
        drawing.log.Call("Set " + name + " " + Describe(value));
        drawing.variables[name] = value;
    }
    void Regen(int) override {}
    void SendCommand(const std::string& text) override {
        // ESC is logged by name so failing sets and expected call lists can write it as
        // "SendCommand ESC".
        drawing.log.Call(text == "\x1b" ? "SendCommand ESC" : "SendCommand " + text);
    }
    void StartUndoMark() override { drawing.log.Call("StartUndoMark"); }
    void EndUndoMark() override { drawing.log.Call("EndUndoMark"); }
    std::string Name() override { return "Drawing1.dwg"; }
    void Close() override { throw HostError("not in the fake"); }
};

class FakeState : public IGcadState {
public:
    explicit FakeState(bool quiescent) : quiescent_(quiescent) {}
    bool IsQuiescent() override { return quiescent_; }

private:
    bool quiescent_;
};

class FakeApplication : public IApplication {
public:
    std::shared_ptr<FakeDocument> document = std::make_shared<FakeDocument>();
    WindowHandle window = 0x77;
    // With busyPolls at 2, the first two polls answer not quiescent and the third answers
    // quiescent.
    int busyPolls = 0;  // GetGcadState answers not quiescent this many times first

    std::shared_ptr<IDocument> ActiveDocument() override {
        document->drawing.log.Call("ActiveDocument");
        return document;
    }
    WindowHandle HWND() override {
        document->drawing.log.Call("HWND");
        return window;
    }
    // Every poll is logged, whatever it answers.
    std::shared_ptr<IGcadState> GetGcadState() override {
        document->drawing.log.Call("GetGcadState");
        const bool quiescent = busyPolls == 0;
        if (busyPolls > 0) --busyPolls;
        return std::make_shared<FakeState>(quiescent);
    }
    std::shared_ptr<IDocuments> Documents() override { throw HostError("not in the fake"); }
    std::string Version() override { return "fake"; }
    void Update() override { document->drawing.log.Call("Update"); }
};

// installed false makes IsRunning throw, as for an unknown host; running false makes it answer
// false; GetRunningApplication returns the same application each time and is logged so it can be
// made to fail.
class FakeConnector : public IHostConnector {
public:
    std::shared_ptr<FakeApplication> app = std::make_shared<FakeApplication>();
    bool running = true;
    bool installed = true;

    bool IsRunning() override {
        if (!installed) throw HostError("invalid class string");
        return running;
    }
    std::shared_ptr<IApplication> GetRunningApplication() override {
        app->document->drawing.log.Call("GetRunningApplication");
        return app;
    }
    FakeDrawing& drawing() { return app->document->drawing; }
};

}  // namespace orvik::host::test
