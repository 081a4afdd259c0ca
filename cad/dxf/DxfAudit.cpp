/*
 * Records the repairs and assumptions a DXF read makes and renders them as text. Note appends
 * findings in call order. Has scans the list linearly. FormatAudit writes each finding under the
 * stable name that AuditCodeName gives its code.
 */
#include "cad/dxf/DxfAudit.h"

#include <algorithm>

namespace orvik::cad::dxf {

bool DxfAudit::Has(AuditCode code) const
{
    return std::any_of(findings.begin(), findings.end(), [&](const AuditFinding& f) { return f.code == code; });
}

void DxfAudit::Note(AuditCode code, std::string text) { findings.push_back(AuditFinding{code, std::move(text)}); }

std::string_view AuditCodeName(AuditCode code)
{
    switch (code) {
    case AuditCode::EncodingAssumed: return "ENCODING_ASSUMED";
    case AuditCode::Utf8UnderCodePage: return "UTF8_UNDER_CODEPAGE";
    case AuditCode::UnknownSectionKept: return "UNKNOWN_SECTION_KEPT";
    case AuditCode::LayerTableMissing: return "LAYER_TABLE_MISSING";
    case AuditCode::HeaderAfterEndsec: return "HEADER_AFTER_ENDSEC";
    case AuditCode::EofMissing: return "EOF_MISSING";
    case AuditCode::HandleRenumbered: return "HANDLE_RENUMBERED";
    case AuditCode::VertexCountMismatch: return "VERTEX_COUNT_MISMATCH";
    case AuditCode::HeaderVariableRepeated: return "HEADER_VARIABLE_REPEATED";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "UNKNOWN";
}

std::string FormatAudit(const DxfAudit& audit)
{
    // A clean audit yields an empty string.
    std::string out;
    for (const AuditFinding& f : audit.findings) {
        out += AuditCodeName(f.code);
        out += ": ";
        out += f.text;
        out += '\n';
    }
    return out;
}

}  // namespace orvik::cad::dxf
