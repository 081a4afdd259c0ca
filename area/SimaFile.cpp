/*
 * Reads and writes SIMA coordinate text. Records cuts the bytes into lines, decodes each line from
 * CP932 and splits it into trimmed fields, rejecting a line whose first field is not a record
 * code. ReadSima walks the records once, collecting points by number and gathering each D00 … D99
 * block's B01 records. Only afterwards does it resolve the vertices to point indexes, so a vertex
 * may name a point given later in the file. WriteSima emits the header, the points and the parcels
 * in a fixed order, encoding every text field back to CP932.
 */
#include "area/SimaFile.h"

#include <cctype>
#include <charconv>
#include <map>

#include "base/NumberText.h"
#include "base/Text.h"
#include "base/TextEncoding.h"

namespace orvik {

namespace {

constexpr int kShiftJis = 932;
// The fewest decimals CoordinateText writes; longer values keep all their digits.
constexpr int kCoordinateDecimals = 3;

// One record: its fields trimmed of blanks, the code first.
struct Record {
    std::size_t line = 0;  // 1-based
    std::vector<std::string> fields;

    // fields always holds at least the code, since SplitFields returns one field even for a line
    // without commas.
    [[noreturn]] void Fail(const std::string& why) const {
        throw SimaError("line " + std::to_string(line) + ": " + fields.front() + " " + why);
    }
    // The field at index, empty when the record is shorter.
    std::string Field(std::size_t index) const { return index < fields.size() ? fields[index] : std::string(); }
    // A field that is empty after trimming counts as absent: "A01,,P,…" fails with "has no point
    // number".
    std::string Required(std::size_t index, const char* what) const {
        std::string value = Field(index);
        if (value.empty()) Fail(std::string("has no ") + what);
        return value;
    }
    double Number(std::size_t index, const char* what) const {
        const std::optional<double> value = base::ParseReal(Required(index, what));
        if (!value) Fail(std::string("has a ") + what + " that is not a number: \"" + Field(index) + "\"");
        return *value;
    }
};

std::vector<std::string> SplitFields(std::string_view text) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        // When comma is npos, substr clamps the length and takes the rest of the line.
        fields.emplace_back(base::TrimBlanks(text.substr(start, comma - start)));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    // The comma that ends a record leaves no field of its own.
    if (fields.size() > 1 && fields.back().empty()) fields.pop_back();
    return fields;
}

// A record code: a capital letter and two digits.
bool IsCode(const std::string& field) {
    // isdigit gets the byte as unsigned char, since negative values are undefined for it; "A01"
    // passes, while "a01" and "A1" do not.
    return field.size() == 3 && field[0] >= 'A' && field[0] <= 'Z' && std::isdigit(static_cast<unsigned char>(field[1])) &&
           std::isdigit(static_cast<unsigned char>(field[2]));
}

std::vector<Record> Records(std::string_view bytes) {
    base::CodePageConverter shiftJis(kShiftJis);
    std::vector<Record> records;
    std::size_t lineNumber = 0;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        // A last line without a line break still counts.
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view line = bytes.substr(start, end - start);
        start = end + 1;
        // The counter runs before blank lines are skipped, so record line numbers match the file's
        // lines; every trailing CR is then removed, so CRLF and LF files split alike.
        ++lineNumber;
        while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (base::TrimBlanks(line).empty()) continue;
        // Each line is decoded on its own, and one undecodable line rejects the whole file.
        const std::optional<std::string> text = shiftJis.Decode(line);
        if (!text) throw SimaError("line " + std::to_string(lineNumber) + ": not CP932 (Shift_JIS) text");
        Record record{lineNumber, SplitFields(*text)};
        if (!IsCode(record.fields.front())) {
            throw SimaError("line " + std::to_string(lineNumber) + ": not a SIMA record: \"" + *text + "\"");
        }
        records.push_back(std::move(record));
    }
    return records;
}

// A parcel as read: its vertices' point numbers and the lines that named them.
struct OpenParcel {
    // Points into the records vector, which ReadSima keeps unchanged until it returns, so the
    // pointer stays valid.
    const Record* start = nullptr;
    SimaParcel parcel;
    // Vertex records stay unresolved until every A01 has been read.
    std::vector<const Record*> vertices;
};

std::string CoordinateText(double value) {
    char buf[64];
    // Fixed format without a precision gives the shortest text that reads back to the same value.
    const auto shortest = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    std::string text(buf, shortest.ptr);
    const std::size_t point = text.find('.');
    const std::size_t decimals = point == std::string::npos ? 0 : text.size() - point - 1;
    if (decimals >= kCoordinateDecimals) return text;
    if (point == std::string::npos) text += '.';
    // 12.5 becomes "12.500"; 7 becomes "7." and then "7.000"; 1.23456 keeps all five decimals.
    return text + std::string(kCoordinateDecimals - decimals, '0');
}

}  // namespace

SimaFile ReadSima(std::string_view bytes) {
    const std::vector<Record> records = Records(bytes);
    SimaFile file;
    std::map<std::string, std::size_t> pointAt;  // point number → index
    std::vector<OpenParcel> parcels;
    std::optional<OpenParcel> open;
    // Each record is handled by its code; codes not named below, such as A00, A99 and Z00, are
    // passed over.
    for (const Record& r : records) {
        const std::string& code = r.fields.front();
        if (code == "G00") {
            // Field 1 holds the 01 that the layout puts before the title.
            file.title = r.Field(2);
        } else if (code == "A01") {
            if (open) r.Fail("inside the parcel of line " + std::to_string(open->start->line));
            SimaPoint p{r.Required(1, "point number"), r.Field(2), r.Number(3, "X"), r.Number(4, "Y"), std::nullopt};
            if (!r.Field(5).empty()) p.z = r.Number(5, "Z");
            // A point number seen before fails, even with the same coordinates.
            if (!pointAt.emplace(p.number, file.points.size()).second) r.Fail("gives point " + p.number + " a second time");
            file.points.push_back(std::move(p));
        } else if (code == "D00") {
            if (open) r.Fail("before the D99 of the parcel of line " + std::to_string(open->start->line));
            // Fields 1 and 2 become the parcel's number and name; its vertices are filled after
            // the loop.
            open = OpenParcel{&r, SimaParcel{r.Field(1), r.Field(2), {}}, {}};
        } else if (code == "B01") {
            if (!open) r.Fail("outside a parcel (D00 … D99)");
            // Only checks that a number is present; the point itself is looked up after the loop.
            r.Required(1, "point number");
            open->vertices.push_back(&r);
        } else if (code == "D99") {
            if (!open) r.Fail("closes no parcel");
            parcels.push_back(std::move(*open));
            open.reset();
        }
    }
    // A D00 still open at the end of the file fails at its own line.
    if (open) open->start->Fail("is not closed by a D99");
    // Vertices name their points once every point is known.
    for (OpenParcel& p : parcels) {
        for (const Record* vertex : p.vertices) {
            const auto found = pointAt.find(vertex->Field(1));
            // Fail does not return, so found is valid on the next line.
            if (found == pointAt.end()) vertex->Fail("names point " + vertex->Field(1) + ", which no A01 gives");
            p.parcel.vertices.push_back(found->second);
        }
        std::vector<std::size_t>& v = p.parcel.vertices;
        // A closing repeat of the first vertex is dropped: B01 records 1, 2, 3, 1 give the points
        // of 1, 2 and 3.
        if (v.size() > 1 && v.front() == v.back()) v.pop_back();
        // Counted after the drop, so 1, 2, 1 fails with two vertices.
        if (v.size() < 3) p.start->Fail("has " + std::to_string(v.size()) + " vertices; a parcel needs three");
        file.parcels.push_back(std::move(p.parcel));
    }
    return file;
}

std::string WriteSima(const SimaFile& file) {
    base::CodePageConverter shiftJis(kShiftJis);
    auto field = [&](const std::string& text, const char* what) {
        // A comma or a line break would split the record, so such text is refused rather than
        // written.
        if (text.find_first_of(",\r\n") != std::string::npos) {
            throw SimaError(std::string("the ") + what + " \"" + text + "\" holds a comma or a line break");
        }
        const std::optional<std::string> bytes = shiftJis.Encode(text);
        if (!bytes) throw SimaError(std::string("the ") + what + " \"" + text + "\" has no CP932 (Shift_JIS) code");
        return *bytes;
    };
    std::string out;
    // Every line ends in CRLF.
    auto line = [&](const std::string& text) { out += text + "\r\n"; };
    line("G00,01," + field(file.title, "title") + ",");
    line("Z00," + field("座標ﾃﾞｰﾀ", "label") + ",,");
    line("A00,");
    for (const SimaPoint& p : file.points) {
        // The Z field is left empty when the point has no height, and the trailing comma is kept.
        line("A01," + field(p.number, "point number") + "," + field(p.name, "point name") + "," + CoordinateText(p.x) +
             "," + CoordinateText(p.y) + "," + (p.z ? CoordinateText(*p.z) : "") + ",");
    }
    line("A99,");
    // The parcel label is written only when there are parcels.
    if (!file.parcels.empty()) line("Z00," + field("区画ﾃﾞｰﾀ", "label") + ",");
    for (const SimaParcel& parcel : file.parcels) {
        line("D00," + field(parcel.number, "parcel number") + "," + field(parcel.name, "parcel name") + ",1,");
        for (std::size_t index : parcel.vertices) {
            // at throws std::out_of_range for a vertex index outside the points.
            const SimaPoint& p = file.points.at(index);
            // One B01 per stored vertex, in stored order, giving that point's number and name.
            line("B01," + field(p.number, "point number") + "," + field(p.name, "point name") + ",");
        }
        line("D99,");
    }
    return out;
}

}  // namespace orvik
