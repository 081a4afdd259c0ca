// Proxies of the application, the document, its collections, selection sets and Utility.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "base/Text.h"
#include "win/com/ComProxies.h"
#include "win/com/HResult.h"
#include "win/com/ObjectProxy.h"

namespace orvik::win {

using host::HostError;
using host::HostErrorKind;

namespace {

// A failed pick (nothing picked, Escape, whatever the host's code for it) is a cancelled pick;
// only connection faults keep their kind.
template <class Fn>
auto Pick(Fn fn) -> decltype(fn()) {
    try {
        return fn();
    } catch (const HostError& e) {
        // Gone and Busy pass through unchanged, so a lost or busy host is not mistaken for the
        // user cancelling.
        if (e.kind() == HostErrorKind::Gone || e.kind() == HostErrorKind::Busy) throw;
        // Every other kind, InvalidCall included, becomes Cancelled and keeps the host's message.
        throw HostError(e.what(), HostErrorKind::Cancelled);
    }
}

// Item(name) of a collection: the object, or null when the host says there is none.
template <class Make>
auto FindByName(const Remote& collection, const std::string& name, Make make)
    -> decltype(make(ComPtr<IDispatch>())) {
    const Variant key = MakeText(name);
    ComPtr<IDispatch> found;
    try {
        found = collection.CallObject("Item", {&key});
    } catch (const HostError& e) {
        // Connection faults still throw, so a lost host is not read as a missing entry.
        if (e.kind() == HostErrorKind::Gone || e.kind() == HostErrorKind::Busy) throw;
        // Every other failure of Item reads as absence; the host's code is not checked, so this
        // covers any refused name.
        return nullptr;
    }
    return make(std::move(found));
}

class LayerProxy final : public host::ILayer {
public:
    explicit LayerProxy(Remote remote) : remote_(std::move(remote)) {}
    std::string Name() override { return ToText(*remote_.Get("Name").get()); }
    bool Lock() override { return ToBool(*remote_.Get("Lock").get()); }

private:
    Remote remote_;
};

class LayersProxy final : public host::ILayers {
public:
    explicit LayersProxy(Remote remote) : remote_(std::move(remote)) {}
    int Count() override { return ToI4(*remote_.Get("Count").get()); }
    std::shared_ptr<host::ILayer> Item(int index) override {
        const Variant i = MakeI4(index);
        return Layer(remote_.CallObject("Item", {&i}));
    }
    std::shared_ptr<host::ILayer> Add(const std::string& name) override {
        const Variant n = MakeText(name);
        return Layer(remote_.CallObject("Add", {&n}));
    }
    // A layer found is kept for the rest of the command: the commands look their layers up
    // again and again (once per triangle) and never delete one. Absence is not kept, since a
    // layer may be added.
    std::shared_ptr<host::ILayer> FindItem(const std::string& name) override {
        // The key is upper-cased, so "Walls" and "WALLS" share one entry; layer names are treated
        // as case-insensitive.
        const std::string key = base::ToUpper(name);
        // A hit costs no round trip. A miss asks the host every time, because the layer may have
        // been added since.
        if (const auto it = found_.find(key); it != found_.end()) return it->second;
        auto layer = FindByName(remote_, name, [this](ComPtr<IDispatch> l) { return Layer(l); });
        if (layer) found_.emplace(key, layer);
        return layer;
    }

private:
    std::shared_ptr<host::ILayer> Layer(ComPtr<IDispatch> layer) const {
        return std::make_shared<LayerProxy>(
            Remote{remote_.session, std::move(layer), "AcDbLayerTableRecord"});
    }
    Remote remote_;
    std::map<std::string, std::shared_ptr<host::ILayer>> found_;  // by upper-case name
};

// Unlike LayersProxy, FindItem keeps nothing here, so every lookup asks the host.
class BlocksProxy final : public host::IBlocks {
public:
    explicit BlocksProxy(Remote remote) : remote_(std::move(remote)) {}
    int Count() override { return ToI4(*remote_.Get("Count").get()); }
    std::shared_ptr<host::IBlock> Item(int index) override {
        const Variant i = MakeI4(index);
        return MakeBlock(remote_.session, remote_.CallObject("Item", {&i}));
    }
    std::shared_ptr<host::IBlock> Add(const host::Point3& insertionBase,
                                      const std::string& name) override {
        const Variant p = MakePoint(insertionBase);
        const Variant n = MakeText(name);
        return MakeBlock(remote_.session, remote_.CallObject("Add", {&p, &n}));
    }
    std::shared_ptr<host::IBlock> FindItem(const std::string& name) override {
        return FindByName(remote_, name,
                          [this](ComPtr<IDispatch> b) { return MakeBlock(remote_.session, b); });
    }

private:
    Remote remote_;
};

// The class of every entity a selection filter admits when it admits one entity type only
// ("TEXT"); empty otherwise.
std::string ClassAdmitted(const host::SelectionFilter& filter) {
    // Exactly one filter pair with group code 0, the DXF entity-type code, is required. Types {0}
    // with data {"text"} gives "AcDbText" after upper-casing, while types {0, 8} gives empty.
    if (filter.types.size() != 1 || filter.types[0] != 0) return {};
    static const std::map<std::string, std::string> classes = {
        {"TEXT", "AcDbText"},          {"LINE", "AcDbLine"},
        {"CIRCLE", "AcDbCircle"},      {"LWPOLYLINE", "AcDbPolyline"},
        {"INSERT", "AcDbBlockReference"}};
    const auto it = classes.find(base::ToUpper(filter.data[0]));
    // A type outside the five listed, such as "ARC", also gives empty, so the set's content falls
    // back to Unknown.
    return it == classes.end() ? std::string() : it->second;
}

// Tracks what the set holds across selections, so that Item can pass a known class to MakeEntity
// instead of an empty one.
class SelectionSetProxy final : public host::ISelectionSet {
public:
    // empty: a set just added, known to hold nothing.
    SelectionSetProxy(Remote remote, bool empty)
        : remote_(std::move(remote)), content_(empty ? Content::Nothing : Content::Unknown) {}
    std::string Name() override { return ToText(*remote_.Get("Name").get()); }
    int Count() override { return ToI4(*remote_.Get("Count").get()); }
    std::shared_ptr<host::IEntity> Item(int index) override {
        const Variant i = MakeI4(index);
        // The class is passed only while every item is known to be of it; otherwise an empty
        // string is passed.
        return MakeEntity(remote_.session, remote_.CallObject("Item", {&i}),
                          content_ == Content::OneClass ? class_ : std::string());
    }
    void Clear() override {
        // Marked Unknown before the call, so that if Clear throws the set is not wrongly believed
        // empty.
        content_ = Content::Unknown;
        remote_.Call("Clear");
        content_ = Content::Nothing;
    }
    void Select(int mode, const std::optional<host::Point3>& corner1,
                const std::optional<host::Point3>& corner2,
                const host::SelectionFilter& filter) override {
        const Variant m = MakeI4(mode);
        const Variant p1 = corner1 ? MakePoint(*corner1) : MakeMissing();
        const Variant p2 = corner2 ? MakePoint(*corner2) : MakeMissing();
        const FilterArgs f = MakeFilter(filter);
        Selecting(filter, [&] { remote_.Call("Select", {&m, &p1, &p2, &f.types, &f.data}); });
    }
    void SelectAtPoint(const host::Point3& point, const host::SelectionFilter& filter) override {
        const Variant p = MakePoint(point);
        const FilterArgs f = MakeFilter(filter);
        Selecting(filter, [&] { remote_.Call("SelectAtPoint", {&p, &f.types, &f.data}); });
    }
    void SelectByPolygon(int mode, const std::vector<host::Point3>& points,
                         const host::SelectionFilter& filter) override {
        std::vector<double> flat;
        flat.reserve(points.size() * 3);
        // Each vertex is flattened to x, y, z, so three points give nine doubles.
        for (const host::Point3& p : points) flat.insert(flat.end(), {p.x, p.y, p.z});
        const Variant m = MakeI4(mode);
        const Variant ps = MakeDoubles(flat);
        const FilterArgs f = MakeFilter(filter);
        Selecting(filter, [&] { remote_.Call("SelectByPolygon", {&m, &ps, &f.types, &f.data}); });
    }
    void SelectOnScreen(const host::SelectionFilter& filter) override {
        const FilterArgs f = MakeFilter(filter);
        Selecting(filter, [&] {
            // Only on-screen selection goes through Pick, so a user who ends it without choosing
            // surfaces as Cancelled. The other selections keep the host's error kinds.
            Pick([&] { return remote_.Call("SelectOnScreen", {&f.types, &f.data}); });
        });
    }
    void Delete() override { remote_.Call("Delete"); }

private:
    // What the set holds, so that its items need not be asked their class one by one: nothing,
    // only entities of class_ (every selection since it was emptied admitted that class only),
    // or anything.
    enum class Content { Nothing, OneClass, Unknown };

    template <class Fn>
    void Selecting(const host::SelectionFilter& filter, Fn select) {
        const Content before = content_;
        const std::string admitted = ClassAdmitted(filter);
        content_ = Content::Unknown;  // until the selection has succeeded
        select();
        // A set just added (Nothing) and then filtered on "TEXT" becomes OneClass "AcDbText", and
        // a second "TEXT" selection keeps it. A "LINE" or unfiltered selection leaves it Unknown
        // until the next Clear. If select throws, content_ stays Unknown.
        if (!admitted.empty() && (before == Content::Nothing ||
                                  (before == Content::OneClass && class_ == admitted))) {
            content_ = Content::OneClass;
            class_ = admitted;
        }
    }

    Remote remote_;
    Content content_;
    std::string class_;
};

class SelectionSetsProxy final : public host::ISelectionSets {
public:
    explicit SelectionSetsProxy(Remote remote) : remote_(std::move(remote)) {}
    int Count() override { return ToI4(*remote_.Get("Count").get()); }
    std::shared_ptr<host::ISelectionSet> Item(int index) override {
        const Variant i = MakeI4(index);
        // A set fetched by index may already hold anything, so its content starts Unknown; only a
        // set created by Add starts as Nothing.
        return Set(remote_.CallObject("Item", {&i}), false);
    }
    std::shared_ptr<host::ISelectionSet> Add(const std::string& name) override {
        const Variant n = MakeText(name);
        return Set(remote_.CallObject("Add", {&n}), true);
    }

private:
    std::shared_ptr<host::ISelectionSet> Set(ComPtr<IDispatch> set, bool empty) const {
        return std::make_shared<SelectionSetProxy>(
            Remote{remote_.session, std::move(set), "IGcadSelectionSet"}, empty);
    }
    Remote remote_;
};

// GetEntity and GetPoint run inside Pick, so a pick the user abandons reports Cancelled; Prompt
// does not.
class UtilityProxy final : public host::IUtility {
public:
    explicit UtilityProxy(Remote remote) : remote_(std::move(remote)) {}

    host::PickedEntity GetEntity(const std::string& prompt) override {
        return Pick([&] {
            IDispatch* picked = nullptr;
            Variant point;
            Variant objectOut;
            // VT_BYREF | VT_DISPATCH with ppdispVal pointing at picked lets the host write the
            // picked object straight into picked.
            objectOut.get()->vt = VT_BYREF | VT_DISPATCH;
            objectOut.get()->ppdispVal = &picked;
            const Variant pointOut = OutVariant(point);
            const Variant p = MakeText(prompt);
            try {
                remote_.Call("GetEntity", {&objectOut, &pointOut, &p});
            } catch (...) {
                // No ComPtr owns the written reference yet, so it is released here before
                // rethrowing.
                if (picked) picked->Release();
                throw;
            }
            // From here object holds the reference. A call that succeeds but writes no object
            // still counts as a cancelled pick.
            auto object = ComPtr<IDispatch>::Adopt(picked);
            if (!object) throw HostError("GetEntity: nothing picked", HostErrorKind::Cancelled);
            return host::PickedEntity{MakeEntity(remote_.session, std::move(object)),
                                      ToPoint(*point.get())};
        });
    }

    host::Point3 GetPoint(const std::optional<host::Point3>& base,
                          const std::string& prompt) override {
        return Pick([&] {
            const Variant b = base ? MakePoint(*base) : MakeMissing();
            const Variant p = MakeText(prompt);
            // The point is read from the call's return value; an Escape or an empty pick reaches
            // the caller as Cancelled.
            return ToPoint(*remote_.Call("GetPoint", {&b, &p}).get());
        });
    }

    void Prompt(const std::string& text) override {
        const Variant t = MakeText(text);
        remote_.Call("Prompt", {&t});
    }

private:
    Remote remote_;
};

// The document's collections, model space and Utility do not change while it is open: each
// is fetched once per document proxy and kept, so that the commands' repeated use costs no
// further round trips.
class DocumentProxy final : public host::IDocument {
public:
    explicit DocumentProxy(Remote remote) : remote_(std::move(remote)) {}

    std::shared_ptr<host::IBlock> ModelSpace() override {
        if (!modelSpace_) modelSpace_ = MakeBlock(remote_.session, remote_.GetObject("ModelSpace"));
        return modelSpace_;
    }
    std::shared_ptr<host::IBlocks> Blocks() override {
        return Kept<BlocksProxy>(blocks_, "Blocks", "IGcadBlocks");
    }
    std::shared_ptr<host::ILayers> Layers() override {
        return Kept<LayersProxy>(layers_, "Layers", "IGcadLayers");
    }
    std::shared_ptr<host::ISelectionSets> SelectionSets() override {
        return Kept<SelectionSetsProxy>(selectionSets_, "SelectionSets", "IGcadSelectionSets");
    }
    std::shared_ptr<host::IUtility> Utility() override {
        return Kept<UtilityProxy>(utility_, "Utility", "IGcadUtility");
    }

    // Tries the 64-bit ObjectIdToObject first. Once the host shows it lacks that form, the whole
    // session uses ObjectIdToObject32 from then on.
    std::shared_ptr<host::IAcadObject> ObjectIdToObject(host::ObjectId id) override {
        Dispatcher& d = remote_.session->dispatcher;
        // The flag lives in the shared dispatcher, so every document of the session skips the
        // failing 64-bit call after the first one.
        if (!d.thirtyTwoBitIds) {
            const Variant i = MakeI8(id);
            try {
                return MakeObject(remote_.session, remote_.CallObject("ObjectIdToObject", {&i}));
            } catch (const HostError& e) {
                // The flag is set only when IsMissingForm holds; the call then falls through to
                // the 32-bit form. Any other failure is rethrown.
                if (!IsMissingForm(e)) throw;
                d.thirtyTwoBitIds = true;
            }
        }
        // An id of 5000000000 exceeds INT32_MAX (2147483647) and is refused before any call; a
        // negative id down to INT32_MIN is passed on.
        if (id < INT32_MIN || id > INT32_MAX) {
            throw HostError("object id does not fit the host's 32-bit ids",
                            HostErrorKind::InvalidCall);
        }
        const Variant i = MakeI4(static_cast<std::int32_t>(id));
        return MakeObject(remote_.session, remote_.CallObject("ObjectIdToObject32", {&i}));
    }

    host::Variable GetVariable(const std::string& name) override {
        const Variant n = MakeText(name);
        return ToVariable(*remote_.Call("GetVariable", {&n}).get());
    }
    void SetVariable(const std::string& name, const host::Variable& value) override {
        const Variant n = MakeText(name);
        const Variant v = MakeVariable(value);
        remote_.Call("SetVariable", {&n, &v});
    }
    void Regen(int which) override {
        const Variant w = MakeI4(which);
        remote_.Call("Regen", {&w});
    }
    void SendCommand(const std::string& text) override {
        const Variant t = MakeText(text);
        remote_.Call("SendCommand", {&t});
    }
    void StartUndoMark() override { remote_.Call("StartUndoMark"); }
    void EndUndoMark() override { remote_.Call("EndUndoMark"); }
    std::string Name() override { return ToText(*remote_.Get("Name").get()); }
    void Close() override {
        // The one argument is false, so the document closes without saving its changes.
        const Variant save = MakeBool(false);
        remote_.Call("Close", {&save});
    }

private:
    template <class Proxy, class Slot>
    Slot Kept(Slot& slot, const std::string& member, const char* type) {
        // Created on the first call only; later calls return the same proxy, and the member is
        // never fetched again for this document proxy.
        if (!slot) slot = std::make_shared<Proxy>(Remote{remote_.session, remote_.GetObject(member), type});
        return slot;
    }

    Remote remote_;
    std::shared_ptr<host::IBlock> modelSpace_;
    std::shared_ptr<host::IBlocks> blocks_;
    std::shared_ptr<host::ILayers> layers_;
    std::shared_ptr<host::ISelectionSets> selectionSets_;
    std::shared_ptr<host::IUtility> utility_;
};

class GcadStateProxy final : public host::IGcadState {
public:
    explicit GcadStateProxy(Remote remote) : remote_(std::move(remote)) {}
    bool IsQuiescent() override { return ToBool(*remote_.Get("IsQuiescent").get()); }

private:
    Remote remote_;
};

class DocumentsProxy final : public host::IDocuments {
public:
    explicit DocumentsProxy(Remote remote) : remote_(std::move(remote)) {}
    int Count() override { return ToI4(*remote_.Get("Count").get()); }
    // Each call adds a new document; unlike the document's own collections, nothing is kept.
    std::shared_ptr<host::IDocument> Add() override {
        return std::make_shared<DocumentProxy>(
            Remote{remote_.session, remote_.CallObject("Add"), "IGcadDocument"});
    }

private:
    Remote remote_;
};

// Unlike DocumentProxy, this proxy keeps nothing, so each member costs a fresh round trip.
class ApplicationProxy final : public host::IApplication {
public:
    explicit ApplicationProxy(Remote remote) : remote_(std::move(remote)) {}

    std::shared_ptr<host::IDocument> ActiveDocument() override {
        // Not kept: each call asks the host again, so a different active document is seen, and the
        // new proxy's caches start empty.
        return std::make_shared<DocumentProxy>(
            Remote{remote_.session, remote_.GetObject("ActiveDocument"), "IGcadDocument"});
    }
    host::WindowHandle HWND() override {
        return static_cast<host::WindowHandle>(ToI8(*remote_.Get("HWND").get()));
    }
    std::shared_ptr<host::IGcadState> GetGcadState() override {
        return std::make_shared<GcadStateProxy>(
            Remote{remote_.session, remote_.CallObject("GetGcadState"), "IGcadState"});
    }
    std::shared_ptr<host::IDocuments> Documents() override {
        return std::make_shared<DocumentsProxy>(
            Remote{remote_.session, remote_.GetObject("Documents"), "IGcadDocuments"});
    }
    std::string Version() override { return ToText(*remote_.Get("Version").get()); }
    void Update() override { remote_.Call("Update"); }

private:
    Remote remote_;
};

}  // namespace

std::shared_ptr<host::IApplication> MakeApplication(std::shared_ptr<ComSession> session,
                                                    ComPtr<IDispatch> application) {
    // Every proxy reached from this application passes remote_.session on, so they all share this
    // session's dispatcher and observations.
    return std::make_shared<ApplicationProxy>(
        Remote{std::move(session), std::move(application), "IGcadApplication"});
}

}  // namespace orvik::win
