// The reader's front: a file's bytes go to the text reader, a binary file's once turned into text.
#include <cerrno>
#include <cstring>
#include <fstream>

#include "cad/dxf/DxfBinary.h"
#include "cad/dxf/DxfFile.h"
#include "cad/dxf/DxfLayout.h"
#include "cad/dxf/DxfTextReader.h"

namespace orvik::cad::dxf {

namespace {

// A binary file read as its text; findings and errors name byte offsets instead of the text's lines.
Drawing ReadBinary(std::string_view bytes, const std::filesystem::path& name, DxfAudit& audit)
{
    BinaryAsText groups = BinaryToText(bytes, name);
    const std::size_t before = audit.findings.size();
    try {
        Drawing d = ReadDxfText(std::move(groups.text), name, audit);
        for (std::size_t i = before; i < audit.findings.size(); ++i)
            audit.findings[i].text = WithOffsets(audit.findings[i].text, groups, bytes.size());
        d.passthrough[layout::kBinary] = {Tag{70, std::to_string(groups.codeBytes)}};
        return d;
    } catch (const DxfError& e) {
        if (e.line() == 0) throw;
        throw DxfError(name, 0, "at byte " + std::to_string(OffsetOfLine(groups, e.line(), bytes.size())) + ": " + e.reason());
    }
}

Drawing ReadBytes(std::string bytes, const std::filesystem::path& name, DxfAudit* audit)
{
    DxfAudit local;
    DxfAudit& found = audit ? *audit : local;
    if (IsBinaryDxf(bytes)) return ReadBinary(bytes, name, found);
    return ReadDxfText(std::move(bytes), name, found);
}

}  // namespace

Drawing ReadDxf(std::string_view bytes, const std::filesystem::path& name, DxfAudit* audit)
{
    return ReadBytes(std::string(bytes), name, audit);
}

Drawing LoadDxf(const std::filesystem::path& file, DxfAudit* audit)
{
    // A folder opens as a stream on some systems and tells a huge size.
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) throw DxfError(file, 0, "is a folder, not a drawing");
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) throw DxfError(file, 0, std::string("cannot open the file: ") + std::strerror(errno));
    const std::streamoff size = in.tellg();
    if (size < 0) throw DxfError(file, 0, "cannot read the file");
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.seekg(0);
    if (!in.read(bytes.data(), size)) throw DxfError(file, 0, "cannot read the file");
    return ReadBytes(std::move(bytes), file, audit);
}

}  // namespace orvik::cad::dxf
