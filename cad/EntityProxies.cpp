// Entity handles: each call checks fault injection and the entity's life, then reads or
// changes the record in the drawing.
#include <cmath>
#include <numbers>

#include "cad/EngineState.h"
#include "cad/Geometry.h"
#include "cad/XDataConvert.h"

namespace orvik::cad {

using host::HostError;
using host::ObjectId;

namespace {

// Looks up the DXF type name by linear search over a fixed table and returns its class name. Any
// type not in the table, including an empty string, gets "AcDbEntity".
std::string EntityNameOf(const std::string& type) {
    static const std::pair<const char*, const char*> names[] = {
        {"LINE", "AcDbLine"},         {"LWPOLYLINE", "AcDbPolyline"}, {"TEXT", "AcDbText"},
        {"CIRCLE", "AcDbCircle"},     {"ARC", "AcDbArc"},              {"INSERT", "AcDbBlockReference"},
        {"LEADER", "AcDbLeader"},     {"POLYLINE", "AcDb2dPolyline"}, {"MTEXT", "AcDbMText"},
        {"POINT", "AcDbPoint"},       {"SPLINE", "AcDbSpline"},       {"ELLIPSE", "AcDbEllipse"},
        {"HATCH", "AcDbHatch"},       {"DIMENSION", "AcDbDimension"}, {"SOLID", "AcDbTrace"},
    };
    for (const auto& [dxf, name] : names)
        if (type == dxf) return name;
    return "AcDbEntity";
}

// Base for every handle type. It holds a shared pointer to the engine state, so the state lives as
// long as any handle does. It stores only the id, never a reference to the record, so each call
// looks the record up again through Begin.
template <class Interface>
class EntityProxy : public Interface {
public:
    EntityProxy(std::shared_ptr<EngineState> st, ObjectId id) : st_(std::move(st)), id_(id) {}

    // Even this accessor goes through Begin, so a handle to a dead entity fails here just as every
    // other call does.
    ObjectId ObjectID() override {
        Begin();
        return id_;
    }
    host::XData GetXData(const std::string& app) override { return ReadXData(Begin().xdata, app); }
    // Changes the record in place, then sets the modified flag and bumps the shared revision
    // counter by hand. It does not go through Changed.
    void SetXData(const host::XData& data) override {
        Entity& e = Begin();
        WriteXData(e.xdata, data);
        e.modified = true;
        ++st_->revision;
    }
    // Delete and Erase both pass the same record to the state's Erase.
    void Delete() override { st_->Erase(Begin()); }
    void Erase() override { st_->Erase(Begin()); }
    std::string Layer() override { return Begin().layer; }
    // Throws InvalidCall for an unknown layer name and leaves the record untouched. On success it
    // stores the name as the drawing's layer record spells it, not the caller's string.
    void SetLayer(const std::string& name) override {
        Entity& e = Begin();
        const cad::Layer* layer = st_->drawing.FindLayer(name);
        if (!layer) throw HostError("Layer not found: " + name, host::HostErrorKind::InvalidCall);
        e.layer = layer->name;
        e.modified = true;
        ++st_->revision;
    }
    // Begin runs first, so an entity error wins over a bad base point or angle. The rotation works
    // in the XY plane about the base point, and Affine keeps each point's z. Changed then records
    // the edit.
    void Rotate(const Point3& base, double angle) override {
        Entity& e = Begin();
        CheckedPoint(base);
        if (!std::isfinite(angle)) throw HostError("Invalid input: angle", host::HostErrorKind::InvalidCall);
        Transform(e, RotationAbout({base.x, base.y}, angle));
        st_->Changed(e);
    }
    // Only runs the per-call checks; nothing is written.
    void Update() override { Begin(); }
    std::string EntityName() override { return EntityNameOf(Begin().type); }

protected:
    // Must be the first step of every public call. It runs the state's per-call hook and then
    // fetches the record by id. The returned reference is used only within that one call.
    Entity& Begin() {
        st_->Call();
        return st_->Get(id_);
    }
    // Returns the geometry alternative G held by the record's variant, or throws InvalidCall when
    // the record holds another kind. The reference points into the record's own variant.
    template <class G>
    G& Geom(Entity& e) {
        if (auto* g = std::get_if<G>(&e.geometry)) return *g;
        throw HostError("Entity has no such property", host::HostErrorKind::InvalidCall);
    }
    std::shared_ptr<EngineState> st_;
    ObjectId id_;
};

class LineProxy : public EntityProxy<host::ILine> {
public:
    using EntityProxy::EntityProxy;
    Point3 StartPoint() override { return Geom<LineGeom>(Begin()).start; }
    Point3 EndPoint() override { return Geom<LineGeom>(Begin()).end; }
};

class LwPolylineProxy : public EntityProxy<host::ILwPolyline> {
public:
    using EntityProxy::EntityProxy;
    // Flattens the vertices into x0, y0, x1, y1, … in vertex order. Bulges and closure are left
    // out, so three vertices give six numbers.
    std::vector<double> Coordinates() override {
        std::vector<double> xy;
        for (const auto& v : Geom<LwPolylineGeom>(Begin()).vertices) {
            xy.push_back(v.x);
            xy.push_back(v.y);
        }
        return xy;
    }
    bool Closed() override { return Geom<LwPolylineGeom>(Begin()).closed; }
    // The index is checked against the vertex count. For example, with 3 vertices, −1 or 3 throws
    // InvalidCall and 0–2 return that vertex's bulge.
    double Bulge(int index) override {
        const auto& vertices = Geom<LwPolylineGeom>(Begin()).vertices;
        if (index < 0 || static_cast<std::size_t>(index) >= vertices.size())
            throw HostError("Invalid input: vertex index " + std::to_string(index), host::HostErrorKind::InvalidCall);
        return vertices[static_cast<std::size_t>(index)].bulge;
    }
};

class TextProxy : public EntityProxy<host::IText> {
public:
    using EntityProxy::EntityProxy;
    std::string TextString() override { return Geom<TextGeom>(Begin()).text; }
    // The glyph width follows the text, so a non-left-aligned text has its insertion point
    // recomputed from the alignment point that stays fixed.
    void SetTextString(const std::string& text) override {
        Change([&](TextGeom& t) {
            t.text = text;
            PlaceTextFromAlignment(t);
        });
    }
    double Height() override { return Geom<TextGeom>(Begin()).height; }
    // The negated comparison also rejects NaN. Begin runs before the throw, so a dead entity is
    // reported ahead of the bad height.
    void SetHeight(double height) override {
        if (!(height > 0) || !std::isfinite(height)) {
            Begin();
            throw HostError("Invalid input: text height must be positive", host::HostErrorKind::InvalidCall);
        }
        Change([&](TextGeom& t) {
            t.height = height;
            PlaceTextFromAlignment(t);
        });
    }
    int Alignment() override {
        const TextGeom& t = Geom<TextGeom>(Begin());
        return AlignmentFromPair(t.halign, t.valign);
    }
    void SetAlignment(int alignment) override {
        // Only codes 0–14 are accepted. PairFromAlignment splits the code into horizontal and
        // vertical parts, and Realign moves the alignment point so the glyph box stays where it
        // is.
        if (alignment < 0 || alignment > 14) {
            Begin();
            throw HostError("Invalid input: alignment " + std::to_string(alignment), host::HostErrorKind::InvalidCall);
        }
        int h = 0, v = 0;
        PairFromAlignment(alignment, h, v);
        Change([&](TextGeom& t) { Realign(t, h, v); });
    }
    double Rotation() override { return Geom<TextGeom>(Begin()).rotation; }
    void SetRotation(double radians) override {
        if (!std::isfinite(radians)) {
            Begin();
            throw HostError("Invalid input: rotation", host::HostErrorKind::InvalidCall);
        }
        Change([&](TextGeom& t) {
            // Normalises into [0, 2π). std::remainder yields [−π, π], and negatives are lifted by
            // 2π. For example, −π/2 becomes 3π/2 and 7 becomes about 0.717.
            t.rotation = std::remainder(radians, 2 * std::numbers::pi);
            if (t.rotation < 0) t.rotation += 2 * std::numbers::pi;
            PlaceTextFromAlignment(t);
        });
    }
    Point3 InsertionPoint() override { return Geom<TextGeom>(Begin()).insertion; }
    // Moves the text rigidly: the alignment point shifts by the same delta as the insertion point.
    // For example, insertion (1,1), alignment (5,1) and new point (2,3) give alignment (6,3). No
    // re-placement is needed.
    void SetInsertionPoint(const Point3& p) override {
        Change([&](TextGeom& t) {
            CheckedPoint(p);
            const double dx = p.x - t.insertion.x, dy = p.y - t.insertion.y, dz = p.z - t.insertion.z;
            t.insertion = p;
            t.alignment = {t.alignment.x + dx, t.alignment.y + dy, t.alignment.z + dz};
        });
    }
    Point3 TextAlignmentPoint() override { return Geom<TextGeom>(Begin()).alignment; }
    void SetTextAlignmentPoint(const Point3& p) override {
        Change([&](TextGeom& t) {
            // CheckedPoint runs before any field is written, so a bad point leaves the text
            // unchanged. For left-aligned and aligned/fit text, PlaceTextFromAlignment does
            // nothing and only the alignment point moves.
            CheckedPoint(p);
            t.alignment = p;
            PlaceTextFromAlignment(t);
        });
    }

private:
    // Shared path for every text edit: run the checks, take the TextGeom (or throw for a non-text
    // record), apply the edit, then report it through Changed. If the edit throws, Changed is not
    // reached.
    template <class F>
    void Change(F f) {
        Entity& e = Begin();
        f(Geom<TextGeom>(e));
        st_->Changed(e);
    }
};

class CircleProxy : public EntityProxy<host::ICircle> {
public:
    using EntityProxy::EntityProxy;
    Point3 Center() override { return Geom<CircleGeom>(Begin()).center; }
    double Radius() override { return Geom<CircleGeom>(Begin()).radius; }
};

class BlockReferenceProxy : public EntityProxy<host::IBlockReference> {
public:
    using EntityProxy::EntityProxy;
    Point3 InsertionPoint() override { return Geom<InsertGeom>(Begin()).insertion; }
    std::string Name() override { return Geom<InsertGeom>(Begin()).block; }
    std::vector<std::shared_ptr<host::IEntity>> Explode() override {
        Entity& ref = Begin();
        // Copied by value, so nothing after this line reads the reference's geometry through ref.
        const InsertGeom ins = Geom<InsertGeom>(ref);
        const BlockDef* block = st_->drawing.FindBlock(ins.block);
        if (!block) throw HostError("Block not found: " + ins.block);
        // Maps block space into the reference's placement: the block base lands on the insertion
        // point, and scales and rotation apply around it.
        const Affine m = InsertTransform(ins, {block->base.x, block->base.y});
        std::vector<Entity> parts;
        // All parts are built and transformed before any record is added. Erased children are
        // skipped. Each copy drops its id, handle, tags and source and gets color 256, so the new
        // records take fresh identities.
        for (const auto& child : block->entities) {
            if (child.erased) continue;
            Entity copy = child;
            copy.id = 0;
            copy.handle.clear();
            copy.tags.clear();
            copy.source = {};
            copy.color = 256;
            Transform(copy, m);
            parts.push_back(std::move(copy));
        }
        // New parts go into the same block that holds the reference, or into model space when
        // BlockOf returns null. The reference itself is left in place.
        BlockDef* space = st_->BlockOf(id_);
        std::vector<std::shared_ptr<host::IEntity>> made;
        for (auto& part : parts) {
            const std::string layer = part.layer;  // exploded parts keep their own layers
            // The layer is written back after the add, so whatever the add assigns is overridden
            // by the part's own layer.
            Entity& added = space ? st_->AddToBlock(*space, std::move(part)) : st_->AddModel(std::move(part));
            added.layer = layer;
            made.push_back(MakeEntityProxy(st_, added.id));
        }
        return made;
    }
};

}  // namespace

// Picks the handle class from the record's type string. Creating a handle calls Get directly and
// does not run the per-call hook that Begin adds.
std::shared_ptr<host::IEntity> MakeEntityProxy(const std::shared_ptr<EngineState>& st, ObjectId id) {
    const Entity& e = st->Get(id);
    if (e.type == "LINE") return std::make_shared<LineProxy>(st, id);
    if (e.type == "LWPOLYLINE") return std::make_shared<LwPolylineProxy>(st, id);
    if (e.type == "TEXT") return std::make_shared<TextProxy>(st, id);
    if (e.type == "CIRCLE") return std::make_shared<CircleProxy>(st, id);
    if (e.type == "INSERT") return std::make_shared<BlockReferenceProxy>(st, id);
    // Any other type gets the plain handle, which offers only the common entity calls.
    return std::make_shared<EntityProxy<host::IEntity>>(st, id);
}

}  // namespace orvik::cad
