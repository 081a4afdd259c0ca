// Header variables: a $NAME group of the HEADER section ↔ a typed system variable.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cad/Drawing.h"

namespace orvik::cad::dxf {

// The value of one header group (group[0] is "9 $NAME"): a point when its first value is a
// 10 group, otherwise its first value typed by its group code.
host::Variable HeaderValue(const Tags& group);

// Whether a variable may be given many times, each time a value of its own: the drawing's custom
// properties ($CUSTOMPROPERTYTAG / $CUSTOMPROPERTY pairs, R2004 and later). Such groups are kept
// as read, every one, and are no system variable.
bool IsRepeatableVariable(std::string_view name);

// The groups of a header variable with `value`, shaped like `original` (same codes) when
// given, otherwise with the variable's standard group code. Nothing when the name is not a
// DXF header variable this writer knows (session variables such as SNAPMODE or VIEWSIZE).
std::optional<Tags> HeaderGroup(const std::string& name, const host::Variable& value, const Tags* original, bool r12);

}  // namespace orvik::cad::dxf
