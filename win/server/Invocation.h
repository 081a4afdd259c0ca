// One incoming member call: its arguments in the caller's order (DISPPARAMS holds them last
// first), the value of a property put, by-reference out arguments and the result.
//
// A by-value argument of a declared type (integer, real, text, boolean) is coerced to that type
// as a type-library-driven IDispatch does (VariantChangeType: 7 for a text "7"); a VARIANT
// parameter (points, arrays, SetVariable's value) is taken as it comes. An argument that does
// not convert raises DispatchFault(DISP_E_TYPEMISMATCH) naming it; one that was not given
// raises DispatchFault(DISP_E_BADPARAMCOUNT).
#pragma once

#include <oaidl.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "host/Host.h"
#include "win/com/ComValue.h"

namespace orvik::win::server {

// A call that fails with a plain HRESULT (no EXCEPINFO); argument = index into rgvarg.
struct DispatchFault {
    HRESULT hr;
    std::optional<UINT> argument;
};

class Invocation {
public:
    Invocation(const DISPPARAMS& params, VARIANT* result);

    std::size_t Count() const { return count_; }
    // Given and not an absent optional argument (VT_ERROR DISP_E_PARAMNOTFOUND).
    bool Has(std::size_t i) const;
    const VARIANT& Arg(std::size_t i) const;

    std::int32_t I4(std::size_t i) const;
    std::int64_t I8(std::size_t i) const;
    bool Bool(std::size_t i) const;
    double R8(std::size_t i) const;
    std::string Text(std::size_t i) const;
    std::string TextOr(std::size_t i, const std::string& absent) const;
    host::Point3 Point(std::size_t i) const;
    std::optional<host::Point3> PointOr(std::size_t i) const;
    std::vector<double> Doubles(std::size_t i) const;
    host::Variable Variable(std::size_t i) const;
    // Filter types at i, filter data at i + 1: both or neither (DISP_E_PARAMNOTOPTIONAL).
    host::SelectionFilter Filter(std::size_t i) const;
    // Types at i, values at i + 1.
    host::XData XData(std::size_t i) const;

    // The value given to a property put.
    const VARIANT& PutValue() const;

    // Writes a by-reference out argument (VT_BYREF|VT_VARIANT, VT_BYREF|VT_DISPATCH or a
    // by-reference array of the value's type).
    void SetOut(std::size_t i, Variant value) const;
    void Return(Variant value);

    // Index into rgvarg of the caller's argument i.
    UINT Slot(std::size_t i) const { return static_cast<UINT>(params_.cArgs - 1 - i); }

private:
    template <class F>
    auto Read(std::size_t i, F convert) const;
    // Argument i coerced to type (by value), as DispInvoke passes it to the member.
    Variant Coerced(std::size_t i, VARTYPE type) const;

    const DISPPARAMS& params_;
    std::size_t count_;  // positional arguments
    VARIANT* result_;
};

}  // namespace orvik::win::server
