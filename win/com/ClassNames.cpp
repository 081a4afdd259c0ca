/*
 * Maps the class names that come over COM to one canonical form and to the late-bound interface
 * names their objects answer. CanonicalClassName swaps a leading "GcDb" for "AcDb". InterfaceOf
 * and IsEntityClass then work on that canonical form, and InterfaceOf falls back on IsEntityClass
 * for names that are not in its table.
 */
#include "win/com/ClassNames.h"

#include <array>
#include <utility>

namespace orvik::win {

namespace {

constexpr std::string_view kHostPrefix = "GcDb";
constexpr std::string_view kCanonicalPrefix = "AcDb";

constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kInterfaces{{
    {"AcDbLine", "IGcadLine"},
    {"AcDbPolyline", "IGcadLWPolyline"},
    {"AcDbText", "IGcadText"},
    {"AcDbCircle", "IGcadCircle"},
    {"AcDbBlockReference", "IGcadBlockReference"},
    {"AcDbBlockTableRecord", "IGcadBlock"},
    {"AcDbLayerTableRecord", "IGcadLayer"},
    {"AcDbObject", "IGcadObject"},
}};

}  // namespace

std::string CanonicalClassName(std::string_view reported) {
    if (reported.starts_with(kHostPrefix)) {
        // "GcDbCircle": the prefix has four characters, so the substring is "Circle" and the
        // result is "AcDbCircle".
        return std::string(kCanonicalPrefix).append(reported.substr(kHostPrefix.size()));
    }
    return std::string(reported);
}

std::string_view InterfaceOf(std::string_view name) {
    if (name.starts_with("IGcad")) return name;
    for (const auto& [className, interfaceName] : kInterfaces)
        if (className == name) return interfaceName;
    // "AcDbArc" is not in the table and is an entity, so it maps to "IGcadEntity".
    // "AcDbDimStyleTable" ends with "Table", so it maps to "IGcadObject".
    return IsEntityClass(name) ? "IGcadEntity" : "IGcadObject";
}

bool IsEntityClass(std::string_view name) {
    return !name.ends_with("TableRecord") && !name.ends_with("Table") && name != "AcDbDictionary" &&
           name != "AcDbXrecord" && name != "AcDbGroup" && name != "AcDbLayout" && name != "AcDbObject";
}

}  // namespace orvik::win
