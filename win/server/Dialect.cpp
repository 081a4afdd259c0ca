#include "win/server/Dialect.h"

namespace orvik::win::server {

Dialect& ServedDialect() {
    static Dialect dialect;
    return dialect;
}

bool IsRefused(std::string_view member) {
    const std::string& refused = ServedDialect().refusedMember;
    if (refused.empty() || refused.size() != member.size()) return false;
    for (std::size_t i = 0; i < member.size(); ++i) {
        auto fold = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
        if (fold(refused[i]) != fold(member[i])) return false;
    }
    return true;
}

std::string ServedClassName(std::string_view canonical) {
    if (ServedDialect().hostClassNames && canonical.starts_with("AcDb")) {
        return "GcDb" + std::string(canonical.substr(4));
    }
    return std::string(canonical);
}

}  // namespace orvik::win::server
