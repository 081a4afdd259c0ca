/*
 * Owns BSTR, SAFEARRAY and VARIANT values and converts between VARIANTs and the plain host values
 * the proxies use: numbers, points, number lists, system variables, XData and selection filters.
 * Readers first pass input through Direct, which copies out a by-reference VARIANT, and walk
 * arrays through ArrayView, which checks for one dimension and keeps the data locked during the
 * loop. Integer reads go through IntegerOf plus a range check, so any integer VARTYPE is accepted
 * when its value fits the target. A type that does not fit raises HostError(InvalidCall) naming
 * the wanted kind and the VARTYPE received.
 */
#include "win/com/ComValue.h"

#include <windows.h>

#include <limits>
#include <type_traits>

#include "base/WideText.h"

namespace orvik::win {

using host::HostError;
using host::HostErrorKind;

namespace {

// The VARTYPE is printed as a decimal number. For example, VT_ARRAY|VT_R8 appears as 8197 (8192 +
// 5).
[[noreturn]] void TypeMismatch(const char* wanted, VARTYPE got) {
    throw HostError(std::string("type mismatch: expected ") + wanted + ", got VARIANT type " +
                        std::to_string(got),
                    HostErrorKind::InvalidCall);
}

// Every failing HRESULT becomes HostError(InvalidCall). The value is printed as a signed decimal,
// so failure codes appear negative.
void Check(HRESULT hr, const char* what) {
    if (FAILED(hr)) {
        throw HostError(std::string(what) + " failed (HRESULT " + std::to_string(hr) + ")",
                        HostErrorKind::InvalidCall);
    }
}

// A VARIANT without VT_BYREF: the value itself, or a copy of what a reference points to.
class Direct {
public:
    // For a by-reference VARIANT, VariantCopyInd copies the referenced value into copy_, and reads
    // go there. Otherwise p_ points at the caller's VARIANT, which must outlive this Direct.
    explicit Direct(const VARIANT& v) : p_(&v) {
        if (v.vt & VT_BYREF) {
            Check(VariantCopyInd(copy_.get(), const_cast<VARIANT*>(&v)), "VariantCopyInd");
            p_ = copy_.get();
        }
    }
    const VARIANT& operator*() const { return *p_; }
    const VARIANT* operator->() const { return p_; }

private:
    Variant copy_;
    const VARIANT* p_;
};

// The data of a one-dimensional SAFEARRAY, locked while the view lives.
class ArrayView {
public:
    explicit ArrayView(SAFEARRAY* a) : a_(a) {
        // A null array leaves size 0 and takes no lock, so loops over it see no elements.
        if (!a_) return;
        if (SafeArrayGetDim(a_) != 1) {
            throw HostError("type mismatch: expected a one-dimensional array",
                            HostErrorKind::InvalidCall);
        }
        LONG lower = 0;
        // The defaults describe an empty range. Bounds 0..2 give size 3, and an upper bound below
        // the lower gives 0 rather than a wrapped count.
        LONG upper = -1;
        Check(SafeArrayGetLBound(a_, 1, &lower), "SafeArrayGetLBound");
        Check(SafeArrayGetUBound(a_, 1, &upper), "SafeArrayGetUBound");
        size_ = upper >= lower ? static_cast<std::size_t>(upper - lower + 1) : 0;
        // data_ is set only when the lock succeeds, and the destructor unlocks only then.
        Check(SafeArrayAccessData(a_, &data_), "SafeArrayAccessData");
    }
    ArrayView(const ArrayView&) = delete;
    ArrayView& operator=(const ArrayView&) = delete;
    ~ArrayView() {
        if (data_) SafeArrayUnaccessData(a_);
    }
    std::size_t size() const { return size_; }
    template <class T>
    const T& at(std::size_t i) const {
        // No bounds or element-type check is made here. The caller must pick a T that matches the
        // array's VARTYPE and keep i below size().
        return static_cast<const T*>(data_)[i];
    }

private:
    SAFEARRAY* a_;
    void* data_ = nullptr;
    std::size_t size_ = 0;
};

// The match is exact, so a VT_BYREF array fails. This is why callers pass the value through Direct
// first.
bool IsArrayOf(const VARIANT& v, VARTYPE element) { return v.vt == (VT_ARRAY | element); }

template <class T>
bool Fits(long long value) {
    // For example, 40000 fails for std::int16_t, whose maximum is 32767. For std::int64_t the
    // check always passes.
    return value >= std::numeric_limits<T>::min() && value <= std::numeric_limits<T>::max();
}

// Any integer VARIANT as a 64-bit value; nullopt for other types.
std::optional<long long> IntegerOf(const VARIANT& v) {
    // Any other VARTYPE, including VT_BOOL and the real types, gives nullopt, leaving the caller
    // to decide.
    switch (v.vt) {
        case VT_I1: return v.cVal;
        case VT_UI1: return v.bVal;
        case VT_I2: return v.iVal;
        case VT_UI2: return v.uiVal;
        case VT_I4: return v.lVal;
        case VT_UI4: return v.ulVal;
        case VT_INT: return v.intVal;
        case VT_UINT: return v.uintVal;
        case VT_I8: return v.llVal;
        default: return std::nullopt;
    }
}

template <class T>
T IntegerAs(const VARIANT& value, const char* wanted) {
    const Direct v(value);
    const auto i = IntegerOf(*v);
    // Values are refused rather than truncated when they do not fit. For example, a VT_I4 of 70000
    // read by ToI2 throws, naming "a 16-bit integer" and type 3.
    if (!i || !Fits<T>(*i)) TypeMismatch(wanted, v->vt);
    return static_cast<T>(*i);
}

template <class T>
std::vector<T> NumbersOf(const VARIANT& value, const char* wanted) {
    const Direct v(value);
    // An absent array reads as no numbers rather than as a mismatch.
    if (v->vt == VT_EMPTY) return {};
    std::vector<T> out;
    if (IsArrayOf(*v, VT_R8) && std::is_floating_point_v<T>) {
        const ArrayView a(v->parray);
        for (std::size_t i = 0; i < a.size(); ++i) out.push_back(static_cast<T>(a.at<double>(i)));
    } else if (IsArrayOf(*v, VT_I2) && std::is_integral_v<T>) {
        const ArrayView a(v->parray);
        // A SHORT always fits the integer targets used here (int16 and int32), so no range check
        // is made.
        for (std::size_t i = 0; i < a.size(); ++i) out.push_back(static_cast<T>(a.at<SHORT>(i)));
    } else if (IsArrayOf(*v, VT_I4) && std::is_integral_v<T>) {
        const ArrayView a(v->parray);
        for (std::size_t i = 0; i < a.size(); ++i) {
            const LONG x = a.at<LONG>(i);
            // For example, an element of 70000 in a VT_I4 array read by ToI2Array throws.
            if (!Fits<T>(x)) TypeMismatch(wanted, v->vt);
            out.push_back(static_cast<T>(x));
        }
    } else if (IsArrayOf(*v, VT_VARIANT)) {
        const ArrayView a(v->parray);
        for (std::size_t i = 0; i < a.size(); ++i) {
            // VARIANT elements are converted one at a time: reals through ToR8, which also takes
            // integers, and integers through IntegerAs, which checks range. A non-numeric element
            // throws.
            if constexpr (std::is_floating_point_v<T>) {
                out.push_back(static_cast<T>(ToR8(a.at<VARIANT>(i))));
            } else {
                out.push_back(IntegerAs<T>(a.at<VARIANT>(i), wanted));
            }
        }
    } else {
        TypeMismatch(wanted, v->vt);
    }
    return out;
}

// These ranges decide both MakeXDataValue and ToXDataValue, so writing and reading a value under
// the same code use the same VARIANT kind.
bool IsStringCode(int code) { return code >= 1000 && code <= 1009; }
bool IsPointCode(int code) { return code >= 1010 && code <= 1013; }
bool IsRealCode(int code) { return code >= 1040 && code <= 1042; }

[[noreturn]] void XDataMismatch(int code) {
    throw HostError("type mismatch: XData value of group " + std::to_string(code),
                    HostErrorKind::InvalidCall);
}

// The VARIANT of one XData value as its group code types it.
Variant MakeXDataValue(int code, const host::XDataValue& value) {
    // Accepts an int16 or int32 alternative, widened to 64 bits. Anything else throws through
    // XDataMismatch, which never returns.
    const auto integer = [&]() -> long long {
        if (const auto* i = std::get_if<std::int16_t>(&value)) return *i;
        if (const auto* i = std::get_if<std::int32_t>(&value)) return *i;
        XDataMismatch(code);
    };
    if (IsStringCode(code)) {
        if (const auto* s = std::get_if<std::string>(&value)) return MakeText(*s);
        XDataMismatch(code);
    }
    if (IsPointCode(code)) {
        if (const auto* p = std::get_if<std::vector<double>>(&value)) return MakeDoubles(*p);
        XDataMismatch(code);
    }
    if (IsRealCode(code)) {
        if (const auto* d = std::get_if<double>(&value)) return MakeR8(*d);
        // Real codes also accept integers. For example, int32 5 under code 1040 is sent as VT_R8
        // 5.0, while a text value throws.
        return MakeR8(static_cast<double>(integer()));
    }
    // 1070 is 16-bit only, as the host has it: a 32-bit value is refused, not narrowed.
    if (code == 1070) {
        if (const auto* i = std::get_if<std::int16_t>(&value)) return MakeI2(*i);
        XDataMismatch(code);
    }
    // Code 1071 takes int16 or int32 and always sends VT_I4.
    if (code == 1071) return MakeI4(static_cast<std::int32_t>(integer()));
    // For any other code, the alternative held picks the VARIANT type, and a vector of reals
    // becomes a VT_R8 array.
    return std::visit(
        [](const auto& x) -> Variant {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::string>) return MakeText(x);
            else if constexpr (std::is_same_v<T, std::int16_t>) return MakeI2(x);
            else if constexpr (std::is_same_v<T, std::int32_t>) return MakeI4(x);
            else if constexpr (std::is_same_v<T, double>) return MakeR8(x);
            else return MakeDoubles(x);
        },
        value);
}

host::XDataValue ToXDataValue(int code, const VARIANT& value) {
    if (IsStringCode(code)) return ToText(value);
    if (IsPointCode(code)) return ToDoubles(value);
    if (IsRealCode(code)) return ToR8(value);
    if (code == 1070) return ToI2(value);
    if (code == 1071) return ToI4(value);
    // For unlisted codes, the VARIANT's own type picks the result. Anything not matched below goes
    // to ToI4, which throws for non-integers.
    const Direct v(value);
    if (v->vt == VT_BSTR) return ToText(*v);
    if (v->vt == VT_I2) return v->iVal;
    if (v->vt == VT_R8 || v->vt == VT_R4) return ToR8(*v);
    if (v->vt & VT_ARRAY) return ToDoubles(*v);
    return ToI4(*v);
}

}  // namespace

// --- text ---------------------------------------------------------------------------------

std::string Utf8(BSTR text) { return text ? base::Utf8({text, SysStringLen(text)}) : std::string(); }

// --- Bstr ---------------------------------------------------------------------------------

Bstr::Bstr(const std::string& utf8) : Bstr(base::Wide(utf8)) {}

// The length is passed explicitly, so the whole wide string, including any embedded NUL, is
// copied. A null result is reported as std::bad_alloc.
Bstr::Bstr(const std::wstring& text)
    : b_(SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {
    if (!b_) throw std::bad_alloc();
}

// Takes the BSTR without copying it, and frees it when this Bstr ends.
Bstr Bstr::Adopt(BSTR owned) {
    Bstr b;
    b.b_ = owned;
    return b;
}

Bstr& Bstr::operator=(Bstr&& other) noexcept {
    // The self-check keeps a self-move from freeing the string it would then keep.
    if (this != &other) {
        SysFreeString(b_);
        b_ = std::exchange(other.b_, nullptr);
    }
    return *this;
}

Bstr::~Bstr() { SysFreeString(b_); }

std::string Bstr::Utf8() const { return win::Utf8(b_); }

// --- SafeArray ----------------------------------------------------------------------------

SafeArray::SafeArray(VARTYPE elementType, std::size_t count)
    : a_(SafeArrayCreateVector(elementType, 0, static_cast<ULONG>(count))) {
    // The array is a vector with lower bound 0. A null result is reported as std::bad_alloc.
    if (!a_) throw std::bad_alloc();
}

SafeArray SafeArray::Adopt(SAFEARRAY* owned) {
    SafeArray a;
    a.a_ = owned;
    return a;
}

SafeArray& SafeArray::operator=(SafeArray&& other) noexcept {
    if (this != &other) {
        if (a_) SafeArrayDestroy(a_);
        a_ = std::exchange(other.a_, nullptr);
    }
    return *this;
}

SafeArray::~SafeArray() {
    if (a_) SafeArrayDestroy(a_);
}

void SafeArray::Put(long index, void* element) {
    LONG i = index;
    // A copy is made because SafeArrayPutElement takes the index by pointer.
    Check(SafeArrayPutElement(a_, &i, element), "SafeArrayPutElement");
}

// --- Variant ------------------------------------------------------------------------------

Variant::Variant() { VariantInit(&v_); }

Variant::Variant(const Variant& other) {
    // VariantCopy clears its destination first, so the destination must be initialised before the
    // copy.
    VariantInit(&v_);
    Check(VariantCopy(&v_, const_cast<VARIANT*>(&other.v_)), "VariantCopy");
}

// The source is reset to VT_EMPTY, so its destructor has nothing to clear.
Variant::Variant(Variant&& other) noexcept : v_(other.v_) { VariantInit(&other.v_); }

Variant& Variant::operator=(Variant other) noexcept {
    // The parameter arrives already copied or moved. After the swap, the old value is cleared when
    // the parameter ends.
    std::swap(v_, other.v_);
    return *this;
}

Variant::~Variant() { VariantClear(&v_); }

Variant Variant::Adopt(const VARIANT& owned) {
    Variant v;
    // Takes the value bit for bit; the caller must not clear owned afterwards.
    v.v_ = owned;
    return v;
}

Variant Variant::Copy(const VARIANT& source) {
    Variant v;
    Check(VariantCopy(&v.v_, const_cast<VARIANT*>(&source)), "VariantCopy");
    return v;
}

// Cleared first so that a value written through the returned pointer does not leak the previous
// one.
VARIANT* Variant::Out() {
    VariantClear(&v_);
    return &v_;
}

VARIANT Variant::Detach() {
    VARIANT out = v_;
    // The caller now owns the returned VARIANT and must clear it.
    VariantInit(&v_);
    return out;
}

// --- making VARIANTs ----------------------------------------------------------------------

Variant MakeI2(std::int16_t value) {
    Variant v;
    v.get()->vt = VT_I2;
    v.get()->iVal = value;
    return v;
}

Variant MakeI4(std::int32_t value) {
    Variant v;
    v.get()->vt = VT_I4;
    v.get()->lVal = value;
    return v;
}

Variant MakeI8(std::int64_t value) {
    Variant v;
    v.get()->vt = VT_I8;
    v.get()->llVal = value;
    return v;
}

Variant MakeR8(double value) {
    Variant v;
    v.get()->vt = VT_R8;
    v.get()->dblVal = value;
    return v;
}

Variant MakeBool(bool value) {
    Variant v;
    v.get()->vt = VT_BOOL;
    v.get()->boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    return v;
}

Variant MakeText(const std::string& utf8) {
    Variant v;
    // The BSTR is made before vt is set. If Bstr throws, v is still VT_EMPTY and its destructor
    // frees nothing.
    v.get()->bstrVal = Bstr(utf8).Detach();
    v.get()->vt = VT_BSTR;
    return v;
}

Variant MakeDispatch(IDispatch* object) {
    Variant v;
    // The Variant takes a reference of its own, which its clear releases; the caller keeps its own
    // reference. A null object gives VT_DISPATCH holding null.
    if (object) object->AddRef();
    v.get()->vt = VT_DISPATCH;
    v.get()->pdispVal = object;
    return v;
}

Variant MakeMissing() {
    Variant v;
    v.get()->vt = VT_ERROR;
    // VT_ERROR with DISP_E_PARAMNOTFOUND is the automation convention for an omitted optional
    // argument.
    v.get()->scode = DISP_E_PARAMNOTFOUND;
    return v;
}

Variant MakeArray(SafeArray array) {
    VARTYPE element = VT_EMPTY;
    // The element type is read from the array before Detach moves ownership into the VARIANT. For
    // example, an R8 array yields VT_ARRAY|VT_R8.
    Check(SafeArrayGetVartype(array.get(), &element), "SafeArrayGetVartype");
    Variant v;
    v.get()->parray = array.Detach();
    v.get()->vt = static_cast<VARTYPE>(VT_ARRAY | element);
    return v;
}

Variant MakePoint(const host::Point3& p) { return MakeDoubles({p.x, p.y, p.z}); }

namespace {

// A one-dimensional array of type elementType, each value put as Element (the C type of it).
template <class Element, class Value>
Variant MakeArrayOf(VARTYPE elementType, const std::vector<Value>& values) {
    SafeArray a(elementType, values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Each value is converted to the element's C type before being put, for example
        // std::int16_t to SHORT.
        Element element = values[i];
        a.Put(static_cast<long>(i), &element);
    }
    return MakeArray(std::move(a));
}

}  // namespace

Variant MakeDoubles(const std::vector<double>& values) { return MakeArrayOf<double>(VT_R8, values); }

Variant MakeI2Array(const std::vector<std::int16_t>& values) { return MakeArrayOf<SHORT>(VT_I2, values); }

Variant MakeI4Array(const std::vector<std::int32_t>& values) { return MakeArrayOf<LONG>(VT_I4, values); }

// --- reading VARIANTs ---------------------------------------------------------------------

bool IsMissing(const VARIANT& value) {
    const Direct v(value);
    // Both VT_EMPTY and the omitted-argument marker count as missing.
    return v->vt == VT_EMPTY || (v->vt == VT_ERROR && v->scode == DISP_E_PARAMNOTFOUND);
}

std::int16_t ToI2(const VARIANT& v) { return IntegerAs<std::int16_t>(v, "a 16-bit integer"); }
std::int32_t ToI4(const VARIANT& v) { return IntegerAs<std::int32_t>(v, "an integer"); }
std::int64_t ToI8(const VARIANT& v) { return IntegerAs<std::int64_t>(v, "a 64-bit integer"); }

// VT_R4 is widened and integers are converted; VT_BOOL and text throw.
double ToR8(const VARIANT& value) {
    const Direct v(value);
    if (v->vt == VT_R8) return v->dblVal;
    if (v->vt == VT_R4) return v->fltVal;
    if (const auto i = IntegerOf(*v)) return static_cast<double>(*i);
    TypeMismatch("a real", v->vt);
}

bool ToBool(const VARIANT& value) {
    const Direct v(value);
    // VARIANT_FALSE is 0, so any other boolean bit pattern reads as true, as does any nonzero
    // integer.
    if (v->vt == VT_BOOL) return v->boolVal != VARIANT_FALSE;
    if (const auto i = IntegerOf(*v)) return *i != 0;
    TypeMismatch("a boolean", v->vt);
}

std::string ToText(const VARIANT& value) {
    const Direct v(value);
    if (v->vt != VT_BSTR) TypeMismatch("a text", v->vt);
    return Utf8(v->bstrVal);
}

// By-reference values are followed here rather than through Direct. Direct's copy would be cleared
// on return, and the borrowed pointer would lose the reference it relied on.
IDispatch* ToDispatch(const VARIANT& value) {
    if (value.vt == (VT_BYREF | VT_DISPATCH)) return value.ppdispVal ? *value.ppdispVal : nullptr;
    if (value.vt == (VT_BYREF | VT_VARIANT)) return ToDispatch(*value.pvarVal);
    if (value.vt == VT_EMPTY) return nullptr;
    if (value.vt != VT_DISPATCH) TypeMismatch("an object", value.vt);
    return value.pdispVal;
}

host::Point3 ToPoint(const VARIANT& v) {
    // For example, {1, 2} gives (1, 2, 0), and {1, 2, 3, 4} throws, naming 4.
    const std::vector<double> xyz = ToDoubles(v);
    if (xyz.size() != 2 && xyz.size() != 3) {
        throw HostError("type mismatch: a point has 2 or 3 coordinates, not " +
                            std::to_string(xyz.size()),
                        HostErrorKind::InvalidCall);
    }
    return {xyz[0], xyz[1], xyz.size() == 3 ? xyz[2] : 0.0};
}

std::vector<double> ToDoubles(const VARIANT& v) { return NumbersOf<double>(v, "an array of reals"); }

std::vector<std::int16_t> ToI2Array(const VARIANT& v) {
    return NumbersOf<std::int16_t>(v, "an array of 16-bit integers");
}

std::vector<std::int32_t> ToI4Array(const VARIANT& v) {
    return NumbersOf<std::int32_t>(v, "an array of integers");
}

std::vector<Variant> ToVariants(const VARIANT& value) {
    const Direct v(value);
    if (v->vt == VT_EMPTY) return {};
    const bool objects = IsArrayOf(*v, VT_DISPATCH);
    if (!objects && !IsArrayOf(*v, VT_VARIANT)) TypeMismatch("an array of VARIANTs or objects", v->vt);
    const ArrayView a(v->parray);
    std::vector<Variant> out;
    out.reserve(a.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        out.push_back(objects ? MakeDispatch(a.at<IDispatch*>(i)) : Variant::Copy(a.at<VARIANT>(i)));
    return out;
}

// --- system variables ---------------------------------------------------------------------

Variant MakeVariable(const host::Variable& value) {
    return std::visit(
        [](const auto& x) -> Variant {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::int16_t>) return MakeI2(x);
            else if constexpr (std::is_same_v<T, std::int32_t>) return MakeI4(x);
            else if constexpr (std::is_same_v<T, double>) return MakeR8(x);
            else if constexpr (std::is_same_v<T, std::string>) return MakeText(x);
            else return MakePoint(x);
        },
        value);
}

host::Variable ToVariable(const VARIANT& value) {
    const Direct v(value);
    // VT_I2 and VT_I4 stay distinct, so a value written back keeps its width. VT_R4 is widened,
    // and any array is read as a point, so it must hold 2 or 3 numbers.
    switch (v->vt) {
        case VT_I2: return std::int16_t{v->iVal};
        case VT_I4: return std::int32_t{v->lVal};
        case VT_R8:
        case VT_R4: return ToR8(*v);
        case VT_BSTR: return ToText(*v);
        default:
            if (v->vt & VT_ARRAY) return ToPoint(*v);
            TypeMismatch("a system variable's value", v->vt);
    }
}

// --- XData --------------------------------------------------------------------------------

XDataArgs MakeXData(const host::XData& data) {
    // The lengths are checked before any array is built.
    if (data.types.size() != data.values.size()) {
        throw HostError("XData: types and values differ in length", HostErrorKind::InvalidCall);
    }
    SafeArray values(VT_VARIANT, data.values.size());
    for (std::size_t i = 0; i < data.values.size(); ++i) {
        // Put stores its own copy, so each element's VARIANT is cleared at the end of its
        // iteration.
        Variant element = MakeXDataValue(data.types[i], data.values[i]);
        values.Put(static_cast<long>(i), element.get());
    }
    return {MakeI2Array(data.types), MakeArray(std::move(values))};
}

host::XData ToXData(const VARIANT& types, const VARIANT& values) {
    host::XData data;
    data.types = ToI2Array(types);
    const std::vector<Variant> items = ToVariants(values);
    // Each value is read under the group code at the same index, so the counts must match. For
    // example, 3 types with 2 values throws.
    if (items.size() != data.types.size()) {
        throw HostError("XData: types and values differ in length", HostErrorKind::InvalidCall);
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        data.values.push_back(ToXDataValue(data.types[i], *items[i].get()));
    }
    return data;
}

// --- selection filters --------------------------------------------------------------------

FilterArgs MakeFilter(const host::SelectionFilter& filter) {
    // An empty filter is sent as two absent arguments, which ToFilter reads back as an empty
    // filter.
    if (filter.empty()) return {MakeMissing(), MakeMissing()};
    SafeArray data(VT_VARIANT, filter.data.size());
    for (std::size_t i = 0; i < filter.data.size(); ++i) {
        Variant element = MakeText(filter.data[i]);
        data.Put(static_cast<long>(i), element.get());
    }
    return {MakeI2Array(filter.types), MakeArray(std::move(data))};
}

host::SelectionFilter ToFilter(const VARIANT& types, const VARIANT& data) {
    host::SelectionFilter filter;
    // The early return applies only when both are absent. If only one is absent, an absent
    // VT_ERROR throws a mismatch, and an absent VT_EMPTY reads as empty, so the length check then
    // decides.
    if (IsMissing(types) && IsMissing(data)) return filter;
    filter.types = ToI2Array(types);
    // Every data element must be a BSTR; any other type throws.
    for (const Variant& item : ToVariants(data)) filter.data.push_back(ToText(*item.get()));
    if (filter.types.size() != filter.data.size()) {
        throw HostError("selection filter: types and data differ in length",
                        HostErrorKind::InvalidCall);
    }
    return filter;
}

}  // namespace orvik::win
