/*
 * Encodes a QImage::Format_Mono image as a single-page CCITT Group 4 TIFF held entirely in memory.
 * libtiff is opened through client callbacks that read, write and seek a MemoryFile, so the
 * finished bytes sit in its QByteArray once the TIFF handle has closed. The error handler records
 * libtiff's first message in the same MemoryFile, and Check turns any refused step into a
 * SheetError that carries that message. The tags are set first, then the rows are written, then
 * the directory.
 */
#include "app/sheet/Group4Tiff.h"

#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/sheet/SheetContent.h"

namespace orvik::app::sheet {

namespace {

// The file libtiff writes: bytes in memory and the position it is at.
struct MemoryFile {
    // Grows as libtiff writes; the position can move past the end after a seek, and the next write
    // then extends the buffer up to it.
    QByteArray bytes;
    qint64 position = 0;
    std::string error;  // libtiff's first error message
};

MemoryFile& FileOf(thandle_t handle) { return *static_cast<MemoryFile*>(handle); }

tmsize_t ReadProc(thandle_t handle, void* data, tmsize_t size) {
    MemoryFile& f = FileOf(handle);
    // Reads at most `size` bytes, fewer near the end. Clamping at 0 makes a position past the end
    // read nothing rather than a negative count: with 10 bytes, position 8 and size 4, n is 2.
    const qint64 n = std::clamp<qint64>(f.bytes.size() - f.position, 0, size);
    std::memcpy(data, f.bytes.constData() + f.position, static_cast<std::size_t>(n));
    f.position += n;
    return n;
}

tmsize_t WriteProc(thandle_t handle, void* data, tmsize_t size) {
    MemoryFile& f = FileOf(handle);
    // A write past the end grows the buffer to exactly position + size, so a write after seeking
    // beyond the end also extends it.
    if (f.position + size > f.bytes.size()) f.bytes.resize(f.position + size);
    std::memcpy(f.bytes.data() + f.position, data, static_cast<std::size_t>(size));
    f.position += size;
    return size;
}

toff_t SeekProc(thandle_t handle, toff_t offset, int whence) {
    MemoryFile& f = FileOf(handle);
    const auto delta = static_cast<qint64>(offset);
    // SEEK_SET, like any other whence, counts from 0, and a result below 0 is clamped to 0.
    const qint64 from = whence == SEEK_CUR ? f.position : whence == SEEK_END ? f.bytes.size() : 0;
    f.position = std::max<qint64>(0, from + delta);
    return static_cast<toff_t>(f.position);
}

// Closing frees nothing: the bytes must outlive the TIFF handle, because Group4Tiff returns them
// after the handle is closed.
int CloseProc(thandle_t) { return 0; }

toff_t SizeProc(thandle_t handle) { return static_cast<toff_t>(FileOf(handle).bytes.size()); }

// Returning 0 refuses memory mapping, so libtiff goes through ReadProc instead.
int MapProc(thandle_t, void**, toff_t*) { return 0; }

void UnmapProc(thandle_t, void*, toff_t) {}

// Only the first error is kept and later ones are dropped; vsnprintf cuts the message at 511
// characters.
int KeepError(TIFF*, void* user, const char* module, const char* format, va_list arguments) {
    MemoryFile& f = *static_cast<MemoryFile*>(user);
    if (f.error.empty()) {
        char text[512];
        std::vsnprintf(text, sizeof text, format, arguments);
        f.error = std::string(module ? module : "libtiff") + ": " + text;
    }
    return 1;  // handled: nothing on standard error
}

int IgnoreWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

struct OptionsFree {
    void operator()(TIFFOpenOptions* options) const { TIFFOpenOptionsFree(options); }
};
struct TiffClose {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};

// The step's name says where the work stopped; the message part is empty when libtiff reported
// nothing.
void Check(bool done, const MemoryFile& file, const std::string& step) {
    if (!done) throw SheetError("cannot make the TIFF image (" + step + "): " + file.error);
}

}  // namespace

QByteArray Group4Tiff(const QImage& mono, int dotsPerInch) {
    MemoryFile file;
    // The options and `file`, which their handlers point at, are declared before the TIFF, so they
    // are destroyed after it closes.
    const std::unique_ptr<TIFFOpenOptions, OptionsFree> options(TIFFOpenOptionsAlloc());
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), KeepError, &file);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), IgnoreWarning, nullptr);
    {
        // Mode "wm" writes a new file with memory mapping off. The inner scope closes the TIFF,
        // flushing through WriteProc, before file.bytes is returned.
        const std::unique_ptr<TIFF, TiffClose> tiff(TIFFClientOpenExt("sheet", "wm", &file, ReadProc, WriteProc,
                                                                      SeekProc, CloseProc, SizeProc, MapProc,
                                                                      UnmapProc, options.get()));
        Check(tiff != nullptr, file, "open");
        TIFF* t = tiff.get();
        const auto width = static_cast<std::uint32_t>(mono.width());
        const auto height = static_cast<std::uint32_t>(mono.height());
        // The && chain stops at the first refused tag. A single strip holds every row, and
        // MinIsWhite makes bit 0 white, matching colour 0 of the image.
        const bool tagged = TIFFSetField(t, TIFFTAG_IMAGEWIDTH, width) && TIFFSetField(t, TIFFTAG_IMAGELENGTH, height) &&
                            TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 1) && TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1) &&
                            TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4) &&
                            TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE) &&
                            TIFFSetField(t, TIFFTAG_FILLORDER, FILLORDER_MSB2LSB) &&
                            TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) &&
                            TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, height) &&
                            TIFFSetField(t, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH) &&
                            TIFFSetField(t, TIFFTAG_XRESOLUTION, static_cast<double>(dotsPerInch)) &&
                            TIFFSetField(t, TIFFTAG_YRESOLUTION, static_cast<double>(dotsPerInch));
        Check(tagged, file, "tags");
        // Format_Mono keeps its pixels most significant bit first, as FillOrder 1 does. Each row
        // is copied: libtiff may work in the buffer it is given.
        std::vector<uchar> line(static_cast<std::size_t>(TIFFScanlineSize(t)));
        // TIFFScanlineSize is (width + 7) / 8 bytes at one bit per pixel: 585 for a 4677-pixel
        // row, while the QImage row is padded to 588 bytes, so copying line.size() drops the
        // padding.
        for (std::uint32_t row = 0; row < height; ++row) {
            const uchar* pixels = mono.constScanLine(static_cast<int>(row));
            std::copy(pixels, pixels + line.size(), line.begin());
            Check(TIFFWriteScanline(t, line.data(), row, 0) == 1, file, "row " + std::to_string(row));
        }
        // The directory ends the page; it must be written before the TIFF closes at the end of
        // this scope.
        Check(TIFFWriteDirectory(t) == 1, file, "directory");
    }
    return file.bytes;
}

}  // namespace orvik::app::sheet
