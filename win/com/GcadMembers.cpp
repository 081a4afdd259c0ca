/*
 * Holds the published interfaces and members as constant tables and answers lookups on them by
 * linear scans. kInterfaces gives each interface with its base, forming single-inheritance chains
 * that end at an empty base. kMembers lists each member under the interface that declares it, with
 * its kind, a parameter list drawn from the shared arrays below, and its result. FindGcadMember
 * walks the chain from the named interface toward its root, so a member declared on a base is
 * found through any derived interface. RequiredParams and KindName serve the argument checks and
 * the error messages built on these lookups.
 */
#include "win/com/GcadMembers.h"

#include <algorithm>
#include <array>

#include "base/Text.h"

namespace orvik::win {

namespace {

using enum Param;
using K = MemberKind;
using R = Result;

// The parameter lists are shared by every member with the same signature, and the spans in
// kMembers point into these static arrays. kNone needs its element type and size written out
// because an empty brace list gives class template argument deduction nothing to deduce.
constexpr std::array<Param, 0> kNone{};
constexpr std::array kBstr{Bstr};
constexpr std::array kLong{Long};
constexpr std::array kLongPtr{LongPtr};
constexpr std::array kDouble{Double};
constexpr std::array kVariant{Variant};
constexpr std::array kOptVariant{OptVariant};
constexpr std::array kBstrVariant{Bstr, Variant};
constexpr std::array kVariantBstr{Variant, Bstr};
constexpr std::array kVariantVariant{Variant, Variant};
constexpr std::array kVariantDouble{Variant, Double};
constexpr std::array kBstrVariantDouble{Bstr, Variant, Double};
// Out parameters are not optional: a call must pass them as by-reference VARIANTs (VT_BYREF |
// VT_VARIANT, or VT_BYREF | VT_DISPATCH for OutObject) for the argument check to accept them.
constexpr std::array kGetXData{Bstr, OutVariant, OutVariant};
constexpr std::array kClose{OptVariant, OptVariant};
// Optional parameters must come last, because RequiredParams counts only those before the first
// OptVariant. For example, kSelect has one required parameter, so a call may pass 1 to 5
// arguments.
constexpr std::array kSelect{Long, OptVariant, OptVariant, OptVariant, OptVariant};
constexpr std::array kSelectAtPoint{Variant, OptVariant, OptVariant};
constexpr std::array kSelectByPolygon{Long, Variant, OptVariant, OptVariant};
constexpr std::array kSelectOnScreen{OptVariant, OptVariant};
// Only OptVariant ends the required run, so OutObject and OutVariant count as required here and
// GetEntity needs 2 of its 3 arguments.
constexpr std::array kGetEntity{OutObject, OutVariant, OptVariant};
constexpr std::array kGetPoint{OptVariant, OptVariant};

// Each base named here must itself be an entry or empty, or FindGcadMember's walk stops there and
// misses that base's members. A cycle of bases would make the walk loop forever. For example,
// IGcadModelSpace reaches IGcadBlock, then IGcadObject, then stops at its empty base.
constexpr GcadInterface kInterfaces[] = {
    {"IGcadApplication", ""},
    {"IGcadState", ""},
    {"IGcadDocuments", ""},
    {"IGcadDatabase", ""},
    {"IGcadDocument", "IGcadDatabase"},
    {"IGcadObject", ""},
    {"IGcadEntity", "IGcadObject"},
    {"IGcadLine", "IGcadEntity"},
    {"IGcadLWPolyline", "IGcadEntity"},
    {"IGcadText", "IGcadEntity"},
    {"IGcadCircle", "IGcadEntity"},
    {"IGcadBlockReference", "IGcadEntity"},
    {"IGcadBlock", "IGcadObject"},
    {"IGcadModelSpace", "IGcadBlock"},
    {"IGcadBlocks", "IGcadObject"},
    {"IGcadLayers", "IGcadObject"},
    {"IGcadLayer", "IGcadObject"},
    {"IGcadSelectionSets", ""},
    {"IGcadSelectionSet", ""},
    {"IGcadUtility", ""},
};

// A get and a put of the same property are separate rows, as with Layer or TextString. Lookup
// ignores letter case and takes the first match, so a second row differing only in case would
// never be found. Because the walk tries the derived interface first, a row on a derived interface
// would hide a same-name, same-kind row on its base.
constexpr GcadMember kMembers[] = {
    {"IGcadApplication", "ActiveDocument", K::Get, kNone, R::Object},
    {"IGcadApplication", "Documents", K::Get, kNone, R::Object},
    {"IGcadApplication", "HWND", K::Get, kNone, R::LongPtr},
    {"IGcadApplication", "Version", K::Get, kNone, R::Bstr},
    {"IGcadApplication", "Update", K::Method, kNone, R::None},
    {"IGcadApplication", "GetGcadState", K::Method, kNone, R::Object},

    {"IGcadState", "IsQuiescent", K::Get, kNone, R::Bool},

    {"IGcadDocuments", "Count", K::Get, kNone, R::Long},
    {"IGcadDocuments", "Add", K::Method, kOptVariant, R::Object},

    {"IGcadDatabase", "ModelSpace", K::Get, kNone, R::Object},
    {"IGcadDatabase", "Blocks", K::Get, kNone, R::Object},
    {"IGcadDatabase", "Layers", K::Get, kNone, R::Object},
    {"IGcadDatabase", "ObjectIdToObject", K::Method, kLongPtr, R::Object},
    {"IGcadDatabase", "ObjectIdToObject32", K::Method, kLong, R::Object},

    {"IGcadDocument", "Name", K::Get, kNone, R::Bstr},
    {"IGcadDocument", "SelectionSets", K::Get, kNone, R::Object},
    {"IGcadDocument", "Utility", K::Get, kNone, R::Object},
    {"IGcadDocument", "GetVariable", K::Method, kBstr, R::Variant},
    {"IGcadDocument", "SetVariable", K::Method, kBstrVariant, R::None},
    {"IGcadDocument", "Regen", K::Method, kLong, R::None},
    {"IGcadDocument", "SendCommand", K::Method, kBstr, R::None},
    {"IGcadDocument", "StartUndoMark", K::Method, kNone, R::None},
    {"IGcadDocument", "EndUndoMark", K::Method, kNone, R::None},
    {"IGcadDocument", "Close", K::Method, kClose, R::None},

    {"IGcadObject", "ObjectID", K::Get, kNone, R::LongPtr},
    {"IGcadObject", "ObjectID32", K::Get, kNone, R::Long},
    {"IGcadObject", "ObjectName", K::Get, kNone, R::Bstr},
    {"IGcadObject", "GetXData", K::Method, kGetXData, R::None},
    {"IGcadObject", "SetXData", K::Method, kVariantVariant, R::None},
    {"IGcadObject", "Delete", K::Method, kNone, R::None},
    {"IGcadObject", "Erase", K::Method, kNone, R::None},

    {"IGcadEntity", "EntityName", K::Get, kNone, R::Bstr},
    {"IGcadEntity", "Layer", K::Get, kNone, R::Bstr},
    {"IGcadEntity", "Layer", K::Put, kBstr, R::None},
    {"IGcadEntity", "Rotate", K::Method, kVariantDouble, R::None},
    {"IGcadEntity", "Update", K::Method, kNone, R::None},

    {"IGcadLine", "StartPoint", K::Get, kNone, R::Variant},
    {"IGcadLine", "EndPoint", K::Get, kNone, R::Variant},

    {"IGcadLWPolyline", "Coordinates", K::Get, kNone, R::Variant},
    {"IGcadLWPolyline", "Closed", K::Get, kNone, R::Bool},
    {"IGcadLWPolyline", "GetBulge", K::Method, kLong, R::Double},

    {"IGcadText", "TextString", K::Get, kNone, R::Bstr},
    {"IGcadText", "TextString", K::Put, kBstr, R::None},
    {"IGcadText", "Height", K::Get, kNone, R::Double},
    {"IGcadText", "Height", K::Put, kDouble, R::None},
    {"IGcadText", "Alignment", K::Get, kNone, R::Long},
    {"IGcadText", "Alignment", K::Put, kLong, R::None},
    {"IGcadText", "Rotation", K::Get, kNone, R::Double},
    {"IGcadText", "Rotation", K::Put, kDouble, R::None},
    {"IGcadText", "InsertionPoint", K::Get, kNone, R::Variant},
    {"IGcadText", "InsertionPoint", K::Put, kVariant, R::None},
    {"IGcadText", "TextAlignmentPoint", K::Get, kNone, R::Variant},
    {"IGcadText", "TextAlignmentPoint", K::Put, kVariant, R::None},

    {"IGcadCircle", "Center", K::Get, kNone, R::Variant},
    {"IGcadCircle", "Radius", K::Get, kNone, R::Double},

    {"IGcadBlockReference", "InsertionPoint", K::Get, kNone, R::Variant},
    {"IGcadBlockReference", "Name", K::Get, kNone, R::Bstr},
    // Declared as a plain VARIANT: an array of VARIANTs or of objects, as the host chooses.
    {"IGcadBlockReference", "Explode", K::Method, kNone, R::Variant},

    {"IGcadBlock", "Name", K::Get, kNone, R::Bstr},
    {"IGcadBlock", "AddLine", K::Method, kVariantVariant, R::Object},
    {"IGcadBlock", "AddCircle", K::Method, kVariantDouble, R::Object},
    {"IGcadBlock", "AddText", K::Method, kBstrVariantDouble, R::Object},

    {"IGcadBlocks", "Count", K::Get, kNone, R::Long},
    {"IGcadBlocks", "Item", K::Method, kVariant, R::Object},
    {"IGcadBlocks", "Add", K::Method, kVariantBstr, R::Object},

    {"IGcadLayers", "Count", K::Get, kNone, R::Long},
    {"IGcadLayers", "Item", K::Method, kVariant, R::Object},
    {"IGcadLayers", "Add", K::Method, kBstr, R::Object},

    {"IGcadLayer", "Name", K::Get, kNone, R::Bstr},
    {"IGcadLayer", "Lock", K::Get, kNone, R::Bool},

    {"IGcadSelectionSets", "Count", K::Get, kNone, R::Long},
    {"IGcadSelectionSets", "Item", K::Method, kVariant, R::Object},
    {"IGcadSelectionSets", "Add", K::Method, kBstr, R::Object},

    {"IGcadSelectionSet", "Name", K::Get, kNone, R::Bstr},
    {"IGcadSelectionSet", "Count", K::Get, kNone, R::Long},
    {"IGcadSelectionSet", "Item", K::Method, kVariant, R::Object},
    {"IGcadSelectionSet", "Clear", K::Method, kNone, R::None},
    {"IGcadSelectionSet", "Select", K::Method, kSelect, R::None},
    {"IGcadSelectionSet", "SelectAtPoint", K::Method, kSelectAtPoint, R::None},
    {"IGcadSelectionSet", "SelectByPolygon", K::Method, kSelectByPolygon, R::None},
    {"IGcadSelectionSet", "SelectOnScreen", K::Method, kSelectOnScreen, R::None},
    {"IGcadSelectionSet", "Delete", K::Method, kNone, R::None},

    {"IGcadUtility", "GetEntity", K::Method, kGetEntity, R::None},
    {"IGcadUtility", "GetPoint", K::Method, kGetPoint, R::Variant},
    {"IGcadUtility", "Prompt", K::Method, kBstr, R::None},
};

// Scans by exact, case-sensitive name. It returns null for an unknown name and for the empty base,
// since no entry has an empty name.
const GcadInterface* FindInterface(std::string_view name) {
    for (const GcadInterface& i : kInterfaces)
        if (i.name == name) return &i;
    return nullptr;
}

}  // namespace

// The spans view the static tables directly, so they stay valid for the whole run.
std::span<const GcadMember> GcadMembers() { return kMembers; }
std::span<const GcadInterface> GcadInterfaces() { return kInterfaces; }

bool IsGcadInterface(std::string_view interfaceName) { return FindInterface(interfaceName) != nullptr; }

// Example: ("IGcadLine", "layer", Get) finds no row on IGcadLine, moves to IGcadEntity and matches
// its Layer get regardless of case. An interface not in kInterfaces gives null at once. Each step
// rescans all of kMembers, so cost grows with chain depth times table size.
const GcadMember* FindGcadMember(std::string_view interfaceName, std::string_view name, MemberKind kind) {
    for (const GcadInterface* i = FindInterface(interfaceName); i; i = FindInterface(i->base)) {
        for (const GcadMember& m : kMembers)
            if (m.interfaceName == i->name && m.kind == kind && base::EqualsIgnoreCase(m.name, name)) return &m;
        // Stops at a root interface; FindInterface("") would return null and end the loop anyway.
        if (i->base.empty()) break;
    }
    return nullptr;
}

// With no optional parameter, find returns end and the count is the full size. Examples:
// kSelectByPolygon gives 2, kClose gives 0, kNone gives 0.
std::size_t RequiredParams(const GcadMember& member) {
    const auto optional = std::ranges::find(member.params, Param::OptVariant);
    return static_cast<std::size_t>(optional - member.params.begin());
}

std::string_view KindName(MemberKind kind) {
    switch (kind) {
        case MemberKind::Method: return "method";
        case MemberKind::Get: return "property get";
        case MemberKind::Put: return "property put";
    }
    // Reached only for a value outside the three enumerators, which the switch does not cover.
    return "member";
}

}  // namespace orvik::win
