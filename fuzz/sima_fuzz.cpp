// Fuzz target: any bytes either read as a SIMA file or raise SimaError; what reads and can be
// written (its names have CP932 codes and no commas) reads again as the same points and parcels.
// Any other exception, a sanitizer report or a file that does not read back is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "area/SimaFile.h"

namespace {

using orvik::SimaFile;

void RequireSameShape(const SimaFile& a, const SimaFile& b)
{
    if (a.points.size() != b.points.size() || a.parcels.size() != b.parcels.size()) std::abort();
    for (std::size_t i = 0; i < a.points.size(); ++i)
        if (a.points[i].number != b.points[i].number || a.points[i].name != b.points[i].name) std::abort();
    for (std::size_t i = 0; i < a.parcels.size(); ++i)
        if (a.parcels[i].vertices != b.parcels[i].vertices) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    SimaFile file;
    try {
        file = orvik::ReadSima(bytes);
    } catch (const orvik::SimaError&) {
        return 0;
    }
    std::string written;
    try {
        written = orvik::WriteSima(file);
    } catch (const orvik::SimaError&) {
        return 0;
    }
    RequireSameShape(file, orvik::ReadSima(written));  // SimaError here is a finding
    return 0;
}
