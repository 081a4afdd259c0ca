/*
 * Implements the record store declared in Drawing.h: adding records with fresh ids and handles,
 * case-insensitive lookups, handle bookkeeping for readers, the mapping of text alignment and the
 * fixture builders. Ids come from nextId_ and handles from nextHandle_. NoteHandle raises
 * nextHandle_ above every handle a reader brings, so NewHandle never repeats one. Add, AddToBlock,
 * AddLayer and AddBlock return references into vectors, and these stay valid only until the next
 * push onto the same vector.
 */
#include "cad/Drawing.h"
#include "base/Text.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace orvik::cad {

namespace {

bool SameName(const std::string& a, const std::string& b) { return base::EqualsIgnoreCase(a, b); }

// Sets only type, layer and geometry. The id and handle are left for Drawing::Add.
Entity MakeEntity(const char* type, const std::string& layer, Geometry geometry) {
    Entity e;
    e.type = type;
    e.layer = layer;
    e.geometry = std::move(geometry);
    return e;
}

}  // namespace

std::map<std::string, host::Variable> DefaultHeader() {
    return {
        {"SNAPMODE", std::int16_t{0}},
        {"AUNITS", std::int16_t{0}},
        {"ANGBASE", 0.0},
        {"ANGDIR", std::int16_t{0}},
        {"CLAYER", std::string("0")},
        {"VIEWSIZE", 297.0},
        {"EXTMIN", Point3{0, 0, 0}},
        {"EXTMAX", Point3{420, 297, 0}},
        {"LASTPOINT", Point3{0, 0, 0}},
        {"DIMASZ", 2.5},
        {"DIMLDRBLK", std::string()},
        {"DIMSCALE", 1.0},
    };
}

// A record read from a file is split again from its source text on every call, so the cost is paid
// each time. Otherwise its stored tags are returned.
Tags OriginalTags(const Entity& e) {
    if (e.source.text) return e.source.text->Groups(e.source.offset, e.source.length);
    return e.tags;
}

Drawing::Drawing() : header(DefaultHeader()) { AddLayer("0"); }

// Gives upper-case hex without leading zeros: "100", "101", and so on. The buffer holds the 16 hex
// digits of any 64-bit value plus the terminator.
std::string Drawing::NewHandle() {
    char text[24];
    std::snprintf(text, sizeof text, "%llX", static_cast<unsigned long long>(nextHandle_++));
    return text;
}

// strtoull reads the leading hex digits. For example, "1A3" gives 0x1A3, and with the counter at
// 0x100 the next handle becomes 0x1A4. A handle with no leading hex digit, or one below the
// counter, leaves the counter unchanged, so it never goes down.
void Drawing::NoteHandle(const std::string& handle) {
    char* end = nullptr;
    const unsigned long long value = std::strtoull(handle.c_str(), &end, 16);
    if (end != handle.c_str() && value >= nextHandle_) nextHandle_ = value + 1;
}

// The id is always replaced, even when the entity already had one. A handle given by a reader is
// kept, and NoteHandle keeps NewHandle from reusing it.
Entity& Drawing::Add(Entity entity) {
    entity.id = NewId();
    if (entity.handle.empty()) entity.handle = NewHandle();
    entities.push_back(std::move(entity));
    return entities.back();
}

Entity& Drawing::AddToBlock(BlockDef& block, Entity entity) {
    entity.id = NewId();
    if (entity.handle.empty()) entity.handle = NewHandle();
    block.entities.push_back(std::move(entity));
    return block.entities.back();
}

// Adds without checking for an existing name; callers look the name up first, as LayersProxy::Add
// does.
Layer& Drawing::AddLayer(const std::string& name) {
    Layer layer;
    layer.name = name;
    layer.handle = NewHandle();
    layers.push_back(std::move(layer));
    return layers.back();
}

// A definition gets two handles: one for its BLOCK entity and one for its BLOCK_RECORD.
BlockDef& Drawing::AddBlock(const std::string& name, const Point3& base) {
    BlockDef block;
    block.name = name;
    block.base = base;
    block.handle = NewHandle();
    block.recordHandle = NewHandle();
    blocks.push_back(std::move(block));
    return blocks.back();
}

// Gives the first layer whose name matches case-insensitively.
Layer* Drawing::FindLayer(const std::string& name) {
    for (auto& layer : layers)
        if (SameName(layer.name, name)) return &layer;
    return nullptr;
}

BlockDef* Drawing::FindBlock(const std::string& name) {
    // Uses the const lookup so both overloads apply the same rule, erased definitions skipped.
    return const_cast<BlockDef*>(std::as_const(*this).FindBlock(name));
}

const BlockDef* Drawing::FindBlock(const std::string& name) const {
    for (const auto& block : blocks)
        if (!block.erased && SameName(block.name, name)) return &block;
    return nullptr;
}

// A linear search through model space first, then through each definition. Erased records are
// found too.
Entity* Drawing::FindEntity(host::ObjectId id) {
    for (auto& e : entities)
        if (e.id == id) return &e;
    for (auto& block : blocks)
        for (auto& e : block.entities)
            if (e.id == id) return &e;
    return nullptr;
}

// With valign 0, halign 0 to 5 maps directly. Otherwise halign 0 to 2 is added to the start of its
// row. For example, (1, 2) gives 9 + 1 = 10, middle center, and (2, 3) gives 6 + 2 = 8. Anything
// else gives 0.
int AlignmentFromPair(int halign, int valign) {
    if (valign == 0) return (halign >= 0 && halign <= 5) ? halign : 0;
    if (halign < 0 || halign > 2 || valign > 3) return 0;
    static const int byVertical[4] = {0, 12, 9, 6};  // bottom, middle, top rows start here
    return byVertical[valign] + halign;
}

// Inverts AlignmentFromPair. For example, 10 gives halign (10 - 6) % 3 = 1 and valign 3 - 4 / 3 =
// 2, which is (1, 2) again, and 12 gives (0, 1).
void PairFromAlignment(int alignment, int& halign, int& valign) {
    if (alignment >= 0 && alignment <= 5) {
        halign = alignment;
        valign = 0;
    } else if (alignment >= 6 && alignment <= 14) {
        halign = (alignment - 6) % 3;
        valign = 3 - (alignment - 6) / 3;
    } else {
        halign = 0;
        valign = 0;
    }
}

// The fixture builders check nothing: the values are stored as given.
Entity& AddLine(Drawing& d, const Point3& a, const Point3& b, const std::string& layer) {
    return d.Add(MakeEntity("LINE", layer, LineGeom{a, b}));
}

// A vertex with no bulge gets 0, extra bulges are ignored, and the z of each point is dropped.
Entity& AddLwPolyline(Drawing& d, const std::vector<Point3>& points,
                      const std::vector<double>& bulges, bool closed, const std::string& layer) {
    LwPolylineGeom g;
    g.closed = closed;
    for (std::size_t i = 0; i < points.size(); ++i)
        g.vertices.push_back({points[i].x, points[i].y, i < bulges.size() ? bulges[i] : 0.0});
    return d.Add(MakeEntity("LWPOLYLINE", layer, std::move(g)));
}

Entity& AddText(Drawing& d, const std::string& text, const Point3& insertion, double height,
                const std::string& layer) {
    TextGeom g;
    g.text = text;
    g.insertion = insertion;
    // The second alignment point starts at the insertion, as BlockProxy::AddText does.
    g.alignment = insertion;
    g.height = height;
    return d.Add(MakeEntity("TEXT", layer, std::move(g)));
}

Entity& AddCircle(Drawing& d, const Point3& center, double radius, const std::string& layer) {
    return d.Add(MakeEntity("CIRCLE", layer, CircleGeom{center, radius}));
}

Entity& AddArc(Drawing& d, const Point3& center, double radius, double startAngle,
               double endAngle, const std::string& layer) {
    return d.Add(MakeEntity("ARC", layer, ArcGeom{center, radius, startAngle, endAngle}));
}

// The one scale goes to all three axes.
Entity& AddInsert(Drawing& d, const std::string& block, const Point3& insertion, double scale,
                  double rotation, const std::string& layer) {
    return d.Add(MakeEntity("INSERT", layer,
                            InsertGeom{block, insertion, scale, scale, scale, rotation}));
}

}  // namespace orvik::cad
