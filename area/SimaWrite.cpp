/*
 * Turns a SimaFile into SIMA text ending each line with CR LF: a header, the point block from A00
 * to A99 with one A01 line per point, then, only when there are parcels, a parcel block in which
 * each D00 to D99 section lists its vertices as B01 lines carrying each vertex's point number and
 * name. Every text field goes through one check-and-encode step, so the output is CP932 bytes
 * throughout. Any field that cannot be written throws SimaError with an English and a Japanese
 * message.
 */
#include "area/SimaFile.h"

#include <charconv>

#include "base/TextEncoding.h"

namespace orvik {

namespace {

constexpr int kShiftJis = 932;
constexpr int kCoordinateDecimals = 3;

// Fixed format without a precision gives the shortest text that reads back as the same value, and
// the code only pads it and never cuts it. For example, 12.5 becomes "12.500", 7 becomes "7" + "."
// + "000" = "7.000", and 1.23456 stays as it is.
std::string CoordinateText(double value) {
    char buf[64];
    const auto shortest = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    std::string text(buf, shortest.ptr);
    const std::size_t point = text.find('.');
    const std::size_t decimals = point == std::string::npos ? 0 : text.size() - point - 1;
    if (decimals >= kCoordinateDecimals) return text;
    if (point == std::string::npos) text += '.';
    return text + std::string(kCoordinateDecimals - decimals, '0');
}

}  // namespace

std::string WriteSima(const SimaFile& file) {
    base::CodePageConverter shiftJis(kShiftJis);
    // Commas and line breaks are refused because a comma would split the record and a line break
    // would end it.
    auto field = [&](const std::string& text, const char* what) {
        if (text.find_first_of(",\r\n") != std::string::npos) {
            throw SimaError(std::string("the ") + what + " \"" + text + "\" holds a comma or a line break",
                            "「" + text + "」にはカンマか改行があり、SIMA に書けません");
        }
        const std::optional<std::string> bytes = shiftJis.Encode(text);
        if (!bytes)
            throw SimaError(std::string("the ") + what + " \"" + text + "\" has no CP932 (Shift_JIS) code",
                            "「" + text + "」には CP932（シフトJIS）にない文字があり、SIMA に書けません");
        return *bytes;
    };
    std::string out;
    auto line = [&](const std::string& text) { out += text + "\r\n"; };
    // The title and the fixed labels go through field as well, so they are encoded the same way as
    // the data.
    line("G00,01," + field(file.title, "title") + ",");
    line("Z00," + field("座標ﾃﾞｰﾀ", "label") + ",,");
    line("A00,");
    for (const SimaPoint& p : file.points) {
        line("A01," + field(p.number, "point number") + "," + field(p.name, "point name") + "," + CoordinateText(p.x) +
             "," + CoordinateText(p.y) + "," + (p.z ? CoordinateText(*p.z) : "") + ",");
    }
    line("A99,");
    if (!file.parcels.empty()) line("Z00," + field("区画ﾃﾞｰﾀ", "label") + ",");
    for (const SimaParcel& parcel : file.parcels) {
        line("D00," + field(parcel.number, "parcel number") + "," + field(parcel.name, "parcel name") + ",1,");
        auto vertex = [&](std::size_t index) {
            // at throws std::out_of_range for a vertex index that is not a point of the file.
            const SimaPoint& p = file.points.at(index);
            line("B01," + field(p.number, "point number") + "," + field(p.name, "point name") + ",");
        };
        for (std::size_t index : parcel.vertices) vertex(index);
        // A closed parcel repeats its first vertex to close the ring, while an open line ends at
        // its last vertex.
        if (parcel.closed && !parcel.vertices.empty()) vertex(parcel.vertices.front());
        line("D99,");
    }
    return out;
}

}  // namespace orvik
