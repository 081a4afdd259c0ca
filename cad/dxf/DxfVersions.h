// The DXF versions read and written ($ACADVER values).
#pragma once

#include <string>

namespace orvik::cad::dxf {

inline bool IsKnownVersion(const std::string& v)
{
    return v == "AC1009" || v == "AC1012" || v == "AC1014" || v == "AC1015" || v == "AC1018" || v == "AC1021" ||
           v == "AC1024" || v == "AC1027" || v == "AC1032";
}

// R2007 (AC1021) and later store text as UTF-8.
inline bool IsUtf8Version(const std::string& v) { return v >= "AC1021"; }

inline bool IsR12(const std::string& v) { return v == "AC1009"; }

}  // namespace orvik::cad::dxf
