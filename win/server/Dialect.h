// How this test host answers where real hosts of the family differ: class names in the
// AutoCAD-compatible spelling ("AcDbLine") or in IJCAD's own ("GcDbLine"), Explode's array
// of VARIANTs or of objects, and the type information it gives. Chosen once at start
// (orvik-host.exe --class-names, --explode, --type-info), so that the client is tested against
// each answer.
#pragma once

#include <string>
#include <string_view>

namespace orvik::win::server {

// The type information a host gives for its objects (IDispatch::GetTypeInfo).
enum class TypeInformation {
    Published,  // each member as the published member table declares it
    Altered,    // as published, but IGcadState.IsQuiescent a method and AddCircle's radius a long
    None,       // none (GetTypeInfoCount 0)
};

struct Dialect {
    bool hostClassNames = false;    // "GcDb…" instead of "AcDb…"
    bool explodeToObjects = false;  // VT_ARRAY|VT_DISPATCH instead of VT_ARRAY|VT_VARIANT
    std::string refusedMember;      // a member this host fails (E_FAIL), for testing reports
    TypeInformation typeInformation = TypeInformation::Published;
};

// The dialect of this process (default: AcDb names, VARIANT arrays).
Dialect& ServedDialect();

// Whether member is the one --refuse names (without letter case).
bool IsRefused(std::string_view member);

// A canonical class name ("AcDb…") as this host spells it.
std::string ServedClassName(std::string_view canonical);

}  // namespace orvik::win::server
