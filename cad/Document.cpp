// The application, document, block, layer and utility handles of the engine.
#include <algorithm>
#include <cmath>

#include "base/Text.h"
#include "cad/CommandLine.h"
#include "cad/EngineState.h"
#include "cad/Selection.h"

namespace orvik::cad {

using host::HostError;
using host::ObjectId;

namespace {

// A layer's flag (group 70) for a locked layer.
constexpr int kLayerLocked = 4;

// Rejects a name that is empty, longer than 255 bytes or holds any listed character. For example,
// "A<B" and "*Model_Space" both fail.
bool ValidTableName(const std::string& name) {
    if (name.empty() || name.size() > 255) return false;
    return name.find_first_of("<>/\\\":;?*|=`") == std::string::npos;
}

// Table and block names compare case-insensitively, as the host names them.
bool SameName(const std::string& a, const std::string& b) { return base::EqualsIgnoreCase(a, b); }

// Holds only the shared state and an id, and looks the definition up again through Live on every
// call. A deleted definition is therefore reported when it is used, not left as a dangling
// pointer.
class BlockProxy : public host::IBlock {
public:
    // Model space when id is the engine's model-space id, a block definition otherwise.
    BlockProxy(std::shared_ptr<EngineState> st, ObjectId id) : st_(std::move(st)), id_(id) {}

    // Live runs even here, so the id of a deleted definition is not handed out.
    ObjectId ObjectID() override {
        Live();
        return id_;
    }
    // Gives empty extended data for any application name.
    host::XData GetXData(const std::string&) override {
        Live();
        return {};
    }
    void SetXData(const host::XData&) override {
        Live();
        throw HostError("Extended data on block definitions is not supported", host::HostErrorKind::InvalidCall);
    }
    // Model space cannot be deleted. A definition cannot be deleted while any non-erased INSERT
    // names it, case-insensitively, in model space or in another non-erased definition. Its own
    // entities are not searched, so a self-reference does not block deletion. The record is only
    // marked erased, so the ids and pointers of other definitions stay valid.
    void Delete() override {
        BlockDef* b = Live();
        if (!b) throw HostError("Model space cannot be deleted");
        auto referenced = [&](const std::vector<Entity>& list) {
            return std::any_of(list.begin(), list.end(), [&](const Entity& e) {
                const auto* ins = std::get_if<InsertGeom>(&e.geometry);
                return !e.erased && ins && SameName(ins->block, b->name);
            });
        };
        bool used = referenced(st_->drawing.entities);
        for (const auto& other : st_->drawing.blocks)
            if (!other.erased && &other != b) used = used || referenced(other.entities);
        if (used) throw HostError("Block " + b->name + " is referenced and cannot be deleted");
        b->erased = true;
        b->modified = true;
        st_->BlocksChanged();
    }
    void Erase() override { Delete(); }
    std::string Name() override {
        BlockDef* b = Live();
        // Model space has no BlockDef, so its name is given as written here.
        return b ? b->name : "*Model_Space";
    }
    std::shared_ptr<host::ILine> AddLine(const Point3& start, const Point3& end) override {
        BlockDef* b = Live();
        Entity e;
        e.type = "LINE";
        e.geometry = LineGeom{CheckedPoint(start), CheckedPoint(end)};
        return host::As<host::ILine>(Add(b, std::move(e)));
    }
    std::shared_ptr<host::ICircle> AddCircle(const Point3& center, double radius) override {
        BlockDef* b = Live();
        // The test is written as !(radius > 0) so that a NaN radius fails too, because every
        // comparison with NaN is false.
        if (!(radius > 0) || !std::isfinite(radius)) throw HostError("Invalid input: radius must be positive", host::HostErrorKind::InvalidCall);
        Entity e;
        e.type = "CIRCLE";
        e.geometry = CircleGeom{CheckedPoint(center), radius};
        return host::As<host::ICircle>(Add(b, std::move(e)));
    }
    std::shared_ptr<host::IText> AddText(const std::string& text, const Point3& insertion, double height) override {
        BlockDef* b = Live();
        if (!(height > 0) || !std::isfinite(height)) throw HostError("Invalid input: text height must be positive", host::HostErrorKind::InvalidCall);
        TextGeom g;
        g.text = text;
        g.insertion = CheckedPoint(insertion);
        // The second alignment point starts at the insertion as passed, as in the fixture AddText.
        g.alignment = insertion;
        g.height = height;
        Entity e;
        e.type = "TEXT";
        e.geometry = std::move(g);
        return host::As<host::IText>(Add(b, std::move(e)));
    }

private:
    // Every host call passes st_->Call() first. The function gives null for model space and throws
    // once FindBlockById no longer finds the definition.
    BlockDef* Live() {
        st_->Call();
        if (id_ == st_->modelSpaceId) return nullptr;
        BlockDef* b = st_->FindBlockById(id_);
        if (!b) throw HostError("Block definition was deleted");
        return b;
    }
    // A null block means model space. The caller gets a new proxy looked up by id, not a reference
    // into an entity vector, which a later push_back may reallocate.
    std::shared_ptr<host::IEntity> Add(BlockDef* b, Entity e) {
        Entity& added = b ? st_->AddToBlock(*b, std::move(e)) : st_->AddModel(std::move(e));
        return MakeEntityProxy(st_, added.id);
    }
    std::shared_ptr<EngineState> st_;
    ObjectId id_;
};

// Lists the non-erased definitions, skipping a *Model_Space record that a reader may keep among
// the blocks. The pointers stay valid only until drawing.blocks changes.
std::vector<BlockDef*> ListedBlocks(EngineState& st) {
    std::vector<BlockDef*> out;
    for (auto& b : st.drawing.blocks)
        if (!b.erased && !SameName(b.name, "*Model_Space")) out.push_back(&b);
    return out;
}

class BlocksProxy : public host::IBlocks {
public:
    explicit BlocksProxy(std::shared_ptr<EngineState> st) : st_(std::move(st)) {}
    // The count includes model space, which is index 0.
    int Count() override {
        st_->Call();
        return static_cast<int>(ListedBlocks(*st_).size()) + 1;
    }
    // Index 0 is model space and index k is listed[k - 1]. For example, with two listed blocks
    // Count is 3, indices 0 to 2 are valid and index 3 throws.
    std::shared_ptr<host::IBlock> Item(int index) override {
        st_->Call();
        const auto listed = ListedBlocks(*st_);
        if (index == 0) return std::make_shared<BlockProxy>(st_, st_->modelSpaceId);
        if (index < 0 || static_cast<std::size_t>(index) > listed.size()) throw HostError("Blocks index out of range", host::HostErrorKind::InvalidCall);
        return std::make_shared<BlockProxy>(st_, st_->BlockId(*listed[index - 1]));
    }
    // "*Model_Space" in any case maps to model space. Erased definitions are not found, and an
    // absent name gives null instead of throwing.
    std::shared_ptr<host::IBlock> FindItem(const std::string& name) override {
        st_->Call();
        if (SameName(name, "*Model_Space")) return std::make_shared<BlockProxy>(st_, st_->modelSpaceId);
        BlockDef* block = st_->drawing.FindBlock(name);
        return block ? std::make_shared<BlockProxy>(st_, st_->BlockId(*block)) : nullptr;
    }
    // The base point is checked even when the block already exists. "*Model_Space" fails
    // ValidTableName because of its '*', hence the explicit exemption.
    std::shared_ptr<host::IBlock> Add(const Point3& base, const std::string& name) override {
        st_->Call();
        CheckedPoint(base);
        if (!ValidTableName(name) && !SameName(name, "*Model_Space")) throw HostError("Invalid block name: " + name, host::HostErrorKind::InvalidCall);
        if (SameName(name, "*Model_Space")) return std::make_shared<BlockProxy>(st_, st_->modelSpaceId);
        // An existing definition is returned as it is; its base point is not changed.
        if (BlockDef* existing = st_->drawing.FindBlock(name))
            return std::make_shared<BlockProxy>(st_, st_->BlockId(*existing));
        BlockDef& made = st_->drawing.AddBlock(name, base);
        ++st_->revision;
        return std::make_shared<BlockProxy>(st_, st_->BlockId(made));
    }

private:
    std::shared_ptr<EngineState> st_;
};

// Keeps the layer's name, not a pointer, and looks it up again case-insensitively on every call.
// It throws once the layer is gone.
class LayerProxy : public host::ILayer {
public:
    LayerProxy(std::shared_ptr<EngineState> st, std::string name) : st_(std::move(st)), name_(std::move(name)) {}
    std::string Name() override {
        st_->Call();
        const Layer* layer = st_->drawing.FindLayer(name_);
        if (!layer) throw HostError("Layer was deleted");
        return layer->name;
    }
    // The layer is locked when bit 4 of its flags is set.
    bool Lock() override {
        st_->Call();
        const Layer* layer = st_->drawing.FindLayer(name_);
        if (!layer) throw HostError("Layer was deleted");
        return (layer->flags & kLayerLocked) != 0;
    }

private:
    std::shared_ptr<EngineState> st_;
    std::string name_;
};

class LayersProxy : public host::ILayers {
public:
    explicit LayersProxy(std::shared_ptr<EngineState> st) : st_(std::move(st)) {}
    int Count() override {
        st_->Call();
        return static_cast<int>(st_->drawing.layers.size());
    }
    std::shared_ptr<host::ILayer> Item(int index) override {
        st_->Call();
        if (index < 0 || static_cast<std::size_t>(index) >= st_->drawing.layers.size())
            throw HostError("Layers index out of range", host::HostErrorKind::InvalidCall);
        return std::make_shared<LayerProxy>(st_, st_->drawing.layers[index].name);
    }
    std::shared_ptr<host::ILayer> FindItem(const std::string& name) override {
        st_->Call();
        const Layer* layer = st_->drawing.FindLayer(name);
        return layer ? std::make_shared<LayerProxy>(st_, layer->name) : nullptr;
    }
    // An existing layer is returned under its stored spelling. A new layer takes the name exactly
    // as given.
    std::shared_ptr<host::ILayer> Add(const std::string& name) override {
        st_->Call();
        if (!ValidTableName(name)) throw HostError("Invalid layer name: " + name, host::HostErrorKind::InvalidCall);
        if (const Layer* existing = st_->drawing.FindLayer(name))
            return std::make_shared<LayerProxy>(st_, existing->name);
        st_->drawing.AddLayer(name);
        return std::make_shared<LayerProxy>(st_, name);
    }

private:
    std::shared_ptr<EngineState> st_;
};

class UtilityProxy : public host::IUtility {
public:
    explicit UtilityProxy(std::shared_ptr<EngineState> st) : st_(std::move(st)) {}
    host::PickedEntity GetEntity(const std::string& prompt) override {
        return GetEntityFor(host::PickTarget::Any, prompt);
    }
    // A Segment target asks with the side request and every other target asks for an entity. Only
    // the answer's x and y are used for the pick. A non-point answer and a pick that hits nothing
    // both throw Cancelled.
    host::PickedEntity GetEntityFor(host::PickTarget target, const std::string& prompt) override {
        st_->Call();
        const OperatorAnswer a =
            st_->Ask(target == host::PickTarget::Segment ? PickRequest::kSide : PickRequest::kEntity, prompt);
        if (a.kind != OperatorAnswer::kPoint) throw HostError("User input was cancelled", host::HostErrorKind::Cancelled);
        CheckedPoint(a.a);
        Entity* e = st_->PickAt({a.a.x, a.a.y}, target);
        if (!e) throw HostError("No object was picked", host::HostErrorKind::Cancelled);
        return {MakeEntityProxy(st_, e->id), a.a};
    }
    // The base point argument is not used. The answered point is checked and passed to NotePoint
    // before it is returned.
    Point3 GetPoint(const std::optional<Point3>&, const std::string& prompt) override {
        st_->Call();
        const OperatorAnswer a = st_->Ask(PickRequest::kPoint, prompt);
        if (a.kind != OperatorAnswer::kPoint) throw HostError("User input was cancelled", host::HostErrorKind::Cancelled);
        CheckedPoint(a.a);
        st_->NotePoint(a.a);
        return a.a;
    }
    // A prompt only adds a line to the log.
    void Prompt(const std::string& text) override {
        st_->Call();
        st_->log.push_back(text);
    }

private:
    std::shared_ptr<EngineState> st_;
};

class DocumentProxy : public host::IDocument {
public:
    explicit DocumentProxy(std::shared_ptr<EngineState> st) : st_(std::move(st)) {}
    std::shared_ptr<host::IBlock> ModelSpace() override {
        st_->Call();
        return std::make_shared<BlockProxy>(st_, st_->modelSpaceId);
    }
    std::shared_ptr<host::IBlocks> Blocks() override {
        st_->Call();
        return std::make_shared<BlocksProxy>(st_);
    }
    std::shared_ptr<host::ILayers> Layers() override {
        st_->Call();
        return std::make_shared<LayersProxy>(st_);
    }
    std::shared_ptr<host::ISelectionSets> SelectionSets() override {
        st_->Call();
        return MakeSelectionSets(st_);
    }
    std::shared_ptr<host::IUtility> Utility() override {
        st_->Call();
        return std::make_shared<UtilityProxy>(st_);
    }
    // The model-space id and the id of a block definition give block proxies. Any other id goes to
    // MakeEntityProxy.
    std::shared_ptr<host::IAcadObject> ObjectIdToObject(ObjectId id) override {
        st_->Call();
        if (id == st_->modelSpaceId) return std::make_shared<BlockProxy>(st_, id);
        if (st_->FindBlockById(id)) return std::make_shared<BlockProxy>(st_, id);
        return MakeEntityProxy(st_, id);
    }
    host::Variable GetVariable(const std::string& name) override {
        st_->Call();
        return st_->GetVariable(name);
    }
    void SetVariable(const std::string& name, const host::Variable& value) override {
        st_->Call();
        st_->SetVariable(name, value);
    }
    // Only the Call check runs: the engine's window draws from the drawing itself.
    void Regen(int) override { st_->Call(); }
    // The engine keeps no history of its own (orvik-gui takes a snapshot per command): the marks
    // are host calls like any other, which may fail.
    void StartUndoMark() override { st_->Call(); }
    void EndUndoMark() override { st_->Call(); }
    // The text runs to its end before this returns. busyLeft is then set, so the next busyPolls
    // IsQuiescent calls report busy. For example, with busyPolls 2 the calls give false, false,
    // then true.
    void SendCommand(const std::string& text) override {
        st_->Call();
        RunCommandText(*st_, text);
        st_->busyLeft = st_->busyPolls;
    }
    std::string Name() override {
        st_->Call();
        return "Drawing1.dwg";
    }
    // Only sets the flag; the drawing is kept.
    void Close() override {
        st_->Call();
        st_->closed = true;
    }

private:
    std::shared_ptr<EngineState> st_;
};

// The engine serves one drawing: it cannot open another beside it.
class DocumentsProxy : public host::IDocuments {
public:
    explicit DocumentsProxy(std::shared_ptr<EngineState> st) : st_(std::move(st)) {}
    int Count() override {
        st_->Call();
        return 1;
    }
    std::shared_ptr<host::IDocument> Add() override {
        st_->Call();
        throw HostError("The embedded engine holds one drawing only");
    }

private:
    std::shared_ptr<EngineState> st_;
};

class GcadStateProxy : public host::IGcadState {
public:
    explicit GcadStateProxy(std::shared_ptr<EngineState> st) : st_(std::move(st)) {}
    // Each call while busy uses up one of the polls left by SendCommand.
    bool IsQuiescent() override {
        st_->Call();
        if (st_->busyLeft > 0) {
            --st_->busyLeft;
            return false;
        }
        return true;
    }

private:
    std::shared_ptr<EngineState> st_;
};

class ApplicationProxy : public host::IApplication {
public:
    explicit ApplicationProxy(std::shared_ptr<EngineState> st) : st_(std::move(st)) {}
    std::shared_ptr<host::IDocument> ActiveDocument() override {
        st_->Call();
        return std::make_shared<DocumentProxy>(st_);
    }
    host::WindowHandle HWND() override {
        st_->Call();
        return st_->hwnd;
    }
    std::shared_ptr<host::IGcadState> GetGcadState() override {
        st_->Call();
        return std::make_shared<GcadStateProxy>(st_);
    }
    std::shared_ptr<host::IDocuments> Documents() override {
        st_->Call();
        return std::make_shared<DocumentsProxy>(st_);
    }
    std::string Version() override {
        st_->Call();
        return "Orvik engine";
    }
    // The engine's window draws from the drawing itself: nothing to refresh.
    void Update() override { st_->Call(); }

private:
    std::shared_ptr<EngineState> st_;
};

class ConnectorProxy : public host::IHostConnector {
public:
    explicit ConnectorProxy(std::shared_ptr<EngineState> st) : st_(std::move(st)) {}
    // Even this check passes through Call first, so it can fail like any other host call.
    bool IsRunning() override {
        st_->Call();
        return st_->running;
    }
    std::shared_ptr<host::IApplication> GetRunningApplication() override {
        st_->Call();
        // The state's running flag decides whether an application can be reached.
        if (!st_->running) throw HostError("The host application is not running");
        return std::make_shared<ApplicationProxy>(st_);
    }

private:
    std::shared_ptr<EngineState> st_;
};

}  // namespace

// Every proxy made from here shares the one EngineState, so all handles see the same drawing.
std::shared_ptr<host::IApplication> MakeApplication(const std::shared_ptr<EngineState>& st) {
    return std::make_shared<ApplicationProxy>(st);
}

std::shared_ptr<host::IHostConnector> MakeConnector(const std::shared_ptr<EngineState>& st) {
    return std::make_shared<ConnectorProxy>(st);
}

}  // namespace orvik::cad
