/*
 * Parses SIMA bytes into a SimaFile and reports each fault in English and Japanese through
 * SimaError. Records cuts the text at the first 0x1A byte, decodes each non-blank line from CP932
 * and splits it into trimmed fields. UsedRecords then drops sections of kinds not used here,
 * leaving a note for each. ReadSima walks the remaining records once, handing each A01 to a
 * PointIndex and gathering the B01 records of each D00 … D99 block. Only after that loop does
 * ParcelOf resolve those vertices against the index, so a vertex may name a point given further
 * down.
 */
#include "area/SimaFile.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <optional>

#include "base/NumberText.h"
#include "base/Text.h"
#include "base/TextEncoding.h"

namespace orvik {

namespace {

constexpr int kShiftJis = 932;
constexpr char kEndOfFile = '\x1A';

// A text as an error line may show it: control characters as \xNN.
std::string Escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Printable ASCII and every byte from 0x80 up pass through, so multibyte characters stay
        // whole; bytes below 0x20 and 0x7F become \xNN, so a tab shows as \x09.
        if (byte >= 0x20 && byte != 0x7F) {
            out += c;
            continue;
        }
        // Four characters plus the terminating NUL.
        char code[5];
        std::snprintf(code, sizeof code, "\\x%02X", byte);
        out += code;
    }
    return out;
}

std::string LineText(std::size_t line) { return "line " + std::to_string(line); }
std::string JapaneseLine(std::size_t line) { return std::to_string(line) + " 行目"; }

// A field of a record as the messages name it.
struct FieldName {
    const char* english;
    const char* japanese;
};
constexpr FieldName kPointNumber{"point number", "点番号"};
constexpr FieldName kX{"X", "X"};
constexpr FieldName kY{"Y", "Y"};
constexpr FieldName kZ{"Z", "Z（標高）"};

// One record: its fields trimmed of blanks, the code first.
struct Record {
    std::size_t line = 0;  // 1-based
    std::vector<std::string> fields;

    // SplitFields always yields at least one field, so front() exists.
    const std::string& Code() const { return fields.front(); }
    [[noreturn]] void Fail(const std::string& why, const std::string& japanese) const {
        throw SimaError(LineText(line) + ": " + Code() + " " + why, JapaneseLine(line) + "の " + Code() + "：" + japanese);
    }
    // The field at index, empty when the record is shorter.
    std::string Field(std::size_t index) const { return index < fields.size() ? fields[index] : std::string(); }
    std::string Required(std::size_t index, FieldName what) const {
        std::string value = Field(index);
        if (value.empty()) Fail(std::string("has no ") + what.english, std::string(what.japanese) + "がありません");
        return value;
    }
    double Number(std::size_t index, FieldName what) const {
        const std::optional<double> value = base::ParseReal(Required(index, what));
        // Escaped before quoting, so a control character in the field cannot break the message
        // line.
        const std::string shown = Escaped(Field(index));
        if (!value)
            Fail(std::string("has a ") + what.english + " that is not a number: \"" + shown + "\"",
                 std::string(what.japanese) + "が数値ではありません：「" + shown + "」");
        return *value;
    }
};

std::vector<std::string> SplitFields(std::string_view text) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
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
    return field.size() == 3 && field[0] >= 'A' && field[0] <= 'Z' && std::isdigit(static_cast<unsigned char>(field[1])) &&
           std::isdigit(static_cast<unsigned char>(field[2]));
}

std::vector<Record> Records(std::string_view bytes) {
    // find returns npos when there is no 0x1A byte, and substr then keeps everything.
    bytes = bytes.substr(0, bytes.find(kEndOfFile));
    base::CodePageConverter shiftJis(kShiftJis);
    std::vector<Record> records;
    std::size_t lineNumber = 0;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view line = bytes.substr(start, end - start);
        start = end + 1;
        // Counted before blank lines are skipped, so record line numbers match the file's lines.
        ++lineNumber;
        while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (base::TrimBlanks(line).empty()) continue;
        // One undecodable line rejects the whole file.
        const std::optional<std::string> text = shiftJis.Decode(line);
        if (!text)
            throw SimaError(LineText(lineNumber) + ": not CP932 (Shift_JIS) text",
                            JapaneseLine(lineNumber) + "：CP932（シフトJIS）の文字ではありません");
        Record record{lineNumber, SplitFields(*text)};
        if (!IsCode(record.Code()))
            throw SimaError(LineText(lineNumber) + ": not a SIMA record: \"" + Escaped(*text) + "\"",
                            JapaneseLine(lineNumber) + "：SIMA のレコードではありません：「" + Escaped(*text) + "」");
        records.push_back(std::move(record));
    }
    return records;
}

// Whether the record's kind is one this reader uses: header, labels, points, parcels and their
// vertices.
bool IsUsedKind(const Record& r) {
    const char letter = r.Code()[0];
    // Any other letter, such as C, F or X, marks a section that is passed over.
    return letter == 'A' || letter == 'B' || letter == 'D' || letter == 'G' || letter == 'Z';
}

// Where the unused section that starts at records[from] ends (its last record's index): at its
// X99 when it opens with X00 and has one, else after the run of unused records.
std::size_t UnusedSectionEnd(const std::vector<Record>& records, std::size_t from) {
    const std::string& code = records[from].Code();
    // For an X00, the matching X99 is searched through the rest of the file, and everything up to
    // it is passed over, used kinds included: F00 at record 10 and F99 at record 15 skip records
    // 10 … 15 along with the B01s inside.
    if (code.ends_with("00")) {
        const std::string close = code.substr(0, 1) + "99";
        for (std::size_t i = from + 1; i < records.size(); ++i) {
            if (records[i].Code() == close) return i;
        }
    }
    // When no X99 closes the section, or the section does not open with X00, only the run up to
    // the next used kind is passed over, so a B01 after that run is read.
    std::size_t last = from;
    while (last + 1 < records.size() && !IsUsedKind(records[last + 1])) ++last;
    return last;
}

std::string SkippedNote(const Record& first, const Record& last) {
    // These are the file's line numbers, so skipped blank lines widen the range.
    const std::string lines = first.line == last.line ? LineText(first.line)
                                                      : "lines " + std::to_string(first.line) + "-" + std::to_string(last.line);
    // Only an F section is marked as 路線.
    const std::string kind = first.Code()[0] == 'F' ? " (路線)" : "";
    return lines + ": " + first.Code() + " … " + last.Code() + kind + " not used here, passed over";
}

// The records this reader uses; notes gets one line per section passed over.
std::vector<const Record*> UsedRecords(const std::vector<Record>& records, std::vector<std::string>& notes) {
    std::vector<const Record*> used;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (IsUsedKind(records[i])) {
            used.push_back(&records[i]);
            continue;
        }
        const std::size_t end = UnusedSectionEnd(records, i);
        notes.push_back(SkippedNote(records[i], records[end]));
        // The loop's ++i then resumes just after the section.
        i = end;
    }
    return used;
}

// A parcel as read: the records of its start and of its vertices.
struct ParcelRecords {
    // Points into the records vector, which stays unchanged while ReadSima runs.
    const Record* start = nullptr;
    std::vector<const Record*> vertices;
};

// The points of the file by number and by name.
class PointIndex {
public:
    // A repeated point number with equal X, Y and Z keeps the first point and adds nothing, not
    // even its name to the name index; other coordinates fail, naming the line of the first.
    void Add(const Record& r, SimaFile& file) {
        SimaPoint p{r.Required(1, kPointNumber), r.Field(2), r.Number(3, kX), r.Number(4, kY), std::nullopt};
        if (!r.Field(5).empty()) p.z = r.Number(5, kZ);
        const auto [at, added] = byNumber_.emplace(p.number, Given{file.points.size(), r.line});
        if (!added) {
            const SimaPoint& earlier = file.points[at->second.index];
            // Doubles are compared exactly as parsed; two absent heights are equal, and an absent
            // Z differs from any given one.
            if (earlier.x != p.x || earlier.y != p.y || earlier.z != p.z) {
                r.Fail("gives point " + p.number + " other coordinates than " + LineText(at->second.line),
                       "点 " + p.number + " に " + JapaneseLine(at->second.line) + "と異なる座標を与えています");
            }
            return;
        }
        // Every new point's name, empty names included, goes into a multimap so that a name
        // several points share can be counted.
        byName_.emplace(p.name, file.points.size());
        file.points.push_back(std::move(p));
    }

    // The point a vertex names: by its number, or by its name when it gives none.
    std::size_t Of(const Record& vertex) const {
        const std::string number = vertex.Field(1);
        // A given number is looked up by number alone; when the number is unknown, the vertex
        // fails even if its name matches a point.
        if (!number.empty()) {
            const auto found = byNumber_.find(number);
            if (found == byNumber_.end())
                vertex.Fail("names point " + number + ", which no A01 gives", "点 " + number + " を指していますが、その点の A01 がありません");
            return found->second.index;
        }
        const std::string name = vertex.Field(2);
        if (name.empty()) vertex.Fail("has no point number and no point name", "点番号も点名もありません");
        const auto count = byName_.count(name);
        // A name that no point has, or that two or more points share, fails with the count in the
        // message.
        if (count != 1) {
            vertex.Fail("names point " + name + " by its name alone, which " + std::to_string(count) + " A01 give",
                        "点名 " + name + " だけで点を指していますが、その点名の A01 は " + std::to_string(count) + " 件です");
        }
        // Exactly one entry exists, so find returns it.
        return byName_.find(name)->second;
    }

private:
    struct Given {
        std::size_t index = 0;
        // Line of the first A01 for this number, quoted when a later A01 disagrees.
        std::size_t line = 0;
    };
    std::map<std::string, Given> byNumber_;
    std::multimap<std::string, std::size_t> byName_;
};

SimaParcel ParcelOf(const ParcelRecords& records, const PointIndex& points, std::vector<std::string>& notes) {
    const Record& start = *records.start;
    // The parcel starts open; closed is decided from the resolved vertices.
    SimaParcel parcel{start.Field(1), start.Field(2), {}, false};
    for (const Record* vertex : records.vertices) parcel.vertices.push_back(points.Of(*vertex));
    std::vector<std::size_t>& v = parcel.vertices;
    // Closed when the first and last vertices resolve to the same point, whether named by number
    // or by name: 1, 2, 3, 1 becomes a closed parcel of 1, 2 and 3.
    parcel.closed = v.size() > 1 && v.front() == v.back();
    if (parcel.closed) {
        v.pop_back();
        // Counted after the repeat is dropped, so 1, 2, 1 fails with two vertices.
        if (v.size() < 3)
            start.Fail("is closed with " + std::to_string(v.size()) + " vertices; an area needs three",
                       std::to_string(v.size()) + " 点で閉じています（面には 3 点が要ります）");
        return parcel;
    }
    // A single vertex, or none, lands here, since closing needs at least two.
    if (v.size() < 2)
        start.Fail("has " + std::to_string(v.size()) + " vertices; a line needs two",
                   std::to_string(v.size()) + " 点しかありません（線には 2 点が要ります）");
    const std::string named = parcel.name.empty() ? "" : " " + parcel.name;
    // An open parcel is accepted but leaves a note, including its name when it has one.
    notes.push_back(LineText(start.line) + ": 画地 " + parcel.number + named +
                    " is open (its last point is not its first): drawn as a line, not an area");
    return parcel;
}

}  // namespace

SimaFile ReadSima(std::string_view bytes) {
    const std::vector<Record> records = Records(bytes);
    SimaFile file;
    PointIndex points;
    std::vector<ParcelRecords> parcels;
    std::optional<ParcelRecords> open;
    // Only used kinds reach this loop; G00, A01, D00, B01 and D99 are acted on, and others such as
    // A00, A99 and Z00 pass without effect.
    for (const Record* record : UsedRecords(records, file.notes)) {
        const Record& r = *record;
        const std::string& code = r.Code();
        if (code == "G00") {
            file.title = r.Field(2);
        } else if (code == "A01") {
            // A point inside an open parcel fails, as does a D00 that comes before the previous
            // D99.
            if (open) r.Fail("inside the parcel of " + LineText(open->start->line), JapaneseLine(open->start->line) + "の画地の中にあります");
            points.Add(r, file);
        } else if (code == "D00") {
            if (open)
                r.Fail("before the D99 of the parcel of " + LineText(open->start->line),
                       JapaneseLine(open->start->line) + "の画地の D99 より前にあります");
            open = ParcelRecords{&r, {}};
        } else if (code == "B01") {
            if (!open) r.Fail("outside a parcel (D00 … D99)", "画地（D00 … D99）の外にあります");
            // A B01 is not checked here; a missing number and name fail when ParcelOf resolves it.
            open->vertices.push_back(&r);
        } else if (code == "D99") {
            if (!open) r.Fail("closes no parcel", "閉じる画地がありません");
            parcels.push_back(std::move(*open));
            open.reset();
        }
    }
    // Fails at the D00 that was left open.
    if (open) open->start->Fail("is not closed by a D99", "D99 で閉じられていません");
    // Vertices name their points once every point is known.
    for (const ParcelRecords& p : parcels) file.parcels.push_back(ParcelOf(p, points, file.notes));
    return file;
}

}  // namespace orvik
