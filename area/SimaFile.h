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
//   B01,<点番号>,<点名>,                  (the first again: a closed 画地; else an open line)
//   D99,                                  … end
//   Z99,                                  (some writers) end of file
// Files from the field may also end with a DOS end-of-file byte (0x1A) and carry sections this
// tool does not use (路線 F00 … F99 holding B01 records, C00 … C99 and other kinds).
#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <utility>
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
    std::vector<std::size_t> vertices;  // indexes into the file's points, in order, the first not repeated
    bool closed = true;                 // false: a line (a boundary), not an area
};

struct SimaFile {
    std::string title;  // 作業名 (UTF-8)
    std::vector<SimaPoint> points;
    std::vector<SimaParcel> parcels;
    // What reading passed over or found worth telling (a section skipped with its lines, an
    // open 画地), one line each; empty for a file written by WriteSima.
    std::vector<std::string> notes;
};

// A file that cannot be read or written as SIMA; what() names the line ("line 7: …") when a
// record is at fault, Japanese() says the same in Japanese for the windows ("7 行目の …").
class SimaError : public std::runtime_error {
public:
    SimaError(const std::string& english, std::string japanese)
        : std::runtime_error(english), japanese_(std::move(japanese)) {}
    const std::string& Japanese() const { return japanese_; }

private:
    std::string japanese_;
};

// Reads a whole file (CRLF or LF line ends) up to a 0x1A byte, if any. Sections may come in any
// order; a parcel's vertex names its point by number, also one given further down, or, with no
// number, by a 点名 that one point alone has. A section of a kind not used here (X00 … X99 for
// a letter other than A, D, G and Z, or a run of such records) is passed over whole with a note
// naming its lines. A parcel whose last vertex repeats its first is closed (the repeat dropped),
// any other is open, with a note. A point number given twice with the same coordinates is one
// point. Raises SimaError at the first malformed record: a field missing or not a number, a point
// number given twice with other coordinates, a vertex outside D00 … D99 or naming no point (or
// a name several points have), a parcel left without its D99, a closed parcel of fewer than three
// vertices or an open one of fewer than two. Control characters of a line shown are escaped.
SimaFile ReadSima(std::string_view bytes);

// The file's bytes (CP932, CRLF line ends) in the layout above, a closed parcel's first vertex
// repeated at its end, coordinates with at least three decimals. Raises SimaError when a name
// has no CP932 code or holds a comma or a line break.
std::string WriteSima(const SimaFile& file);

}  // namespace orvik
