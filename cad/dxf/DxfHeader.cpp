#include "cad/dxf/DxfHeader.h"

#include <cmath>
#include <cstdint>
#include <map>

#include "cad/dxf/DxfTags.h"

namespace orvik::cad::dxf {

namespace {

// Group code of the header variables a drawing may gain; 10 = a point. Minimum version R2000
// where marked.
struct VarCode {
    int code;
    bool r2000;
};

const std::map<std::string, VarCode>& KnownVariables()
{
    static const std::map<std::string, VarCode> known{
        {"ANGBASE", {50, false}},   {"ANGDIR", {70, false}},    {"AUNITS", {70, false}},
        {"AUPREC", {70, false}},    {"CECOLOR", {62, false}},   {"CELTYPE", {6, false}},
        {"CLAYER", {8, false}},     {"DIMASZ", {40, false}},    {"DIMLDRBLK", {1, true}},
        {"DIMSCALE", {40, false}},  {"DIMTXT", {40, false}},    {"EXTMAX", {10, false}},
        {"EXTMIN", {10, false}},    {"INSBASE", {10, false}},   {"INSUNITS", {70, true}},
        {"LIMMAX", {10, false}},    {"LIMMIN", {10, false}},    {"LTSCALE", {40, false}},
        {"LUNITS", {70, false}},    {"LUPREC", {70, false}},    {"MEASUREMENT", {70, true}},
        {"PDMODE", {70, false}},    {"PDSIZE", {40, false}},    {"TEXTSIZE", {40, false}},
        {"TEXTSTYLE", {7, false}},
    };
    return known;
}

// Whether the value can be written in the group: an integer group takes a whole number of its
// width (16 or 32 bits); a real group or a point finite numbers.
bool FitsGroup(int code, const host::Variable& value)
{
    if (const auto* p = std::get_if<Point3>(&value)) return std::isfinite(p->x) && std::isfinite(p->y) && std::isfinite(p->z);
    const ValueKind kind = ValueKindOf(code);
    if (kind != ValueKind::Integer && kind != ValueKind::Real) return true;
    double v = 0;
    if (const auto* d = std::get_if<double>(&value)) v = *d;
    else if (const auto* i16 = std::get_if<std::int16_t>(&value)) v = *i16;
    else if (const auto* i32 = std::get_if<std::int32_t>(&value)) v = *i32;
    else return true;
    if (kind == ValueKind::Real) return std::isfinite(v);
    const double low = IsInt16Code(code) ? INT16_MIN : INT32_MIN;
    const double high = IsInt16Code(code) ? INT16_MAX : INT32_MAX;
    return v == std::floor(v) && v >= low && v <= high;
}

std::string ValueText(int code, const host::Variable& value)
{
    const ValueKind kind = ValueKindOf(code);
    return std::visit(
        [&](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::string>) {
                return v;
            } else if constexpr (std::is_same_v<V, Point3>) {
                return FormatReal(v.x);
            } else if constexpr (std::is_same_v<V, double>) {
                return kind == ValueKind::Integer ? std::to_string(static_cast<long long>(v)) : FormatReal(v);
            } else {
                return kind == ValueKind::Real ? FormatReal(v) : std::to_string(v);
            }
        },
        value);
}

}  // namespace

bool IsRepeatableVariable(std::string_view name)
{
    return name == "CUSTOMPROPERTYTAG" || name == "CUSTOMPROPERTY";
}

host::Variable HeaderValue(const Tags& group)
{
    if (group.size() > 1 && group[1].code == 10) {
        Point3 p;
        for (const Tag& u : group) {
            if (u.code == 10) p.x = RealValue(u.value);
            else if (u.code == 20) p.y = RealValue(u.value);
            else if (u.code == 30) p.z = RealValue(u.value);
        }
        return p;
    }
    if (group.size() < 2) return std::string();
    const Tag& v = group[1];
    switch (ValueKindOf(v.code)) {
    case ValueKind::Integer: {
        // 16-bit groups give 16-bit variables, as the host types them; a value out of that range
        // (a damaged file) keeps 32 bits, and one beyond 32 bits its text, so that it is written
        // back as read.
        const std::int64_t i = IntegerValue(v.value);
        if (IsInt16Code(v.code) && i >= INT16_MIN && i <= INT16_MAX) return static_cast<std::int16_t>(i);
        if (i >= INT32_MIN && i <= INT32_MAX) return static_cast<std::int32_t>(i);
        return v.value;
    }
    case ValueKind::Real: return RealValue(v.value);
    default: return v.value;
    }
}

std::optional<Tags> HeaderGroup(const std::string& name, const host::Variable& value, const Tags* original, bool r12)
{
    int code = 0;
    bool withZ = true;
    if (original && original->size() > 1) {
        code = (*original)[1].code;
        withZ = false;
        for (const Tag& t : *original) withZ = withZ || t.code == 30;
    } else {
        auto known = KnownVariables().find(name);
        if (known == KnownVariables().end() || (r12 && known->second.r2000)) return std::nullopt;
        code = known->second.code;
    }
    // A value of another kind than the group holds (a repeated variable, say) is not written.
    const ValueKind kind = ValueKindOf(code);
    const bool isPoint = std::holds_alternative<Point3>(value), isText = std::holds_alternative<std::string>(value);
    // Nor is one the group cannot hold (a real of 4e88 for a 16-bit group): the original stays.
    if ((code == 10) != isPoint || (isText && (kind == ValueKind::Real || kind == ValueKind::Integer)) ||
        (!isText && (kind == ValueKind::Text || kind == ValueKind::Handle)) || !FitsGroup(code, value))
        return std::nullopt;
    Tags out{Tag{9, "$" + name}};
    if (const auto* p = std::get_if<Point3>(&value); p && code == 10) {
        out.push_back(Tag{10, FormatReal(p->x)});
        out.push_back(Tag{20, FormatReal(p->y)});
        if (withZ) out.push_back(Tag{30, FormatReal(p->z)});
    } else {
        out.push_back(Tag{code, ValueText(code, value)});
    }
    return out;
}

}  // namespace orvik::cad::dxf
