// Proxies of entities and block definitions, and the typed proxy of an object of unknown type.
#include <vector>

#include "win/com/ClassNames.h"
#include "win/com/ComProxies.h"
#include "win/com/ObjectProxy.h"

namespace orvik::win {

namespace {

// The class names that MakeEntity and MakeObject compare against once the name has been passed
// through CanonicalClassName. A name that matches none of them falls back to the generic proxies
// below.
const char kLine[] = "AcDbLine";
const char kPolyline[] = "AcDbPolyline";
const char kText[] = "AcDbText";
const char kCircle[] = "AcDbCircle";
const char kBlockReference[] = "AcDbBlockReference";
const char kBlockRecord[] = "AcDbBlockTableRecord";

// ToPoint accepts an array of 2 or 3 reals or numeric VARIANTs and gives z = 0.0 for two
// coordinates. Any other count throws HostError(InvalidCall).
host::Point3 PointOf(const Variant& v) { return ToPoint(*v.get()); }

// Each getter is one property read through remote() per call. The proxy keeps no fields, so no
// value is held between calls.
class LineProxy final : public EntityProxy<host::ILine> {
public:
    using EntityProxy::EntityProxy;
    host::Point3 StartPoint() override { return PointOf(remote().Get("StartPoint")); }
    host::Point3 EndPoint() override { return PointOf(remote().Get("EndPoint")); }
};

class PolylineProxy final : public EntityProxy<host::ILwPolyline> {
public:
    using EntityProxy::EntityProxy;
    // Returns the flat list of reals exactly as read. A VT_EMPTY result gives an empty vector, not
    // an error.
    std::vector<double> Coordinates() override {
        return ToDoubles(*remote().Get("Coordinates").get());
    }
    bool Closed() override { return ToBool(*remote().Get("Closed").get()); }
    double Bulge(int index) override {
        // The index is passed as a VT_I4 argument. The result goes through ToR8, which also
        // accepts an integer result.
        const Variant i = MakeI4(index);
        return ToR8(*remote().Call("GetBulge", {&i}).get());
    }
};

class TextProxy final : public EntityProxy<host::IText> {
public:
    using EntityProxy::EntityProxy;
    // Only a BSTR result is accepted; any other VARIANT type throws a type mismatch.
    std::string TextString() override { return ToText(*remote().Get("TextString").get()); }
    void SetTextString(const std::string& text) override {
        remote().Put("TextString", MakeText(text));
    }
    double Height() override { return ToR8(*remote().Get("Height").get()); }
    void SetHeight(double height) override { remote().Put("Height", MakeR8(height)); }
    int Alignment() override { return ToI4(*remote().Get("Alignment").get()); }
    void SetAlignment(int alignment) override { remote().Put("Alignment", MakeI4(alignment)); }
    double Rotation() override { return ToR8(*remote().Get("Rotation").get()); }
    // The value is passed through unchanged, so it is in radians both ways.
    void SetRotation(double radians) override { remote().Put("Rotation", MakeR8(radians)); }
    host::Point3 InsertionPoint() override { return PointOf(remote().Get("InsertionPoint")); }
    void SetInsertionPoint(const host::Point3& p) override {
        remote().Put("InsertionPoint", MakePoint(p));
    }
    host::Point3 TextAlignmentPoint() override {
        return PointOf(remote().Get("TextAlignmentPoint"));
    }
    void SetTextAlignmentPoint(const host::Point3& p) override {
        remote().Put("TextAlignmentPoint", MakePoint(p));
    }
};

class CircleProxy final : public EntityProxy<host::ICircle> {
public:
    using EntityProxy::EntityProxy;
    host::Point3 Center() override { return PointOf(remote().Get("Center")); }
    double Radius() override { return ToR8(*remote().Get("Radius").get()); }
};

class BlockReferenceProxy final : public EntityProxy<host::IBlockReference> {
public:
    using EntityProxy::EntityProxy;
    host::Point3 InsertionPoint() override { return PointOf(remote().Get("InsertionPoint")); }
    std::string Name() override { return ToText(*remote().Get("Name").get()); }
    // The host declares the result a plain VARIANT: an array of VARIANTs or of objects.
    std::vector<std::shared_ptr<host::IEntity>> Explode() override {
        const Variant result = remote().Call("Explode");
        // The VARIANT type the host returned is stored before the result is read. The record
        // therefore survives when ToVariants then throws on an unexpected type.
        session()->seen.explodeResult = result.type();
        std::vector<std::shared_ptr<host::IEntity>> parts;
        // ToVariants takes an array of VARIANTs or of objects, and VT_EMPTY yields no parts. Each
        // part is wrapped by MakeEntity with no name, so every part costs one ObjectName query to
        // pick its proxy.
        for (const Variant& part : ToVariants(*result.get())) {
            parts.push_back(MakeEntity(session(), ObjectOf(part, "Explode")));
        }
        return parts;
    }
    void ExplodeInPlace() override {
        // Same host call as Explode, but only the result's VARIANT type is recorded. No proxy is
        // built for the resulting objects.
        const Variant result = remote().Call("Explode");
        session()->seen.explodeResult = result.type();
    }
};

// An entity of a type this tool reads nothing special of (arcs, leaders, …).
class OtherEntityProxy final : public EntityProxy<host::IEntity> {
public:
    using EntityProxy::EntityProxy;
};

// A non-graphical object (layer record, dictionary, …).
class OtherObjectProxy final : public ObjectProxy<host::IAcadObject> {
public:
    using ObjectProxy::ObjectProxy;
};

class BlockProxy final : public ObjectProxy<host::IBlock> {
public:
    using ObjectProxy::ObjectProxy;
    std::string Name() override { return ToText(*remote().Get("Name").get()); }
    std::shared_ptr<host::ILine> AddLine(const host::Point3& start,
                                         const host::Point3& end) override {
        // The argument VARIANTs are locals whose addresses Made receives, so they must stay alive
        // until the call returns. A point becomes a three-element VT_R8 array.
        const Variant p1 = MakePoint(start);
        const Variant p2 = MakePoint(end);
        // The proxy type is fixed by the Add member, so no ObjectName query is spent on the new
        // entity.
        return std::make_shared<LineProxy>(Made("AddLine", {&p1, &p2}, kLine));
    }
    std::shared_ptr<host::ICircle> AddCircle(const host::Point3& center, double radius) override {
        const Variant c = MakePoint(center);
        const Variant r = MakeR8(radius);
        return std::make_shared<CircleProxy>(Made("AddCircle", {&c, &r}, kCircle));
    }
    std::shared_ptr<host::IText> AddText(const std::string& text, const host::Point3& insertion,
                                         double height) override {
        const Variant t = MakeText(text);
        const Variant p = MakePoint(insertion);
        const Variant h = MakeR8(height);
        return std::make_shared<TextProxy>(Made("AddText", {&t, &p, &h}, kText));
    }

private:
    // The new entity an Add member returns; its type is the member's.
    Remote Made(const std::string& member, std::initializer_list<const Variant*> args,
                const char* type) {
        // The class name is supplied directly, so the Remote is built as MakeEntity would build
        // it, without asking the host.
        return Remote{session(), remote().CallObject(member, args), type};
    }
};

// The canonical class name of an object not yet typed. ObjectName is a member of every object
// (the host's object interface), with one DISPID for all of them.
std::string ObjectNameOf(const std::shared_ptr<ComSession>& session, const ComPtr<IDispatch>& object) {
    // The generic name labels this Remote only for the single ObjectName read.
    const Remote untyped{session, object, "IGcadObject"};
    const std::string reported = ToText(*untyped.Get("ObjectName").get());
    // Only the first name reported in a session is kept, and it is kept raw, before
    // canonicalising. Later calls leave it unchanged.
    if (session->seen.firstClassName.empty()) session->seen.firstClassName = reported;
    return CanonicalClassName(reported);
}

}  // namespace

std::shared_ptr<host::IEntity> MakeEntity(const std::shared_ptr<ComSession>& session,
                                          ComPtr<IDispatch> object, std::string objectName) {
    // An empty name means unknown and costs one ObjectName call. A given name is canonicalised as
    // well, so caller-supplied and host-reported names go through the same mapping before
    // comparison.
    objectName = objectName.empty() ? ObjectNameOf(session, object) : CanonicalClassName(objectName);
    Remote remote{session, std::move(object), objectName};
    if (objectName == kLine) return std::make_shared<LineProxy>(std::move(remote));
    if (objectName == kPolyline) return std::make_shared<PolylineProxy>(std::move(remote));
    if (objectName == kText) return std::make_shared<TextProxy>(std::move(remote));
    if (objectName == kCircle) return std::make_shared<CircleProxy>(std::move(remote));
    if (objectName == kBlockReference) {
        return std::make_shared<BlockReferenceProxy>(std::move(remote));
    }
    // Every unmatched name, including one that is not an entity class, gets the generic entity
    // proxy with no typed accessors.
    return std::make_shared<OtherEntityProxy>(std::move(remote));
}

std::shared_ptr<host::IAcadObject> MakeObject(const std::shared_ptr<ComSession>& session,
                                              ComPtr<IDispatch> object, std::string objectName) {
    objectName = objectName.empty() ? ObjectNameOf(session, object) : CanonicalClassName(objectName);
    // Block records are matched before IsEntityClass is consulted. Non-entity classes get
    // OtherObjectProxy, and the rest go to MakeEntity. A non-empty name passed on spares
    // MakeEntity a second ObjectName query.
    if (objectName == kBlockRecord) {
        return std::make_shared<BlockProxy>(Remote{session, std::move(object), objectName});
    }
    if (!IsEntityClass(objectName)) {
        return std::make_shared<OtherObjectProxy>(Remote{session, std::move(object), objectName});
    }
    return MakeEntity(session, std::move(object), std::move(objectName));
}

std::shared_ptr<host::IBlock> MakeBlock(const std::shared_ptr<ComSession>& session,
                                        ComPtr<IDispatch> block) {
    // The caller vouches for the object's class: no ObjectName query is made, and the block record
    // name is set directly.
    return std::make_shared<BlockProxy>(Remote{session, std::move(block), kBlockRecord});
}

}  // namespace orvik::win
