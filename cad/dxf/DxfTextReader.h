// Reading a DXF text file into a drawing; the front (DxfFile.h) sends binary files here too,
// once turned into text.
#pragma once

#include <filesystem>
#include <string>

#include "cad/Drawing.h"
#include "cad/dxf/DxfAudit.h"

namespace orvik::cad::dxf {

// Reads the whole file's bytes as DXF text; DxfError on what cannot be read or repaired, what
// was repaired noted in `audit`.
Drawing ReadDxfText(std::string bytes, const std::filesystem::path& name, DxfAudit& audit);

}  // namespace orvik::cad::dxf
