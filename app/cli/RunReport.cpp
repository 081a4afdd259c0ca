/*
 * Builds the --report JSON text by hand: RunReportJson walks the StepsReport step by step and, for
 * each step, its triangles, cross-checks and messages. Every string goes through Quoted, every
 * double through Number and every vector through List, and the sheet record is appended when one
 * is given. The helpers share no state, so the text depends only on the two arguments.
 */
#include "app/cli/RunReport.h"

#include <charconv>
#include <cstdio>

namespace orvik::app::cli {

namespace {

std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", u);
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// The shortest text that reads back as the same double; null for what JSON cannot hold.
std::string Number(double value) {
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    // NaN is the only value unequal to itself, and an infinity minus itself gives NaN, so both
    // fail the second test and become null; a finite 0.1 is written as 0.1, not
    // 0.10000000000000001.
    if (ec != std::errc() || value != value || value - value != 0) return "null";
    return std::string(buffer, end);
}

// Joins the texts that item makes of each element with ", " inside brackets; an empty vector gives
// [].
template <typename T, typename F>
std::string List(const std::vector<T>& items, F item) {
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i) out += (i ? ", " : "") + item(items[i]);
    return out + "]";
}

}  // namespace

std::string RunReportJson(const StepsReport& report, const std::optional<SheetRecord>& sheet) {
    const std::string steps = List(report.steps, [](const StepRecord& s) {
        const std::string triangles = List(s.triangles, [](const StepTriangle& t) {
            return "{\"number\": " + Quoted(t.number) + ", \"sides\": [" + Number(t.a) + ", " + Number(t.b) + ", " +
                   Number(t.c) + "], \"area\": " + Number(t.area) + "}";
        });
        const std::string checks = List(s.checks, [](const AreaCrossCheck& c) {
            return "{\"table\": " + Number(c.tableArea) + ", \"coordinates\": " + Number(c.coordinateArea) +
                   ", \"difference\": " + Number(c.Difference()) + ", \"per_mille\": " + Number(c.PerMille()) +
                   ", \"arcs\": " + (c.HasArcs() ? "true" : "false") + ", \"arc_segments\": " + List(c.arcSegments, Number) +
                   ", \"overlaps\": " + List(c.overlaps, [](const std::pair<int, int>& o) {
                       return "[" + std::to_string(o.first) + ", " + std::to_string(o.second) + "]";
                   }) + ", \"gaps\": " + List(c.gaps, [](const AreaCrossCheck::Gap& g) {
                       return "{\"area\": " + Number(g.area) + ", \"around\": " +
                              List(g.around, [](int n) { return std::to_string(n); }) + "}";
                   }) + ", \"missing\": " + List(c.missing, [](const AreaCrossCheck::Missing& m) {
                       return "{\"missing\": " + std::to_string(m.missing) + ", \"of\": " + std::to_string(m.of) + "}";
                   }) + ", \"records\": " + List(c.records, [](const RecordFault& f) {
                       return "{\"number\": " + Quoted(f.numberText) + ", \"reason\": " + Quoted(f.reason) +
                              ", \"in_table\": " + (f.listed ? "true" : "false") + "}";
                   }) + "}";
        });
        // The line breaks and indents put each step on its own lines; a JSON parser ignores them.
        return "\n    {\"step\": " + Quoted(s.label) + ", \"command\": " + Quoted(s.command) +
               ",\n     \"triangles\": " + triangles + ",\n     \"checks\": " + checks +
               ",\n     \"messages\": " + List(s.messages, Quoted) + "}";
    });
    // With no sheet the object ends after the steps, so the "sheet" key is absent rather than
    // null.
    const std::string sheetPart = !sheet ? ""
                                         : ",\n \"sheet\": {\"file\": " + Quoted(sheet->file) + ", \"written\": " +
                                               (sheet->written ? "true" : "false") +
                                               ", \"missing\": " + List(sheet->missing, Quoted) + "}";
    return "{\"steps\": " + steps + sheetPart + "}\n";
}

}  // namespace orvik::app::cli
