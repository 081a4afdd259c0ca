// Typed reads of a system variable's value.
#include "host/Host.h"

namespace orvik::host {

// An int16 value is widened to int32; a double is refused rather than truncated.
std::int32_t AsInt(const Variable& v) {
    if (const auto* i = std::get_if<std::int16_t>(&v)) return *i;
    if (const auto* i = std::get_if<std::int32_t>(&v)) return *i;
    throw HostError("type mismatch: the variable is not an integer", HostErrorKind::InvalidCall);
}

// Either integer width converts exactly to double, so integer variables can also be read as reals.
double AsReal(const Variable& v) {
    if (const auto* d = std::get_if<double>(&v)) return *d;
    if (const auto* i = std::get_if<std::int16_t>(&v)) return *i;
    if (const auto* i = std::get_if<std::int32_t>(&v)) return *i;
    throw HostError("type mismatch: the variable is not a real", HostErrorKind::InvalidCall);
}

// Only an exact match is accepted here; no number is turned into text.
std::string AsText(const Variable& v) {
    if (const auto* s = std::get_if<std::string>(&v)) return *s;
    throw HostError("type mismatch: the variable is not a text", HostErrorKind::InvalidCall);
}

Point3 AsPoint(const Variable& v) {
    if (const auto* p = std::get_if<Point3>(&v)) return *p;
    throw HostError("type mismatch: the variable is not a point", HostErrorKind::InvalidCall);
}

}  // namespace orvik::host
