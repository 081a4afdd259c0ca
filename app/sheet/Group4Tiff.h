// A bilevel page as the registry's electronic filing takes it: one TIFF page compressed with
// CCITT Group 4, its resolution in dots per inch, written with libtiff into memory.
#pragma once

#include <QByteArray>
#include <QImage>

namespace orvik::app::sheet {

// The page of a QImage::Format_Mono image whose colour 0 is white and 1 black (stored as
// 0 = white, MinIsWhite, as Group 4 pages are), at dotsPerInch both ways. Throws SheetError
// with libtiff's message when it refuses a step.
QByteArray Group4Tiff(const QImage& mono, int dotsPerInch);

}  // namespace orvik::app::sheet
