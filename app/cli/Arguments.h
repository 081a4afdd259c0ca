// The orvik command line: options, the drawing and the steps, parsed without touching any file.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/CommandSteps.h"

namespace orvik::app::cli {

// Arguments that cannot be used; what() is a one-line reason.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One answer to a prompt of a step, in prompt order.
struct Answer {
    enum class Kind { Point, Window, Crossing, All, Cancel };
    Kind kind = Kind::Cancel;
    double x1 = 0, y1 = 0;  // the point, or the first corner
    double x2 = 0, y2 = 0;  // the second corner
    friend bool operator==(const Answer&, const Answer&) = default;
};

struct Step {
    const CommandStep* command = nullptr;
    std::string typed;  // the command as given, for messages
    std::vector<Answer> answers;
};

struct Options {
    std::string drawing;
    std::optional<std::string> output;
    std::optional<std::string> settingsFile;
    std::vector<std::pair<std::string, std::string>> sets;  // --set KEY=VALUE, in order
    std::vector<std::pair<std::string, std::string>> extensionSets;  // --set of section Orvik_Ext
    // --set of section Orvik_Sheet, and --scale, --paper, --orientation as its keys
    std::vector<std::pair<std::string, std::string>> sheetSets;
    std::optional<int> number;
    std::optional<std::string> png;
    std::optional<std::string> svg;
    std::optional<std::string> tableCsv;
    std::optional<std::string> report;  // --report: the run as JSON
    std::optional<std::string> tableXlsx;  // --table-xlsx: the tables as a workbook
    std::optional<std::string> sima;       // --sima: a SIMA file drawn before the steps
    std::optional<std::string> simaOut;    // --sima-out: the coordinate tables as a SIMA file
    std::optional<std::string> sheet;      // --sheet: the drawing at scale as PDF or TIFF
    bool help = false;
    bool version = false;
    bool audit = false;  // only load the drawing and report what its reader repaired
    std::vector<Step> steps;
};

// Parses argv[1…]. Options may stand anywhere before "--"; a word starting with '-' followed by
// a digit or '.' is a coordinate, not an option. Throws UsageError.
Options ParseArguments(const std::vector<std::string>& args);

// One answer word: "X,Y", "all", "window:X1,Y1,X2,Y2", "crossing:X1,Y1,X2,Y2", "cancel".
std::optional<Answer> ParseAnswer(const std::string& word);

// The text of --help.
std::string HelpText();

// Where the drawing goes when -o is not given: the input's name with ".out.dxf" in place of
// its extension, next to it.
std::string DefaultOutput(const std::string& drawing);

}  // namespace orvik::app::cli
