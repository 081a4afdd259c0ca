// Loading and saving drawings as DXF, text (ASCII) or binary, R12 (AC1009) to R2018 (AC1032).
//
// Everything the drawing model does not type (other sections, tables, objects, header
// variables, entity groups, other applications' extended data) is kept in the drawing and
// written back unchanged, in its place.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "cad/Drawing.h"
#include "cad/dxf/DxfAudit.h"
#include "cad/dxf/DxfError.h"

namespace orvik::cad::dxf {

// Reads a file; DxfError (file, line, reason) on anything that is not a sound DXF drawing and
// cannot be repaired. What was repaired or assumed is added to `audit` when given.
Drawing LoadDxf(const std::filesystem::path& file, DxfAudit* audit = nullptr);
// Reads DXF bytes; `name` is used in error messages.
Drawing ReadDxf(std::string_view bytes, const std::filesystem::path& name, DxfAudit* audit = nullptr);

// Writes atomically: a temporary file in the same folder, then a rename. On failure the old
// file is untouched and DxfError is thrown. A drawing not read from a file is written as R2018.
void SaveDxf(const Drawing& drawing, const std::filesystem::path& file);
// The bytes SaveDxf would write.
std::string WriteDxf(const Drawing& drawing);

}  // namespace orvik::cad::dxf
