/*
 * Reads one IDispatch call's arguments by the caller's index, mapping index i to rgvarg slot cArgs
 * - 1 - i. Readers of declared types coerce through VariantChangeType. Readers of VARIANT shapes
 * use the ComValue converters and turn an InvalidCall HostError into a type mismatch. Failures are
 * raised as DispatchFault with the HRESULT and, where known, the rgvarg index of the bad argument.
 */
#include "win/server/Invocation.h"

namespace orvik::win::server {

// Named arguments are left out of the count. A property put with cArgs 2 and cNamedArgs 1 has one
// positional argument, at Slot(0) = 1.
Invocation::Invocation(const DISPPARAMS& params, VARIANT* result)
    : params_(params), count_(params.cArgs - params.cNamedArgs), result_(result) {}

// An index past the end counts as not given and does not throw.
bool Invocation::Has(std::size_t i) const { return i < count_ && !IsMissing(Arg(i)); }

const VARIANT& Invocation::Arg(std::size_t i) const {
    if (i >= count_) throw DispatchFault{DISP_E_BADPARAMCOUNT, std::nullopt};
    return params_.rgvarg[Slot(i)];
}

template <class F>
auto Invocation::Read(std::size_t i, F convert) const {
    const VARIANT& v = Arg(i);
    // A missing argument is rejected here, before the converter sees it.
    if (IsMissing(v)) throw DispatchFault{DISP_E_PARAMNOTOPTIONAL, Slot(i)};
    try {
        return convert(v);
    } catch (const host::HostError& e) {
        // Only InvalidCall becomes a type mismatch; any other host error propagates unchanged.
        if (e.kind() != host::HostErrorKind::InvalidCall) throw;
        throw DispatchFault{DISP_E_TYPEMISMATCH, Slot(i)};
    }
}

Variant Invocation::Coerced(std::size_t i, VARTYPE type) const {
    const VARIANT& v = Arg(i);
    if (IsMissing(v)) throw DispatchFault{DISP_E_PARAMNOTOPTIONAL, Slot(i)};
    Variant out;
    // VariantChangeType reads through VT_BYREF, as DispInvoke does.
    const HRESULT hr = VariantChangeType(out.get(), const_cast<VARIANT*>(&v), 0, type);
    // Overflow is kept as its own result, and every other failure reads as a type mismatch: text
    // "abc" to VT_I4 gives DISP_E_TYPEMISMATCH, while 3e10 to VT_I4 gives DISP_E_OVERFLOW.
    if (FAILED(hr)) throw DispatchFault{hr == DISP_E_OVERFLOW ? DISP_E_OVERFLOW : DISP_E_TYPEMISMATCH, Slot(i)};
    return out;
}

std::int32_t Invocation::I4(std::size_t i) const { return Coerced(i, VT_I4).get()->lVal; }
std::int64_t Invocation::I8(std::size_t i) const { return Coerced(i, VT_I8).get()->llVal; }
double Invocation::R8(std::size_t i) const { return Coerced(i, VT_R8).get()->dblVal; }
bool Invocation::Bool(std::size_t i) const { return Coerced(i, VT_BOOL).get()->boolVal != VARIANT_FALSE; }
std::string Invocation::Text(std::size_t i) const { return Utf8(Coerced(i, VT_BSTR).get()->bstrVal); }
host::Point3 Invocation::Point(std::size_t i) const {
    return Read(i, [](const VARIANT& v) { return ToPoint(v); });
}
std::vector<double> Invocation::Doubles(std::size_t i) const {
    return Read(i, [](const VARIANT& v) { return ToDoubles(v); });
}
host::Variable Invocation::Variable(std::size_t i) const {
    return Read(i, [](const VARIANT& v) { return ToVariable(v); });
}

std::string Invocation::TextOr(std::size_t i, const std::string& absent) const {
    // Only absence yields the default; a given argument of the wrong type still throws.
    return Has(i) ? Text(i) : absent;
}

std::optional<host::Point3> Invocation::PointOr(std::size_t i) const {
    if (!Has(i)) return std::nullopt;
    return Point(i);
}

host::SelectionFilter Invocation::Filter(std::size_t i) const {
    const bool types = Has(i);
    const bool data = Has(i + 1);
    if (!types && !data) return {};
    if (!types || !data) {
        // Names whichever one of the pair is missing. Filter(2) with count_ 3 and only the types
        // given points at index 3, which is not below count_, so the fault carries no slot.
        const std::size_t absent = types ? i + 1 : i;
        throw DispatchFault{DISP_E_PARAMNOTOPTIONAL, absent < count_ ? std::optional<UINT>(Slot(absent)) : std::nullopt};
    }
    // Read checks only argument i for absence; the data argument is known to be present from the
    // check above.
    return Read(i, [&](const VARIANT& t) { return ToFilter(t, Arg(i + 1)); });
}

host::XData Invocation::XData(std::size_t i) const {
    // Unlike Filter, both are required: a values argument that was not passed throws
    // DISP_E_BADPARAMCOUNT before the types are read.
    const VARIANT& values = Arg(i + 1);
    return Read(i, [&](const VARIANT& types) { return ToXData(types, values); });
}

const VARIANT& Invocation::PutValue() const {
    // Named arguments occupy rgvarg[0 .. cNamedArgs - 1], parallel to rgdispidNamedArgs, so k
    // indexes both.
    for (UINT k = 0; k < params_.cNamedArgs; ++k)
        if (params_.rgdispidNamedArgs[k] == DISPID_PROPERTYPUT) return params_.rgvarg[k];
    throw DispatchFault{DISP_E_PARAMNOTOPTIONAL, std::nullopt};
}

void Invocation::SetOut(std::size_t i, Variant value) const {
    // Called only for its range check on i.
    Arg(i);
    VARIANT& out = params_.rgvarg[Slot(i)];
    const VARTYPE type = value.type();
    if (out.vt == (VT_BYREF | VT_VARIANT)) {
        // The old content is cleared first so it is not leaked, then the new value's ownership
        // passes to the caller through Detach.
        VariantClear(out.pvarVal);
        *out.pvarVal = value.Detach();
    } else if (out.vt == (VT_BYREF | VT_DISPATCH) && type == VT_DISPATCH) {
        // The previous interface in the out slot is released before it is overwritten.
        if (*out.ppdispVal) (*out.ppdispVal)->Release();
        *out.ppdispVal = value.Detach().pdispVal;
    } else if ((out.vt & VT_BYREF) && (out.vt & VT_ARRAY) &&
               (type == VT_EMPTY || out.vt == (VT_BYREF | type))) {
        // An empty value stores a null array; otherwise the element type must match, for example a
        // VT_BYREF|VT_ARRAY|VT_R8 slot takes a VT_ARRAY|VT_R8 value.
        if (*out.pparray) SafeArrayDestroy(*out.pparray);
        *out.pparray = type == VT_EMPTY ? nullptr : value.Detach().parray;
    } else {
        throw DispatchFault{DISP_E_TYPEMISMATCH, Slot(i)};
    }
}

void Invocation::Return(Variant value) {
    // With no result pointer from the caller, the value is discarded.
    if (result_) *result_ = value.Detach();
}

}  // namespace orvik::win::server
