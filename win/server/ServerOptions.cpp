/*
 * Turns the server's command line into ServerOptions. Each argument is matched in turn, and an
 * option's value is taken from the argument after it. Answers from --answer and from --script
 * files go into one list in the order they appear. Dialect options must name one of their fixed
 * values. An unknown dash-led argument, a missing value or a second drawing throws
 * std::invalid_argument.
 */
#include "win/server/ServerOptions.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "base/WideText.h"
#include "win/com/ComValue.h"

namespace orvik::win::server {

// Each option shown here has its own branch in ParseServerOptions below.
const char* const kUsage =
    "usage: orvik-host.exe [--register|--unregister] [--script FILE] [--answer TEXT]...\n"
    "                      [--save-on-exit FILE] [--ready-event NAME] [--class-names AcDb|GcDb]\n"
    "                      [--explode variants|objects] [--type-info published|altered|none]\n"
    "                      [--refuse MEMBER] [DRAWING.dxf]\n";

namespace {

// One answer per line (UTF-8); blank lines are skipped.
void ReadScript(const std::filesystem::path& file, std::vector<std::string>& answers) {
    // Binary mode leaves a CRLF file's carriage returns in place, which the loop strips from each
    // line's end.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::invalid_argument("cannot read the script " + base::Utf8(file.wstring()));
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A line of only spaces and tabs counts as blank; any other line is kept whole with its
        // leading blanks, so "  yes" stays "  yes".
        if (line.find_first_not_of(" \t") != std::string::npos) answers.push_back(line);
    }
}

}  // namespace

ServerOptions ParseServerOptions(const std::vector<std::wstring>& args) {
    ServerOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::wstring& arg = args[i];
        // Takes the next argument and moves i past it, so the loop does not read that argument
        // again as an option; at the end of the list it throws instead.
        auto value = [&]() -> const std::wstring& {
            if (i + 1 >= args.size()) throw std::invalid_argument(base::Utf8(arg) + " needs a value");
            return args[++i];
        };
        if (arg == L"--register") {
            options.action = ServerOptions::Action::Register;
        } else if (arg == L"--unregister") {
            options.action = ServerOptions::Action::Unregister;
        } else if (arg == L"--script") {
            // A script's answers go in where the option stands, so "--answer a --script f --answer
            // b" gives a, then f's lines, then b.
            ReadScript(value(), options.answers);
        } else if (arg == L"--answer") {
            options.answers.push_back(base::Utf8(value()));
        } else if (arg == L"--save-on-exit") {
            options.saveOnExit = value();
        } else if (arg == L"--ready-event") {
            options.readyEvent = value();
        } else if (arg == L"--class-names") {
            const std::wstring& v = value();
            if (v != L"AcDb" && v != L"GcDb") throw std::invalid_argument("--class-names takes AcDb or GcDb");
            // Both values set the field, so a later --class-names overrides an earlier one.
            options.dialect.hostClassNames = v == L"GcDb";
        } else if (arg == L"--explode") {
            const std::wstring& v = value();
            if (v != L"variants" && v != L"objects") throw std::invalid_argument("--explode takes variants or objects");
            options.dialect.explodeToObjects = v == L"objects";
        } else if (arg == L"--type-info") {
            const std::wstring& v = value();
            // Each branch sets the same field, so the last --type-info given wins.
            if (v == L"published") options.dialect.typeInformation = TypeInformation::Published;
            else if (v == L"altered") options.dialect.typeInformation = TypeInformation::Altered;
            else if (v == L"none") options.dialect.typeInformation = TypeInformation::None;
            else throw std::invalid_argument("--type-info takes published, altered or none");
        } else if (arg == L"--refuse") {
            // Only one refused member is kept; a later --refuse replaces an earlier one.
            options.dialect.refusedMember = base::Utf8(value());
        } else if (arg == L"-Embedding" || arg == L"/Embedding") {
            // Started by COM for a client: serve as usual.
        } else if (arg.starts_with(L"-")) {
            // Checked after every known option and -Embedding, so any other argument that starts
            // with a dash is an error, a drawing path beginning with "-" included.
            throw std::invalid_argument("unknown option " + base::Utf8(arg));
        } else if (options.drawing.empty()) {
            // The first argument that is not an option is taken as the drawing.
            options.drawing = arg;
        } else {
            throw std::invalid_argument("more than one drawing: " + base::Utf8(arg));
        }
    }
    return options;
}

}  // namespace orvik::win::server
