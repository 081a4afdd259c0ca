// Fuzz target: any bytes either load or raise DxfError; what loads is written, and what is
// written loads again with the same entities (a record the reader mended, such as a wrong vertex
// count, is written mended: that form must then read and write back unchanged). A drawing read from text is also turned into binary
// DXF (one- or two-byte group codes by the input's length), so that the binary reader and writer
// see every file the text reader takes. Any other exception or a sanitizer report is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "cad/dxf/DxfBinary.h"
#include "cad/dxf/DxfFile.h"

namespace {

using namespace orvik::cad;

enum class Mended { Skip, Compare };

void RequireSameEntities(const Drawing& a, const Drawing& b, Mended mended)
{
    if (a.entities.size() != b.entities.size()) std::abort();
    for (std::size_t i = 0; i < a.entities.size(); ++i) {
        if (a.entities[i].modified && mended == Mended::Skip) continue;
        if (!(OriginalTags(a.entities[i]) == OriginalTags(b.entities[i]))) std::abort();
    }
}

bool HasMended(const Drawing& d)
{
    for (const Entity& e : d.entities)
        if (e.modified) return true;
    return false;
}

// Writes `d`, reads what was written (DxfError here is a finding) and compares; where the reader
// mended a record, the written form is written and read once more and must not change.
void RequireRoundTrip(const Drawing& d)
{
    const Drawing again = dxf::ReadDxf(dxf::WriteDxf(d), "rewritten.dxf");
    RequireSameEntities(d, again, Mended::Skip);
    if (!HasMended(d)) return;
    if (HasMended(again)) std::abort();
    RequireSameEntities(again, dxf::ReadDxf(dxf::WriteDxf(again), "rewritten-again.dxf"), Mended::Compare);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Drawing first;
    try {
        first = dxf::ReadDxf(bytes, "fuzz.dxf");
    } catch (const dxf::DxfError&) {
        return 0;
    }
    RequireRoundTrip(first);
    if (dxf::IsBinaryDxf(bytes)) return 0;
    std::string binary;
    try {
        // Text may hold values binary cannot (a 16-bit group beyond 16 bits, a code without a type).
        binary = dxf::TextToBinary(dxf::WriteDxf(first), 1 + static_cast<int>(size % 2));
    } catch (const dxf::DxfError&) {
        return 0;
    }
    const Drawing fromBinary = dxf::ReadDxf(binary, "binary.dxf");  // DxfError here is a finding
    if (fromBinary.entities.size() != first.entities.size()) std::abort();
    RequireRoundTrip(fromBinary);
    return 0;
}
