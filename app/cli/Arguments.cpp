/*
 * Turns the orvik command line into Options without opening any file. ParseArguments walks the
 * words once. A word that is an option takes its value either inline after '=' or from the next
 * word, and anything else is collected as positional. After that, the first positional word is the
 * drawing; each later word either starts a step, if it names a command, or is parsed by
 * ParseAnswer and added to the latest step. --set values are checked against the setting-key
 * tables and filed by section. HelpText builds the usage text from the command and key tables,
 * padding columns by display width.
 */
#include "app/cli/Arguments.h"

#include <cctype>
#include <charconv>
#include <filesystem>
#include <optional>
#include <string_view>

#include "app/SheetSettings.h"
#include "app/sheet/SheetFile.h"
#include "base/NumberText.h"
#include "base/Text.h"
#include "settings/SettingKeys.h"

namespace orvik::app::cli {

namespace {

// "a,b" or "a,b,c,d" → count reals, blanks allowed around each; false on anything else.
bool ParseReals(std::string_view text, std::size_t count, double* out) {
    // Each field except the last must be followed by a comma, and the last must have none. With
    // count 2, "1, 2" gives 1 and 2; "1,2,3" fails because a comma remains at the last field, and
    // "1" fails because the first field has no comma.
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t comma = text.find(',');
        bool last = i + 1 == count;
        if (last != (comma == std::string_view::npos)) return false;
        // On the last field comma is npos, so substr takes the rest of the text.
        const std::optional<double> value = base::ParseReal(base::TrimBlanks(text.substr(0, comma)));
        if (!value) return false;
        out[i] = *value;
        if (!last) text.remove_prefix(comma + 1);
    }
    return true;
}

bool StartsWith(std::string_view s, std::string_view prefix) {
    // substr clamps to the size of s, so a shorter s simply compares unequal.
    return s.substr(0, prefix.size()) == prefix;
}

bool IsInteger(std::string_view text) { return base::TextToInt(text).has_value(); }

// A value the key cannot take: what it needs, or nothing. Text values are checked when a step
// reads them (SettingsCheck.h).
std::optional<std::string> NeedOf(const settings::SettingKey& key, const std::string& value) {
    switch (key.stored) {
        case settings::StoredAs::Text: return std::nullopt;
        case settings::StoredAs::Switch:
            if (value == "0" || value == "1") return std::nullopt;
            return "0 or 1";
        case settings::StoredAs::Choice:
            if (settings::ChoiceIndex(key, value)) return std::nullopt;
            // The range is given as item indices, for example "0 to 2" for a choice with three
            // items.
            return "a whole number from 0 to " + std::to_string(key.items.size() - 1);
        default:
            // The file holds an integer wherever it holds no text.
            if (IsInteger(value)) return std::nullopt;
            return "an integer";
    }
}

std::pair<std::string, std::string> ParseSet(const std::string& text) {
    std::size_t eq = text.find('=');
    // The split is at the first '=', so the value may itself contain '=' ("Tiban=a=b" gives the
    // value "a=b") and may be empty; only an empty key is refused.
    if (eq == std::string::npos || eq == 0) {
        throw UsageError("--set needs KEY=VALUE, got '" + text + "'");
    }
    std::string key = text.substr(0, eq);
    std::string value = text.substr(eq + 1);
    // Sheet keys skip validation here and are returned as typed.
    if (IsSheetKey(key)) return {key, value};  // checked when a sheet is made
    const settings::SettingKey* k = settings::FindSettingKey(key);
    if (!k) throw UsageError("--set: unknown key '" + key + "' (keys of section LT_Orvik, e.g. Keta1)");
    if (const auto need = NeedOf(*k, value)) throw UsageError("--set " + key + " needs " + *need + ", got '" + value + "'");
    return {key, value};
}

// Where a --set of this (known) key goes.
std::vector<std::pair<std::string, std::string>>& SetsOf(Options& o, const std::string& key) {
    // Requires a known key: it is only called with keys that ParseSet has already accepted, so
    // FindSettingKey cannot return null here.
    if (IsSheetKey(key)) return o.sheetSets;
    return settings::FindSettingKey(key)->section == settings::kExtensionSection ? o.extensionSets : o.sets;
}

int ParseNumber(const std::string& text) {
    int value = 0;
    // from_chars accepts no leading blanks or '+', and the ptr test refuses trailing text. So
    // "12x" stops at 'x' and is refused, as is a number outside kNumberRange.
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() ||
        value < settings::kNumberRange.min || value > settings::kNumberRange.max) {
        throw UsageError("--number needs a whole number from 1 to 1000, got '" + text + "'");
    }
    return value;
}

// --scale, --paper and --orientation: checked here, kept as the keys of section Orvik_Sheet.
std::pair<std::string, std::string> ParseSheetOption(const std::string& name, const std::string& value) {
    try {
        // Each option is validated and stored as the canonical text of its parsed value, so later
        // code sees one spelling whatever was typed.
        if (name == "--scale") return {"Syukusyaku", std::to_string(ParseScale(value))};
        if (name == "--paper") return {"Yousi", std::string(PaperName(ParsePaper(value)))};
        // Any name that is not --scale or --paper lands here; the caller only passes the three
        // sheet options.
        return {"Muki", std::string(OrientationName(ParseOrientation(value)))};
    } catch (const SheetSettingError& e) {
        throw UsageError(name + ": " + e.what());
    }
}

bool IsOption(const std::string& word) {
    // A lone "-" is positional. A '-' followed by a digit or '.' is positional too, so "-5,3" and
    // "-.5,1" are read as coordinates.
    if (word.size() < 2 || word[0] != '-') return false;
    char c = word[1];
    return !(std::isdigit(static_cast<unsigned char>(c)) || c == '.');
}

}  // namespace

std::optional<Answer> ParseAnswer(const std::string& word) {
    Answer a;
    if (word == "all") {
        a.kind = Answer::Kind::All;
        return a;
    }
    if (word == "cancel") {
        a.kind = Answer::Kind::Cancel;
        return a;
    }
    // A word with one of these prefixes must carry exactly four reals. If it does not, the result
    // is nullopt and the plain point form is not tried.
    for (auto [prefix, kind] : {std::pair{std::string_view("window:"), Answer::Kind::Window},
                                std::pair{std::string_view("crossing:"), Answer::Kind::Crossing}}) {
        if (!StartsWith(word, prefix)) continue;
        double v[4];
        if (!ParseReals(std::string_view(word).substr(prefix.size()), 4, v)) return std::nullopt;
        a.kind = kind;
        a.x1 = v[0], a.y1 = v[1], a.x2 = v[2], a.y2 = v[3];
        return a;
    }
    double v[2];
    if (!ParseReals(word, 2, v)) return std::nullopt;
    a.kind = Answer::Kind::Point;
    a.x1 = v[0], a.y1 = v[1];
    return a;
}

Options ParseArguments(const std::vector<std::string>& args) {
    Options o;
    std::vector<std::string> positional;
    // Kept only to name an option in the error raised when --sheet is missing.
    std::string sheetOption;  // the last of --scale, --paper, --orientation given
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& w = args[i];
        // After "--" every word is positional, even "--help".
        if (optionsEnded || !IsOption(w)) {
            positional.push_back(w);
            continue;
        }
        if (w == "--") {
            optionsEnded = true;
            continue;
        }
        std::string name = w;
        std::optional<std::string> inlineValue;
        // Inline values are recognised only on "--" words; "-o=x" keeps the whole word as its name
        // and is reported as an unknown option.
        if (StartsWith(w, "--") && w.find('=') != std::string::npos) {
            name = w.substr(0, w.find('='));
            inlineValue = w.substr(w.find('=') + 1);
        }
        // This lambda consumes the next word by advancing i, so the loop skips it. It takes that
        // word even if it looks like an option: "-o --help" sets the output to "--help".
        auto value = [&]() -> std::string {
            if (inlineValue) return *inlineValue;
            if (i + 1 >= args.size()) throw UsageError(name + " needs a value");
            return args[++i];
        };
        // Refuses an empty file name, as in "--png=".
        auto file = [&]() {
            std::string v = value();
            if (v.empty()) throw UsageError(name + " needs a file name");
            return v;
        };
        if (name == "-h" || name == "--help") {
            o.help = true;
        } else if (name == "--version") {
            o.version = true;
        } else if (name == "--audit") {
            o.audit = true;
        } else if (name == "-o" || name == "--output") {
            o.output = file();
        } else if (name == "--settings") {
            o.settingsFile = file();
        } else if (name == "--set") {
            auto set = ParseSet(value());
            SetsOf(o, set.first).push_back(std::move(set));
        } else if (name == "--number") {
            o.number = ParseNumber(value());
        } else if (name == "--png") {
            o.png = file();
        } else if (name == "--svg") {
            o.svg = file();
        } else if (name == "--table-csv") {
            o.tableCsv = file();
        } else if (name == "--report") {
            o.report = file();
        } else if (name == "--table-xlsx") {
            o.tableXlsx = file();
        } else if (name == "--sima") {
            o.sima = file();
        } else if (name == "--sima-out") {
            o.simaOut = file();
        } else if (name == "--sheet") {
            o.sheet = file();
            // The format is judged from the file's ending only; the name itself is kept as given.
            if (!sheet::SheetFormatOf(*o.sheet)) throw UsageError("--sheet needs a file ending in .pdf, .tif or .tiff, got '" + *o.sheet + "'");
        } else if (name == "--scale" || name == "--paper" || name == "--orientation") {
            // Each occurrence is appended, so a repeated option leaves several entries in
            // sheetSets.
            o.sheetSets.push_back(ParseSheetOption(name, value()));
            sheetOption = name;
        } else {
            throw UsageError("unknown option '" + w + "' (see --help)");
        }
        // This check runs after the flag has been set, but the throw aborts the whole parse, so
        // "--help=x" is refused.
        if (inlineValue && (name == "-h" || name == "--help" || name == "--version" || name == "--audit")) {
            throw UsageError(name + " takes no value");
        }
    }
    // Returning here means help and version need no drawing and skip every check that follows.
    if (o.help || o.version) return o;
    if (!sheetOption.empty() && !o.sheet) throw UsageError(sheetOption + " is for the sheet: give --sheet FILE too");
    if (positional.empty()) throw UsageError("no drawing given (see --help)");
    o.drawing = positional.front();
    if (o.drawing.empty()) throw UsageError("the drawing's file name is empty");
    if (o.audit && positional.size() > 1) throw UsageError("--audit takes the drawing only, no steps");
    // For example, "plan.dxf split 1,2 all" gives one step, split, with the answers Point(1,2) and
    // All.
    for (std::size_t i = 1; i < positional.size(); ++i) {
        const std::string& w = positional[i];
        if (const CommandStep* command = FindCommandStep(w)) {
            o.steps.push_back(Step{command, w, {}});
            continue;
        }
        std::optional<Answer> answer = ParseAnswer(w);
        if (!answer) throw UsageError("'" + w + "' is neither a command nor an answer (see --help)");
        if (o.steps.empty()) throw UsageError("answer '" + w + "' comes before any command");
        o.steps.back().answers.push_back(*answer);
    }
    return o;
}

std::string DefaultOutput(const std::string& drawing) {
    std::filesystem::path p(drawing);
    // For example, "a/plan.dxf" becomes "a/plan.out.dxf", and "plan" with no extension becomes
    // "plan.out.dxf".
    p.replace_extension(".out.dxf");
    return p.string();
}

namespace {

// Display columns of UTF-8 text: a character beyond ASCII takes two.
std::size_t Columns(std::string_view text) {
    std::size_t columns = 0;
    for (const char ch : text) {
        const auto b = static_cast<unsigned char>(ch);
        // Only lead bytes are counted, because UTF-8 continuation bytes have the form 10xxxxxx. An
        // ASCII byte adds 1 and any multi-byte character adds 2, once.
        if ((b & 0xC0) != 0x80) columns += b < 0x80 ? 1 : 2;
    }
    return columns;
}

std::string KeyLine(std::string_view key, std::string_view section, std::string_view meaning) {
    const std::string name = "  " + std::string(key);
    // The key is padded to display column 14, with at least one space; for example "  Keta1" is 7
    // columns wide and gets 7 spaces.
    return name + std::string(Columns(name) < 14 ? 14 - Columns(name) : 1, ' ') + "[" + std::string(section) + "] " +
           std::string(meaning) + "\n";
}

// One line per key of the tool window's sections and the sheet's, generated from their tables.
std::string SettingsKeysText() {
    std::string text;
    for (const settings::SettingKey& key : settings::kSettingKeys) {
        // Keys of kFormSection are left out of the help listing.
        if (key.section != settings::kFormSection) text += KeyLine(key.key, key.section, key.meaning);
    }
    for (const SheetKeyMeaning& key : SheetKeyMeanings()) text += KeyLine(key.key, kSheetSection, key.meaning);
    return text;
}

}  // namespace

std::string HelpText() {
    std::string text =
        "Usage: orvik [OPTIONS] DRAWING STEP...\n"
        "Runs the tool window's commands on a DXF drawing, in the order given, and saves it.\n"
        "\n"
        "  STEP    = COMMAND ANSWER...  (the answers to the step's prompts, in prompt order;\n"
        "                                a prompt with no answer left ends the run, status 2;\n"
        "                                the answer cancel cancels a prompt)\n"
        "  ANSWER  = X,Y | all | window:X1,Y1,X2,Y2 | crossing:X1,Y1,X2,Y2 | cancel\n"
        "\n"
        "Commands (English name or the button's caption) and the answers they take:\n";
    for (const CommandStep& c : CommandSteps()) {
        std::string names = "  " + std::string(c.name) + " | " + std::string(c.Caption());
        // Captions are double-width: pad by display columns, not bytes.
        const std::size_t columns = Columns(names);
        // Names are padded to display column 26, with at least one space before the answer text
        // when they are wider.
        text += names + std::string(columns < 26 ? 26 - columns : 1, ' ') + std::string(c.answers) + "\n";
    }
    text +=
        "\n"
        "Options:\n"
        "  -o, --output FILE     where the drawing is saved (default: DRAWING with .out.dxf;\n"
        "                        the input is overwritten only when FILE names it)\n"
        "  --settings FILE       a settings file in the tool window's format\n"
        "  --set KEY=VALUE       one key of the settings file (repeatable; applied after\n"
        "                        --settings; the keys are listed below), e.g. Kyuuseki=1,\n"
        "                        Bunkatu=1, Tiban=123番4\n"
        "  --number N            the triangle number to start from (1 to 1000, default 1)\n"
        "  --png FILE            a picture of the resulting drawing (PNG)\n"
        "  --svg FILE            the same picture as SVG\n"
        "  --table-csv FILE      the rows of every area table built in this run (UTF-8 CSV;\n"
        "                        numbers plain, without the drawing's padding)\n"
        "  --table-xlsx FILE     the same tables as an .xlsx workbook, a sheet each, totals as\n"
        "                        SUM formulas (where built with libxlsxwriter)\n"
        "  --sima FILE           draws the parcels of a SIMA coordinate file (.sim, CP932)\n"
        "                        before the steps: each parcel's sides on the side-line\n"
        "                        layer, every point's name on the text layer (X north =\n"
        "                        drawing y, Y east = drawing x, metres × the scale\n"
        "                        divisor), open 画地 as lines; a malformed record stops the\n"
        "                        run (status 2)\n"
        "  --sima-out FILE       the drawing's coordinate tables and open lines as a SIMA\n"
        "                        file: one number per point, the file's own numbers, names,\n"
        "                        heights and 画地名 kept\n"
        "  --sheet FILE          the drawing at true scale on a sheet with a title block\n"
        "                        (表題欄): FILE.pdf (vector) or FILE.tif (400 dpi, bilevel);\n"
        "                        blank title entries are listed on standard error first\n"
        "  --scale N             the sheet's scale 1/N (default 250; drawing units are mm)\n"
        "  --paper A4|A3|B4      the sheet's paper (default B4, JIS B4, 257 x 364 mm)\n"
        "  --orientation auto|portrait|landscape  (default auto: portrait when the drawing\n"
        "                        fits it at the scale, else landscape)\n"
        "  --report FILE         the run as JSON: per step its command, triangles (number,\n"
        "                        sides in m, area in m²), cross-check figures and messages;\n"
        "                        with --sheet, the sheet's file and blank title entries\n"
        "  --audit               only load DRAWING and list what its reader repaired or\n"
        "                        assumed, one \"CODE: text\" line each (exit status 0 clean,\n"
        "                        1 repaired, 2 unreadable); without it the same list is\n"
        "                        printed to standard error before the steps\n"
        "  -h, --help            this text\n"
        "  --version             the program's version\n"
        "\n"
        "Settings keys (--set KEY=VALUE; sections LT_Orvik and Orvik_Ext hold the tool\n"
        "window's, Orvik_Sheet the sheet's title block and page):\n" +
        SettingsKeysText() +
        "\n"
        "Every message box is printed to standard error as \"CAPTION: TEXT\".\n"
        "After each split (auto, split, group), each baseline triangle (baseline, swap) and\n"
        "each table placed (table, coordinates), one line on standard output compares the\n"
        "table's area (rows from rounded sides) with the coordinates':\n"
        "  step N (WORD): 表 A m² / 座標 B m² / 差 A-B m² (per mille‰)\n"
        "Exit status: 0 all steps ran without a message, 1 a step showed a message, failed or\n"
        "missed triangles of a traced outline (but for a table of picked numbers),\n"
        "2 unusable arguments, a prompt left without an answer (nothing is written) or an\n"
        "unreadable drawing.\n";
    return text;
}

}  // namespace orvik::app::cli
