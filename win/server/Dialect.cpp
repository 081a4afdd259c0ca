/*
 * Keeps one process-wide Dialect that startup fills, and answers the two questions members ask of
 * it: whether a member is refused, and how a class name is spelled.
 */
#include "win/server/Dialect.h"

#include "base/Text.h"

namespace orvik::win::server {

Dialect& ServedDialect() {
    static Dialect dialect;
    return dialect;
}

bool IsRefused(std::string_view member) {
    const std::string& refused = ServedDialect().refusedMember;
    return !refused.empty() && base::EqualsIgnoreCase(refused, member);
}

std::string ServedClassName(std::string_view canonical) {
    // Only a leading, case-sensitive "AcDb" is swapped: "AcDbLine" becomes "GcDbLine", while other
    // names and the default dialect pass through unchanged.
    if (ServedDialect().hostClassNames && canonical.starts_with("AcDb")) {
        return "GcDb" + std::string(canonical.substr(4));
    }
    return std::string(canonical);
}

}  // namespace orvik::win::server
