/*
 * Renders a SheetContent as PDF or TIFF bytes and writes them to a file. Both formats scale a
 * painter to millimetres and call PaintSheet: the PDF on a QPdfWriter over a memory buffer, and
 * the TIFF onto an 8-bit grey image that Bilevel thresholds into a one-bit image for Group4Tiff.
 * SaveSheet picks the format from the extension, makes all the bytes in memory, and only then
 * hands them to WriteFileAtomically.
 */
#include "app/sheet/SheetFile.h"

#include <QBuffer>
#include <QImage>
#include <QPdfWriter>
#include <cmath>

#include "app/sheet/Group4Tiff.h"
#include "base/AtomicFile.h"
#include "base/Paths.h"
#include "base/Text.h"

namespace orvik::app::sheet {

namespace {

constexpr int kPdfDpi = 1200;  // the PDF's coordinate grid; lines stay vectors at any zoom
constexpr double kMmPerInch = 25.4;

// The comparison ignores letter case, so "PLAN.PDF" counts as a PDF.
bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && base::EqualsIgnoreCase(text.substr(text.size() - suffix.size()), suffix);
}

// Black where the grey is darker than mid-grey. Done here, row by row, because Qt's own
// conversion to a bilevel image goes through a 32-bit copy of the whole page (124 MB for A3).
QImage Bilevel(const QImage& grey) {
    QImage mono(grey.size(), QImage::Format_Mono);
    mono.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    // Every pixel starts as colour 0, white, so the loop only needs to set the dark ones.
    mono.fill(0);
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* in = grey.constScanLine(y);
        uchar* out = mono.scanLine(y);
        for (int x = 0; x < grey.width(); ++x) {
            // Pixel x is in byte x / 8, most significant bit first: x = 10 sets 0x20 in byte 1. A
            // grey of exactly 128 stays white.
            if (in[x] < 128) out[x >> 3] |= static_cast<uchar>(0x80 >> (x & 7));
        }
    }
    return mono;
}

}  // namespace

std::optional<SheetFormat> SheetFormatOf(std::string_view path) {
    if (EndsWith(path, ".pdf")) return SheetFormat::Pdf;
    if (EndsWith(path, ".tif") || EndsWith(path, ".tiff")) return SheetFormat::Tiff;
    return std::nullopt;
}

QByteArray SheetPdf(const SheetContent& sheet) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer and the painter live in a scope, so the painter ends and the writer finishes
        // the PDF into `bytes` before they are returned.
        QPdfWriter pdf(&buffer);
        pdf.setCreator(QStringLiteral("Orvik"));
        pdf.setTitle(QStringLiteral("地積測量図"));
        pdf.setResolution(kPdfDpi);
        pdf.setPageLayout(sheet.layout.page);
        QPainter painter(&pdf);
        // 1200 / 25.4 is about 47.24 dots to the millimetre; scaling by it lets PaintSheet draw in
        // millimetres.
        const double dotsPerMm = kPdfDpi / kMmPerInch;
        painter.scale(dotsPerMm, dotsPerMm);
        PaintSheet(painter, sheet, dotsPerMm);
    }
    return bytes;
}

QByteArray SheetTiff(const SheetContent& sheet) {
    const double dotsPerMm = kTiffDpi / kMmPerInch;
    // A4 portrait, 210 x 297 mm at 400 dpi, gives 3307 x 4677 pixels.
    const QSize size(static_cast<int>(std::lround(sheet.layout.paper.width() * dotsPerMm)),
                     static_cast<int>(std::lround(sheet.layout.paper.height() * dotsPerMm)));
    // Painting in grey lets antialiasing work; Bilevel thresholds the result afterwards.
    QImage grey(size, QImage::Format_Grayscale8);
    // PaintSheet paints no background, so the page is made white first.
    grey.fill(Qt::white);
    {
        QPainter painter(&grey);
        painter.scale(dotsPerMm, dotsPerMm);
        PaintSheet(painter, sheet, dotsPerMm);
    }
    return Group4Tiff(Bilevel(grey), kTiffDpi);
}

void SaveSheet(const SheetContent& sheet, const std::string& path) {
    const auto format = SheetFormatOf(path);
    if (!format) throw SheetError("the sheet " + path + " needs the extension .pdf, .tif or .tiff");
    // The bytes are complete before anything is written, so a failure while rendering leaves the
    // existing file as it was.
    const QByteArray bytes = *format == SheetFormat::Pdf ? SheetPdf(sheet) : SheetTiff(sheet);
    try {
        base::WriteFileAtomically(base::PathFromUtf8(path), std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    } catch (const std::exception& e) {
        // Any failure of the write comes back as a SheetError that names the path.
        throw SheetError("cannot write the sheet " + path + ": " + e.what());
    }
}

}  // namespace orvik::app::sheet
