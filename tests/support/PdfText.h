#pragma once
// The text of a PDF as pdftotext (poppler-utils) reads it; empty when it cannot run.
#include <cstdio>
#include <cstdlib>
#include <string>

namespace orvik::testing {

inline bool HavePdfToText() { return std::system("command -v pdftotext >/dev/null 2>&1") == 0; }

inline std::string PdfText(const std::string& file) {
    std::string text;
    FILE* pipe = popen(("pdftotext '" + file + "' - 2>/dev/null").c_str(), "r");
    if (!pipe) return text;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe)) text += buffer;
    pclose(pipe);
    return text;
}

}  // namespace orvik::testing
