// Class names as the host reports them (ObjectName) and as the commands compare them.
//
// IJCAD may answer either the AutoCAD-compatible names ("AcDbLine") or its own runtime class
// names ("GcDbLine"); no public document settles which. Every name that crosses the COM
// boundary is made canonical here, once, so that the commands see "AcDb…" from either host.
#pragma once

#include <string>
#include <string_view>

namespace orvik::win {

// "GcDbLine" → "AcDbLine"; any other name as it is.
std::string CanonicalClassName(std::string_view reported);

// The interface of GcadVbaLib that a canonical class name's objects answer: "IGcadLine",
// "IGcadLWPolyline", …, "IGcadEntity" for any other entity, "IGcadObject" for a non-graphical
// object. A name that already names an interface ("IGcad…") is its own.
std::string_view InterfaceOf(std::string_view canonicalOrInterface);

// Whether objects of this canonical class name are entities (not table records, dictionaries…).
bool IsEntityClass(std::string_view canonical);

}  // namespace orvik::win
