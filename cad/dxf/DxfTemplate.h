#pragma once

#include <string_view>

namespace orvik::cad::dxf {

// The DXF text of a new, empty R2018 drawing (tables, layouts, objects); all handles below 100.
// The text is cad/dxf/NewDrawing.dxf, compiled in at build time (NewDrawing.cmake).
std::string_view NewDrawingTemplate();

}  // namespace orvik::cad::dxf
