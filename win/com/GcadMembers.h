// The members of IJCAD's automation library (type library GcadVbaLib) that Orvik uses, as the
// library declares them: per interface, each member's name, kind and parameter and result
// types. The library follows the AutoCAD ActiveX model with a Gcad prefix; names and signatures
// here are written from the public API references of both.
//
// The COM client refuses, before any round trip, a call this table does not have (name, kind,
// argument count or type), and the tests check the test server's members against it, so that
// neither side can use a name or a kind the real host lacks.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace orvik::win {

enum class MemberKind : std::uint8_t {
    Method,  // DISPATCH_METHOD
    Get,     // DISPATCH_PROPERTYGET
    Put,     // DISPATCH_PROPERTYPUT
};

// A parameter's declared type, with its direction and whether it may be left out.
enum class Param : std::uint8_t {
    Bstr,        // [in] BSTR
    Long,        // [in] long, int or an enumeration (VT_I4)
    LongPtr,     // [in] LONG_PTR (VT_I8 on 64-bit)
    Double,      // [in] double
    Variant,     // [in] VARIANT, passed as it comes
    OptVariant,  // [in, optional] VARIANT
    OutVariant,  // [out] VARIANT*
    OutObject,   // [out] IDispatch**
};

// A member's declared result ([out, retval]).
enum class Result : std::uint8_t { None, Bstr, Long, LongPtr, Double, Bool, Variant, Object };

struct GcadMember {
    std::string_view interfaceName;  // where it is declared: "IGcadEntity", …
    std::string_view name;
    MemberKind kind;
    std::span<const Param> params;
    Result result;
};

struct GcadInterface {
    std::string_view name;
    std::string_view base;  // empty: derives from IDispatch only
};

std::span<const GcadMember> GcadMembers();
std::span<const GcadInterface> GcadInterfaces();

// The member as interfaceName declares or inherits it (name without letter case, as
// GetIDsOfNames matches it); null when the interface has no such member of that kind.
const GcadMember* FindGcadMember(std::string_view interfaceName, std::string_view name, MemberKind kind);

// Whether interfaceName is in the table.
bool IsGcadInterface(std::string_view interfaceName);

// Parameters a caller must give (those before the first optional one).
std::size_t RequiredParams(const GcadMember& member);

std::string_view KindName(MemberKind kind);

}  // namespace orvik::win
