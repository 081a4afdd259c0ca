// The host CAD's automation object model as C++ interfaces.
//
// Commands see the host only through these interfaces, so the same command code runs against
// IJCAD over COM and against the embedded engine in cad/. Everything here is designed to cross
// a process boundary: values are plain data (no pointers into host memory), objects are
// shared-ownership handles to proxies, and every call may fail with HostError, whose kind says
// why (cancelled pick, busy or vanished host, invalid call, or a plain refusal).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace orvik::host {

// Why a host call failed. The command frame decides from the kind whether a failure is shown.
enum class HostErrorKind {
    Failed,       // the host refused or failed the call; what() is the host's own text
    Cancelled,    // the user cancelled a pick (Escape) or picked nothing
    Busy,         // the host stayed busy (after our own retries), or waiting for it gave up
    Gone,         // the host process or the object went away
    InvalidCall,  // no such member, wrong argument type, bad index or name
};

// A failed host call. what() is the host's own text (or ours when the call never reached it).
class HostError : public std::runtime_error {
public:
    explicit HostError(const std::string& what, HostErrorKind kind = HostErrorKind::Failed)
        : std::runtime_error(what), kind_(kind) {}
    HostErrorKind kind() const noexcept { return kind_; }

private:
    HostErrorKind kind_;
};

using ObjectId = std::int64_t;      // 64-bit object ids, as the host reports them
using WindowHandle = std::uint64_t;  // HWND as an integer; 0 = none

struct Point3 {
    double x = 0;
    double y = 0;
    double z = 0;
    friend bool operator==(const Point3&, const Point3&) = default;
};

// One extended-data value: a string (1000, 1001…), a 16-bit integer (1070), a 32-bit integer
// (1071), a real (1040…) or an array of doubles (a point, 1010…).
using XDataValue = std::variant<std::string, std::int16_t, std::int32_t, double, std::vector<double>>;

// The two arrays of GetXData / SetXData: 16-bit group codes and their values, same length.
struct XData {
    std::vector<std::int16_t> types;
    std::vector<XDataValue> values;
    bool empty() const { return types.empty(); }
};

// A system variable's value: 16-bit integer (the host's integer variables, DXF group 70),
// 32-bit integer, real, text or point. A variable is set with the type it was read with.
using Variable = std::variant<std::int16_t, std::int32_t, double, std::string, Point3>;

// Typed reads of a Variable; a value of another kind raises HostError (InvalidCall). AsInt
// accepts both integer widths; AsReal accepts an integer, as a VARIANT conversion does.
std::int32_t AsInt(const Variable& v);
double AsReal(const Variable& v);
std::string AsText(const Variable& v);
Point3 AsPoint(const Variable& v);

// Selection filter: group codes and their data ("TEXT,CIRCLE", "*LINE"). Empty = no filter.
struct SelectionFilter {
    std::vector<std::int16_t> types;
    std::vector<std::string> data;
    bool empty() const { return types.empty(); }
};

// Select modes of SelectionSet::Select and SelectByPolygon, as the host numbers them.
enum SelectMode : int {
    kSelectWindow = 0,
    kSelectCrossing = 1,
    kSelectFence = 2,
    kSelectPrevious = 3,
    kSelectLast = 4,
    kSelectAll = 5,
};

// Text alignments used by this tool (AcAlignment values).
enum TextAlignment : int {
    kAlignLeft = 0,
    kAlignMiddleCenter = 10,
    kAlignMiddleRight = 11,
    kAlignBottomCenter = 13,
};

class IAcadObject {
public:
    virtual ~IAcadObject() = default;
    virtual ObjectId ObjectID() = 0;
    // Data of one application; empty arrays when there is none.
    virtual XData GetXData(const std::string& appName) = 0;
    // types[0] must be 1001 with values[0] the application name; replaces that application's data.
    virtual void SetXData(const XData& data) = 0;
    virtual void Delete() = 0;
    virtual void Erase() = 0;
};

class IEntity : public IAcadObject {
public:
    virtual std::string Layer() = 0;
    virtual void SetLayer(const std::string& name) = 0;  // fails when the layer does not exist
    virtual void Rotate(const Point3& base, double angle) = 0;
    virtual void Update() = 0;
    virtual std::string EntityName() = 0;  // "AcDbLine", "AcDbPolyline", "AcDbText", …
};

class ILine : public IEntity {
public:
    virtual Point3 StartPoint() = 0;
    virtual Point3 EndPoint() = 0;
};

class ILwPolyline : public IEntity {
public:
    virtual std::vector<double> Coordinates() = 0;  // x0, y0, x1, y1, …
    virtual bool Closed() = 0;
    // tan(included angle / 4) of the side from vertex index to the next: 0 for a straight side,
    // positive for an arc turning counter-clockwise. An index past the vertices raises
    // HostError (InvalidCall).
    virtual double Bulge(int index) = 0;
};

class IText : public IEntity {
public:
    virtual std::string TextString() = 0;
    virtual void SetTextString(const std::string& text) = 0;
    virtual double Height() = 0;
    virtual void SetHeight(double height) = 0;
    virtual int Alignment() = 0;
    virtual void SetAlignment(int alignment) = 0;
    virtual double Rotation() = 0;  // radians
    virtual void SetRotation(double radians) = 0;
    virtual Point3 InsertionPoint() = 0;
    virtual void SetInsertionPoint(const Point3& p) = 0;
    virtual Point3 TextAlignmentPoint() = 0;
    virtual void SetTextAlignmentPoint(const Point3& p) = 0;
};

class ICircle : public IEntity {
public:
    virtual Point3 Center() = 0;
    virtual double Radius() = 0;
};

class IBlockReference : public IEntity {
public:
    virtual Point3 InsertionPoint() = 0;
    virtual std::string Name() = 0;
    // Adds the block's entities to the reference's space, transformed; returns them.
    virtual std::vector<std::shared_ptr<IEntity>> Explode() = 0;
    // Explode for a caller that does not read the new entities: a host that has to turn each
    // of them into a proxy first (over COM, a class-name call apiece) may skip that.
    virtual void ExplodeInPlace() { Explode(); }
};

// Model space or a block definition.
class IBlock : public IAcadObject {
public:
    virtual std::string Name() = 0;
    virtual std::shared_ptr<ILine> AddLine(const Point3& start, const Point3& end) = 0;
    virtual std::shared_ptr<ICircle> AddCircle(const Point3& center, double radius) = 0;
    virtual std::shared_ptr<IText> AddText(const std::string& text, const Point3& insertion,
                                           double height) = 0;
};

class IBlocks {
public:
    virtual ~IBlocks() = default;
    virtual int Count() = 0;
    virtual std::shared_ptr<IBlock> Item(int index) = 0;
    // The block of this name in any letter case (model space included), null when absent.
    virtual std::shared_ptr<IBlock> FindItem(const std::string& name) = 0;
    virtual std::shared_ptr<IBlock> Add(const Point3& insertionBase, const std::string& name) = 0;
};

class ILayer {
public:
    virtual ~ILayer() = default;
    virtual std::string Name() = 0;
    // Whether the layer is locked: its entities cannot be changed.
    virtual bool Lock() = 0;
};

class ILayers {
public:
    virtual ~ILayers() = default;
    virtual int Count() = 0;
    virtual std::shared_ptr<ILayer> Item(int index) = 0;
    // The layer of this name in any letter case, null when absent.
    virtual std::shared_ptr<ILayer> FindItem(const std::string& name) = 0;
    virtual std::shared_ptr<ILayer> Add(const std::string& name) = 0;
};

class ISelectionSet {
public:
    virtual ~ISelectionSet() = default;
    virtual std::string Name() = 0;
    virtual int Count() = 0;
    virtual std::shared_ptr<IEntity> Item(int index) = 0;
    virtual void Clear() = 0;
    // Modes window/crossing take two corners; last/all/previous take none.
    virtual void Select(int mode, const std::optional<Point3>& corner1,
                        const std::optional<Point3>& corner2, const SelectionFilter& filter) = 0;
    virtual void SelectAtPoint(const Point3& point, const SelectionFilter& filter) = 0;
    virtual void SelectByPolygon(int mode, const std::vector<Point3>& points,
                                 const SelectionFilter& filter) = 0;
    // The user picks; the picked set becomes the host's previous selection. Escape raises
    // HostError (Cancelled).
    virtual void SelectOnScreen(const SelectionFilter& filter) = 0;
    virtual void Delete() = 0;
};

class ISelectionSets {
public:
    virtual ~ISelectionSets() = default;
    virtual int Count() = 0;
    virtual std::shared_ptr<ISelectionSet> Item(int index) = 0;
    virtual std::shared_ptr<ISelectionSet> Add(const std::string& name) = 0;  // duplicate fails
};

struct PickedEntity {
    std::shared_ptr<IEntity> entity;
    Point3 point;
};

// What an entity pick is for.
enum class PickTarget {
    Any,
    Segment,  // a side: a line or a lightweight polyline
};

class IUtility {
public:
    virtual ~IUtility() = default;
    // A cancelled pick or one that hits nothing raises HostError (Cancelled).
    virtual PickedEntity GetEntity(const std::string& prompt) = 0;
    // GetEntity for a pick of one kind. A host whose user clicks the entity itself takes what
    // was clicked; the engine, which is given a point, prefers that kind among what lies in
    // its pick box.
    virtual PickedEntity GetEntityFor(PickTarget target, const std::string& prompt) {
        static_cast<void>(target);
        return GetEntity(prompt);
    }
    virtual Point3 GetPoint(const std::optional<Point3>& base, const std::string& prompt) = 0;  // Escape → Cancelled
    virtual void Prompt(const std::string& text) = 0;
};

class IDocument {
public:
    virtual ~IDocument() = default;
    virtual std::shared_ptr<IBlock> ModelSpace() = 0;
    virtual std::shared_ptr<IBlocks> Blocks() = 0;
    virtual std::shared_ptr<ILayers> Layers() = 0;
    virtual std::shared_ptr<ISelectionSets> SelectionSets() = 0;
    virtual std::shared_ptr<IUtility> Utility() = 0;
    virtual std::shared_ptr<IAcadObject> ObjectIdToObject(ObjectId id) = 0;
    // Integer variables come as std::int16_t; an unknown name raises HostError (InvalidCall).
    virtual Variable GetVariable(const std::string& name) = 0;
    // Integers must have the type they were read with (int32 for an int16 variable: InvalidCall).
    virtual void SetVariable(const std::string& name, const Variable& value) = 0;
    virtual void Regen(int which) = 0;
    // Runs as if typed at the host's command line; may still run when the call returns.
    virtual void SendCommand(const std::string& text) = 0;
    // What the host does between the two marks is one step of its UNDO. (Never around
    // SendCommand: a host command that runs on past the call would fall outside.)
    virtual void StartUndoMark() = 0;
    virtual void EndUndoMark() = 0;
    virtual std::string Name() = 0;  // the drawing's file name ("Drawing1.dwg" for a new one)
    // Closes the drawing without saving it; its objects fail (Gone) from then on.
    virtual void Close() = 0;
};

// The open drawings.
class IDocuments {
public:
    virtual ~IDocuments() = default;
    virtual int Count() = 0;
    // A new, empty drawing, which becomes the active one.
    virtual std::shared_ptr<IDocument> Add() = 0;
};

class IGcadState {
public:
    virtual ~IGcadState() = default;
    virtual bool IsQuiescent() = 0;
};

class IApplication {
public:
    virtual ~IApplication() = default;
    virtual std::shared_ptr<IDocument> ActiveDocument() = 0;
    virtual WindowHandle HWND() = 0;
    virtual std::shared_ptr<IGcadState> GetGcadState() = 0;
    virtual std::shared_ptr<IDocuments> Documents() = 0;
    virtual std::string Version() = 0;  // the host's own version text
    virtual void Update() = 0;          // redraws the host window
};

// How a command finds the running host: the running-object lookup of a ProgID over COM,
// the open drawing for the embedded engine.
class IHostConnector {
public:
    virtual ~IHostConnector() = default;
    // True when the host runs; HostError when the host is not even installed.
    virtual bool IsRunning() = 0;
    // The running application; HostError when it went away.
    virtual std::shared_ptr<IApplication> GetRunningApplication() = 0;
};

// Interface query on a handle, as QueryInterface would do it: null when the object is not one.
template <class T, class U>
std::shared_ptr<T> As(const std::shared_ptr<U>& object) {
    return std::dynamic_pointer_cast<T>(object);
}

}  // namespace orvik::host
