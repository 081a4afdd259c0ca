// Drawing sheet files: a vector PDF page and a 400 dpi bilevel Group 4 TIFF, each written in one
// step.
#pragma once

#include <QByteArray>
#include <optional>
#include <string>
#include <string_view>

#include "app/sheet/SheetContent.h"

namespace orvik::app::sheet {

inline constexpr int kTiffDpi = 400;  // what the registry's electronic filing takes

enum class SheetFormat { Pdf, Tiff };

// By the file name's extension: .pdf, .tif or .tiff in any letter case; nothing otherwise.
std::optional<SheetFormat> SheetFormatOf(std::string_view path);

// One page of the sheet's paper size; lines and texts stay vectors, the font is embedded.
QByteArray SheetPdf(const SheetContent& sheet);

// One bilevel page at kTiffDpi, CCITT Group 4, its resolution recorded in the file. Throws
// SheetError when libtiff refuses it.
QByteArray SheetTiff(const SheetContent& sheet);

// Writes the sheet in the format its extension names, replacing the file in one step.
// Throws SheetError naming the file.
void SaveSheet(const SheetContent& sheet, const std::string& path);

}  // namespace orvik::app::sheet
