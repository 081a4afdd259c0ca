/*
 * Converts extended data between the host's parallel types/values arrays and the drawing's
 * per-application records. ReadXData flattens the stored records and opens each with a 1001 group
 * naming its application. WriteXData first parses the arrays into groups, checking each item with
 * CheckedItem, and only then merges them into the stored list, so a validation error leaves that
 * list unchanged.
 */
#include "cad/XDataConvert.h"

#include <algorithm>
#include <cmath>

#include "base/Text.h"
#include "cad/EngineState.h"

namespace orvik::cad {

using host::HostError;
using host::HostErrorKind;

namespace {

bool IsString(int code) { return (code >= 1000 && code <= 1005); }
bool IsPoint(int code) { return code >= 1010 && code <= 1013; }
bool IsReal(int code) { return code >= 1040 && code <= 1042; }

HostError Invalid(const std::string& text) { return HostError(text, HostErrorKind::InvalidCall); }

XDataItem CheckedItem(std::int16_t code, const host::XDataValue& value) {
    XDataItem item{code, value};
    // Codes 1000–1005 other than 1001 carry text. 1001 never reaches here, because WriteXData
    // consumes it as a group name.
    if (IsString(code) && code != 1001) {
        if (!std::holds_alternative<std::string>(value)) throw Invalid("Invalid XData value for code " + std::to_string(code));
        if (code == 1002) {
            const auto& s = std::get<std::string>(value);
            if (s != "{" && s != "}") throw Invalid("XData control string must be { or }");
        }
        return item;
    }
    if (IsPoint(code)) {
        const auto* v = std::get_if<std::vector<double>>(&value);
        if (!v || v->size() < 2 || v->size() > 3) throw Invalid("Invalid XData point for code " + std::to_string(code));
        std::vector<double> p = *v;
        // A 2D point gets z = 0, so every stored point has three coordinates: {1, 2} becomes {1,
        // 2, 0}.
        p.resize(3, 0.0);
        item.value = p;
        return item;
    }
    if (IsReal(code)) {
        // Integers are widened to double first. The kind check comes afterwards, so a double
        // passes unchanged and any other kind fails.
        if (const auto* i = std::get_if<std::int16_t>(&value)) item.value = static_cast<double>(*i);
        if (const auto* i = std::get_if<std::int32_t>(&value)) item.value = static_cast<double>(*i);
        if (!std::holds_alternative<double>(item.value)) throw Invalid("Invalid XData real for code " + std::to_string(code));
        return item;
    }
    // 1070 takes a 16-bit integer only, as the host does; 1071 takes either width.
    if (code == 1070) {
        if (!std::holds_alternative<std::int16_t>(value)) throw Invalid("Invalid XData integer for code 1070");
        return item;
    }
    if (code == 1071) {
        // A 16-bit value is widened, so a 1071 item is always stored as int32.
        if (const auto* i = std::get_if<std::int16_t>(&value)) item.value = std::int32_t{*i};
        if (!std::holds_alternative<std::int32_t>(item.value)) throw Invalid("Invalid XData integer for code 1071");
        return item;
    }
    throw Invalid("Invalid XData group code " + std::to_string(code));
}

}  // namespace

host::XData ReadXData(const std::vector<XDataApp>& stored, const std::string& app) {
    host::XData out;
    for (const auto& group : stored) {
        if (!app.empty() && base::ToUpper(group.app) != base::ToUpper(app)) continue;
        // Each application's items follow its 1001 name group, in stored order, which is the shape
        // WriteXData takes.
        out.types.push_back(1001);
        out.values.emplace_back(group.app);
        for (const auto& item : group.items) {
            out.types.push_back(item.code);
            out.values.push_back(item.value);
        }
    }
    return out;
}

void WriteXData(std::vector<XDataApp>& stored, const host::XData& data) {
    if (data.types.size() != data.values.size()) throw Invalid("XData type and value arrays differ in length");
    // The leading 1001 guarantees groups.back() exists when the first item is added.
    if (data.types.empty() || data.types[0] != 1001) throw Invalid("XData must start with group 1001");
    std::vector<XDataApp> groups;
    for (std::size_t i = 0; i < data.types.size(); ++i) {
        if (data.types[i] == 1001) {
            const auto* name = std::get_if<std::string>(&data.values[i]);
            if (!name || name->empty()) throw Invalid("XData application name must be a text");
            groups.push_back({*name, {}});
            continue;
        }
        groups.back().items.push_back(CheckedItem(data.types[i], data.values[i]));
    }
    // Groups merge in input order. An empty group deletes the stored application. A known
    // application has its items replaced and keeps the stored spelling of its name. A new one is
    // appended. An application named twice ends as its last occurrence leaves it.
    for (auto& group : groups) {
        auto it = std::find_if(stored.begin(), stored.end(),
                               [&](const XDataApp& a) { return base::ToUpper(a.app) == base::ToUpper(group.app); });
        if (group.items.empty()) {
            if (it != stored.end()) stored.erase(it);
        } else if (it != stored.end()) {
            it->items = std::move(group.items);
        } else {
            stored.push_back(std::move(group));
        }
    }
}

}  // namespace orvik::cad
