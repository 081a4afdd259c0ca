// Values crossing COM: owning wrappers for BSTR, SAFEARRAY and VARIANT, and the conversions
// between them and the plain values of host/Host.h, as client and test server both use them.
//
// Conversions from a VARIANT raise HostError(InvalidCall) when the VARIANT has another type.
#pragma once

#include <oaidl.h>
#include <oleauto.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/Host.h"

namespace orvik::win {

// One BSTR, freed when the wrapper ends.
class Bstr {
public:
    Bstr() = default;
    explicit Bstr(const std::string& utf8);
    explicit Bstr(const std::wstring& text);
    static Bstr Adopt(BSTR owned);
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    Bstr(Bstr&& other) noexcept : b_(std::exchange(other.b_, nullptr)) {}
    Bstr& operator=(Bstr&& other) noexcept;
    ~Bstr();

    BSTR get() const { return b_; }
    BSTR Detach() { return std::exchange(b_, nullptr); }
    std::string Utf8() const;

private:
    BSTR b_ = nullptr;
};
std::string Utf8(BSTR text);  // a null BSTR is the empty string

// One SAFEARRAY of one dimension (lower bound 0), destroyed when the wrapper ends.
class SafeArray {
public:
    SafeArray() = default;
    SafeArray(VARTYPE elementType, std::size_t count);
    static SafeArray Adopt(SAFEARRAY* owned);
    SafeArray(const SafeArray&) = delete;
    SafeArray& operator=(const SafeArray&) = delete;
    SafeArray(SafeArray&& other) noexcept : a_(std::exchange(other.a_, nullptr)) {}
    SafeArray& operator=(SafeArray&& other) noexcept;
    ~SafeArray();

    SAFEARRAY* get() const { return a_; }
    SAFEARRAY* Detach() { return std::exchange(a_, nullptr); }
    // Puts one element (copied: a BSTR or VARIANT element gets a copy of its own).
    void Put(long index, void* element);

private:
    SAFEARRAY* a_ = nullptr;
};

// One VARIANT, cleared when the wrapper ends; copies are deep (VariantCopy).
class Variant {
public:
    Variant();
    Variant(const Variant& other);
    Variant(Variant&& other) noexcept;
    Variant& operator=(Variant other) noexcept;
    ~Variant();
    static Variant Adopt(const VARIANT& owned);  // takes over what owned holds
    static Variant Copy(const VARIANT& v);

    VARIANT* get() { return &v_; }
    const VARIANT* get() const { return &v_; }
    VARIANT* Out();  // cleared first
    VARTYPE type() const { return v_.vt; }
    VARIANT Detach();

private:
    VARIANT v_;
};

// Making VARIANTs.
Variant MakeI2(std::int16_t value);
Variant MakeI4(std::int32_t value);
Variant MakeI8(std::int64_t value);
Variant MakeR8(double value);
Variant MakeBool(bool value);
Variant MakeText(const std::string& utf8);
Variant MakeDispatch(IDispatch* object);  // adds a reference of its own
Variant MakeMissing();                    // an absent optional argument
Variant MakeArray(SafeArray array);       // VT_ARRAY | the element type
Variant MakePoint(const host::Point3& p);  // VT_ARRAY|VT_R8 of 3
Variant MakeDoubles(const std::vector<double>& values);  // flat VT_ARRAY|VT_R8
Variant MakeI2Array(const std::vector<std::int16_t>& values);
Variant MakeI4Array(const std::vector<std::int32_t>& values);

// Reading VARIANTs (a VT_BYREF VARIANT is read through).
bool IsMissing(const VARIANT& v);  // absent optional argument (or VT_EMPTY)
std::int16_t ToI2(const VARIANT& v);
std::int32_t ToI4(const VARIANT& v);  // any integer type that fits
std::int64_t ToI8(const VARIANT& v);
double ToR8(const VARIANT& v);        // reals and integers
bool ToBool(const VARIANT& v);
std::string ToText(const VARIANT& v);
IDispatch* ToDispatch(const VARIANT& v);  // borrowed; null for VT_EMPTY / null dispatch
host::Point3 ToPoint(const VARIANT& v);   // VT_ARRAY of R8 or of numeric VARIANTs, 2 or 3
std::vector<double> ToDoubles(const VARIANT& v);
std::vector<std::int16_t> ToI2Array(const VARIANT& v);
std::vector<std::int32_t> ToI4Array(const VARIANT& v);
// The elements of VT_ARRAY|VT_VARIANT, or of VT_ARRAY|VT_DISPATCH as VT_DISPATCH VARIANTs; copied.
std::vector<Variant> ToVariants(const VARIANT& v);

// System variables: int16 as VT_I2, int32 as VT_I4, real VT_R8, text BSTR, point R8 array.
Variant MakeVariable(const host::Variable& value);
host::Variable ToVariable(const VARIANT& v);

// XData: types VT_ARRAY|VT_I2, values VT_ARRAY|VT_VARIANT typed by group code.
struct XDataArgs {
    Variant types;
    Variant values;
};
XDataArgs MakeXData(const host::XData& data);
// Empty XData is both VT_EMPTY or both empty arrays.
host::XData ToXData(const VARIANT& types, const VARIANT& values);

// Selection filter: VT_ARRAY|VT_I2 types and VT_ARRAY|VT_VARIANT of BSTR data; an empty
// filter is two absent arguments.
struct FilterArgs {
    Variant types;
    Variant data;
};
FilterArgs MakeFilter(const host::SelectionFilter& filter);
host::SelectionFilter ToFilter(const VARIANT& types, const VARIANT& data);

}  // namespace orvik::win
