// SIMA coordinate files (.sim, the survey-instrument makers' common format): CP932 text, one
// record a line, fields separated by commas, no coordinate system named:
//   G00,01,<作業名>,                      header
//   Z00,座標ﾃﾞｰﾀ,,                         section label (half-width kana)
//   A00,                                  points …
//   A01,<点番号>,<点名>,<X>,<Y>,<Z>,      X north, Y east, Z height, metres
//   A99,                                  … end
//   Z00,区画ﾃﾞｰﾀ,
//   D00,<画地番号>,<画地名>,1,            a parcel …
//   B01,<点番号>,<点名>,                  … one vertex a line, in order
//   D99,                                  … end
//   Z99,                                  (some writers) end of file
#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace orvik {

struct SimaPoint {
    std::string number;  // 点番号, the key parcels name it by
    std::string name;    // 点名 (UTF-8)
    double x = 0;        // north, m
    double y = 0;        // east, m
    std::optional<double> z;
};

struct SimaParcel {
    std::string number;                // 画地番号
    std::string name;                  // 画地名 (UTF-8)
    std::vector<std::size_t> vertices;  // indexes into the file's points, in order, not closed
};

struct SimaFile {
    std::string title;  // 作業名 (UTF-8)
    std::vector<SimaPoint> points;
    std::vector<SimaParcel> parcels;
};

// A file that cannot be read or written as SIMA; what() names the line ("line 7: …") when a
// record is at fault.
class SimaError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads a whole file (CRLF or LF line ends). Sections may come in any order; a parcel's vertex
// names its point by number, also one given further down. Records of other kinds are passed
// over. Raises SimaError at the first malformed record: a field missing or not a number, a point
// number given twice, a vertex outside D00 … D99 or naming no point, a parcel left open or with
// fewer than three vertices (a last vertex repeating the first is dropped).
SimaFile ReadSima(std::string_view bytes);

// The file's bytes (CP932, CRLF line ends) in the layout above, coordinates with at least three
// decimals. Raises SimaError when a name has no CP932 code or holds a comma or a line break.
std::string WriteSima(const SimaFile& file);

}  // namespace orvik
