// What the reader repaired or assumed while loading a drawing: one coded line per finding, so
// that a user (or a script) sees why a file from an odd producer looks the way it does.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvik::cad::dxf {

// Stable codes: scripts match on them, so existing names never change meaning.
enum class AuditCode {
    EncodingAssumed,     // an old file without a known $DWGCODEPAGE: CP1252 assumed
    Utf8UnderCodePage,   // a single-byte code page declared, texts valid UTF-8: read as UTF-8
    UnknownSectionKept,  // a section this reader does not know, kept as it is
    LayerTableMissing,   // no LAYER table: layer "0" assumed
    HeaderAfterEndsec,   // header variables after a stray ENDSEC, joined to the header
    EofMissing,          // the file ends after a whole section without "0 EOF"
    HandleRenumbered,    // an entity's handle was already taken: a fresh one given
    VertexCountMismatch,     // a stated vertex count (LWPOLYLINE 90, LEADER 76) that is not the vertices present
    HeaderVariableRepeated,  // a header variable given twice: the later value kept
};

struct AuditFinding {
    AuditCode code;
    std::string text;  // one line, what was found and what the reader did
    friend bool operator==(const AuditFinding&, const AuditFinding&) = default;
};

struct DxfAudit {
    std::vector<AuditFinding> findings;

    bool Clean() const { return findings.empty(); }
    bool Has(AuditCode code) const;
    void Note(AuditCode code, std::string text);
};

// "UTF8_UNDER_CODEPAGE" and the like.
std::string_view AuditCodeName(AuditCode code);

// One line per finding: "NAME: text\n".
std::string FormatAudit(const DxfAudit& audit);

}  // namespace orvik::cad::dxf
