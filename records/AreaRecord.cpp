#include "records/AreaRecord.h"

#include <string>
#include <vector>

namespace orvik {

void AttachAreaRecord(host::IAcadObject& text, double a, double b, double c) {
    host::XData data;
    data.types = {1001, 1010};
    data.values = {std::string(kAreaRecordApp), std::vector<double>{a, b, c}};
    text.SetXData(data);
}

std::optional<AreaSides> ReadAreaRecord(host::IAcadObject& text) {
    host::XData data = text.GetXData(kAreaRecordApp);
    if (data.values.size() < 2) return std::nullopt;
    const auto* point = std::get_if<std::vector<double>>(&data.values[1]);
    if (point == nullptr || point->size() != 3) return std::nullopt;
    return AreaSides{(*point)[0], (*point)[1], (*point)[2]};
}

}  // namespace orvik
