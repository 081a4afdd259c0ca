// The in-memory drawing: what the embedded engine works on and what cad/dxf reads and writes.
//
// Every record keeps the typed fields the engine models plus, when it came from a file, its
// original DXF group tags. A writer emits the original groups unchanged while `modified` is
// false, so an entity nobody touched round-trips byte for byte; once the engine changes a record
// it sets `modified` and the writer rebuilds the typed part from the fields (keeping the groups it
// does not model, such as colour or linetype). Records of types the engine does not model are
// kept as groups only (`geometry` holds std::monostate). An entity read from a file holds no
// groups of its own: it points at its bytes in the file's text, which the drawing keeps, and its
// groups are split from them again when asked for (OriginalTags).
//
// Angles in records are radians. Text alignment is kept as the DXF pair (72 horizontal,
// 73 vertical). Header variables are named without the leading '$'.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "cad/Name.h"
#include "host/Host.h"

namespace orvik::cad {

using host::Point3;

// One DXF group: code and value exactly as read (value text unparsed).
struct Tag {
    int code = 0;
    std::string value;
    friend bool operator==(const Tag&, const Tag&) = default;
};
using Tags = std::vector<Tag>;

// One extended-data item after the 1001 group: 1000…1005 strings, 1010…1013 points (three
// doubles, the 1020/1030 parts folded in), 1040…1042 reals, 1070 16-bit and 1071 32-bit
// integers, 1002 "{"/"}" control strings. Values as the host's GetXData gives them.
struct XDataItem {
    std::int16_t code = 0;
    host::XDataValue value;
    friend bool operator==(const XDataItem&, const XDataItem&) = default;
};

// The extended data of one application, in file order.
struct XDataApp {
    std::string app;  // 1001 value, as written (the host compares names case-insensitively)
    std::vector<XDataItem> items;
    friend bool operator==(const XDataApp&, const XDataApp&) = default;
};

struct LineGeom {
    Point3 start;
    Point3 end;
};

struct LwVertex {
    double x = 0;
    double y = 0;
    double bulge = 0;  // 42; tan(included angle / 4) of the arc to the next vertex
    friend bool operator==(const LwVertex&, const LwVertex&) = default;
};

struct LwPolylineGeom {
    std::vector<LwVertex> vertices;
    bool closed = false;  // bit 1 of group 70
    double elevation = 0;  // 38
};

// Old-style POLYLINE with its VERTEX records, read as linework (2D or 3D; meshes stay tags).
struct PolylineGeom {
    struct Vertex {
        Point3 point;
        double bulge = 0;
    };
    std::vector<Vertex> vertices;
    bool closed = false;
};

struct TextGeom {
    std::string text;            // 1
    Point3 insertion;            // 10: first alignment point
    Point3 alignment;            // 11: second alignment point (meaningful unless left/baseline)
    double height = 2.5;         // 40
    double rotation = 0;         // 50, radians here
    double widthFactor = 1;      // 41
    double oblique = 0;          // 51, radians here
    int halign = 0;              // 72: 0 left, 1 center, 2 right, 3 aligned, 4 middle, 5 fit
    int valign = 0;              // 73: 0 baseline, 1 bottom, 2 middle, 3 top
    Name style = "Standard";     // 7
};

struct CircleGeom {
    Point3 center;
    double radius = 0;
};

struct ArcGeom {
    Point3 center;
    double radius = 0;
    double startAngle = 0;  // radians, counter-clockwise from +x
    double endAngle = 0;
};

struct InsertGeom {
    std::string block;  // 2
    Point3 insertion;   // 10
    double xscale = 1;  // 41
    double yscale = 1;  // 42
    double zscale = 1;  // 43
    double rotation = 0;  // 50, radians here
};

struct LeaderGeom {
    std::vector<Point3> vertices;  // 10…; the arrowhead sits on the first
    bool arrow = true;             // 71
    double arrowSize = 2.5;        // DIMASZ × DIMSCALE when made; kept as a dimstyle override
    std::string arrowBlock;        // DIMLDRBLK when made; "" = closed filled
    std::string dimStyle = "Standard";  // 3
};

// The entity kinds the model types; std::monostate for records kept as groups only. A kind added
// here fails to compile at every place that has not handled it (docs/adding-an-entity-kind.md).
using Geometry = std::variant<std::monostate, LineGeom, LwPolylineGeom, PolylineGeom, TextGeom,
                              CircleGeom, ArcGeom, InsertGeom, LeaderGeom>;

// A visitor of one overload per kind for std::visit over Geometry. Give it no catch-all (no
// `auto` parameter): then a kind without its overload fails to compile.
template <class... F>
struct PerKind : F... {
    using F::operator()...;
};
template <class... F>
PerKind(F...) -> PerKind<F...>;

// The text of a file a drawing was read from, kept for the records that point into it.
class SourceText {
public:
    virtual ~SourceText() = default;
    // The groups of the record at [offset, offset + length) after its 0 group, texts in UTF-8.
    virtual Tags Groups(std::size_t offset, std::size_t length) const = 0;
};

// Where a record read from a file sits in that file's text.
struct SourceRange {
    std::shared_ptr<const SourceText> text;  // null for a record made here
    std::size_t offset = 0;  // its 0 group's first byte
    std::uint32_t length = 0;  // up to the next record (its VERTEX/ATTRIB/SEQEND records included)
    // The bytes are exactly what a writer writes for its groups (codes as writers put them, no
    // carriage returns, texts that read and write back alike), so they can be copied as they are.
    bool verbatim = false;
};

struct Entity {
    Name type;               // DXF type name: "LINE", "LWPOLYLINE", "TEXT", … or any other
    host::ObjectId id = 0;   // the host-visible ObjectID: from Drawing::Add, or from the engine for 0
    std::string handle;      // 5, hexadecimal
    Name layer = "0";        // 8
    bool paperSpace = false;  // 67 = 1
    bool erased = false;      // erased objects stay until saved; writers skip them
    bool modified = true;     // false only while the record equals its original groups
    std::int16_t color = 256;  // 62 as read (256: by layer); shown only, the groups keep it for writing
    Geometry geometry;
    std::vector<XDataApp> xdata;
    // The original groups (after the 0 group, XData included): in `source` when read from a
    // file, otherwise in `tags` (empty when made here). OriginalTags gives them either way.
    Tags tags;
    SourceRange source;
};

// The original groups of `e` (after its 0 group): split from its file's text when it points there.
Tags OriginalTags(const Entity& e);

struct Layer {
    std::string name;
    std::string handle;
    int color = 7;
    std::string linetype = "Continuous";
    int flags = 0;
    bool modified = true;
    Tags tags;
};

struct BlockDef {
    std::string name;
    Point3 base;
    std::string handle;        // BLOCK entity handle
    std::string recordHandle;  // BLOCK_RECORD handle
    int flags = 0;
    std::vector<Entity> entities;
    bool erased = false;
    bool modified = true;
    Tags tags;        // BLOCK entity groups
    Tags endTags;     // ENDBLK groups
    Tags recordTags;  // BLOCK_RECORD groups
};

// A drawing: header, layers, block definitions and the entities of model (and paper) space.
class Drawing {
public:
    Drawing();  // a new drawing: layer "0", the host's default variables

    std::map<std::string, host::Variable> header;  // name without '$' → typed value
    std::vector<Layer> layers;
    std::vector<BlockDef> blocks;   // *Model_Space/*Paper_Space records may be kept here by cad/dxf
    std::vector<Entity> entities;   // ENTITIES section, in drawing order

    // Named records of the drawing, kept with it in the DXF (an XRECORD of texts under the
    // named-object dictionary; names begin with "ORVIK_"): what describes the drawing as a whole.
    // A file without an OBJECTS section (R12) keeps none.
    std::map<std::string, std::vector<std::string>> namedRecords;

    // Everything a reader keeps that this model does not type: raw header groups, CLASSES,
    // other tables, OBJECTS, unknown sections. Keyed and filled by cad/dxf only; the engine
    // never looks inside.
    std::map<std::string, Tags> passthrough;

    // Adds a record: gives it an id and, when it has none, a fresh handle. Returns it.
    Entity& Add(Entity entity);
    Entity& AddToBlock(BlockDef& block, Entity entity);
    Layer& AddLayer(const std::string& name);
    BlockDef& AddBlock(const std::string& name, const Point3& base);

    // Case-insensitive lookups, as the host names tables; null when absent.
    Layer* FindLayer(const std::string& name);
    BlockDef* FindBlock(const std::string& name);
    const BlockDef* FindBlock(const std::string& name) const;
    Entity* FindEntity(host::ObjectId id);  // model space and block definitions; erased included

    std::string NewHandle();  // next free handle, hexadecimal upper case
    host::ObjectId NewId() { return nextId_++; }
    // Keeps handles given by a reader unique: the next NewHandle is above `handle`.
    void NoteHandle(const std::string& handle);

private:
    std::uint64_t nextHandle_ = 0x100;
    host::ObjectId nextId_ = 1;
};

// The system variables with the host's defaults for a new metric drawing. ANGBASE is in
// degrees, as this system reads it from the host. EXTMIN, EXTMAX and VIEWSIZE are kept here for
// a writer; the engine computes them from the entities when they are read.
std::map<std::string, host::Variable> DefaultHeader();

// Text alignment as the host numbers it (0…14) ↔ the DXF pair (72, 73). Unknown values → left.
int AlignmentFromPair(int halign, int valign);
void PairFromAlignment(int alignment, int& halign, int& valign);

// Direct fixture builders for tests and benchmarks: records on `layer`, appended to model space.
Entity& AddLine(Drawing& d, const Point3& a, const Point3& b, const std::string& layer = "0");
Entity& AddLwPolyline(Drawing& d, const std::vector<Point3>& points,
                      const std::vector<double>& bulges = {}, bool closed = false,
                      const std::string& layer = "0");
Entity& AddText(Drawing& d, const std::string& text, const Point3& insertion, double height,
                const std::string& layer = "0");
Entity& AddCircle(Drawing& d, const Point3& center, double radius, const std::string& layer = "0");
Entity& AddArc(Drawing& d, const Point3& center, double radius, double startAngle,
               double endAngle, const std::string& layer = "0");
Entity& AddInsert(Drawing& d, const std::string& block, const Point3& insertion,
                  double scale = 1, double rotation = 0, const std::string& layer = "0");

}  // namespace orvik::cad
