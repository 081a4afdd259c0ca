// Fuzz target: any bytes either load or raise DxfError; what loads is written, and what is
// written loads again with the same entities. Any other exception or a sanitizer report is a
// finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "cad/dxf/DxfFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace orvik::cad;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Drawing first;
    try {
        first = dxf::ReadDxf(bytes, "fuzz.dxf");
    } catch (const dxf::DxfError&) {
        return 0;
    }
    const std::string written = dxf::WriteDxf(first);
    const Drawing second = dxf::ReadDxf(written, "rewritten.dxf");  // DxfError here is a finding too
    if (second.entities.size() != first.entities.size()) std::abort();
    for (std::size_t i = 0; i < first.entities.size(); ++i)
        if (!(first.entities[i].tags == second.entities[i].tags)) std::abort();
    return 0;
}
