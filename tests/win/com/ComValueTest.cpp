// Values through VARIANTs and back, as they cross COM in both directions.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "win/com/ComValue.h"
#include "win/com/HResult.h"

namespace orvik::win {
namespace {

using host::HostError;
using host::HostErrorKind;
using host::Point3;

// A string outside ASCII must come back byte for byte both through a BSTR and through a text
// VARIANT; a null BSTR reads as an empty string instead of failing.
TEST(ComValue, JapaneseTextSurvivesBstr) {
    const std::string text = "三斜 求積表 ①";
    EXPECT_EQ(Bstr(text).Utf8(), text);
    EXPECT_EQ(ToText(*MakeText(text).get()), text);
    EXPECT_EQ(Utf8(nullptr), "");
}

// A point goes out as a SAFEARRAY of VT_R8. On the way in, ToPoint also takes an array of VARIANTs
// whose numbers may be integers or doubles.
TEST(ComValue, PointIsThreeDoublesAndAcceptsNumberVariants) {
    const Variant p = MakePoint({1.5, -2, 3});
    EXPECT_EQ(p.type(), VT_ARRAY | VT_R8);
    EXPECT_EQ(ToPoint(*p.get()), (Point3{1.5, -2, 3}));

    // Only two elements, an I4 and an R8: the expected point {4, 5.5, 0} shows the missing z reads
    // as 0 and the 4 is widened to a double.
    SafeArray numbers(VT_VARIANT, 2);
    Variant x = MakeI4(4);
    Variant y = MakeR8(5.5);
    numbers.Put(0, x.get());
    numbers.Put(1, y.get());
    EXPECT_EQ(ToPoint(*MakeArray(std::move(numbers)).get()), (Point3{4, 5.5, 0}));
    // A single number is too few for a point and is rejected as a HostError.
    EXPECT_THROW(ToPoint(*MakeDoubles({1}).get()), HostError);
}

// ToI2 and ToR8 follow a VT_BYREF|VT_VARIANT to the VARIANT it points at; ToR8 widens the I2 7 to
// 7.0.
TEST(ComValue, ByReferenceValuesAreReadThrough) {
    // target is declared before ref, so it is destroyed after ref, which points into it.
    Variant target = MakeI2(7);
    Variant ref;
    ref.get()->vt = VT_BYREF | VT_VARIANT;
    ref.get()->pvarVal = target.get();
    EXPECT_EQ(ToI2(*ref.get()), 7);
    EXPECT_EQ(ToR8(*ref.get()), 7.0);
}

// An omitted optional argument is a VT_ERROR holding DISP_E_PARAMNOTFOUND. IsMissing must tell it
// apart from an I4 of 0.
TEST(ComValue, AbsentArgumentIsParamNotFound) {
    const Variant missing = MakeMissing();
    EXPECT_EQ(missing.type(), VT_ERROR);
    EXPECT_EQ(missing.get()->scode, DISP_E_PARAMNOTFOUND);
    EXPECT_TRUE(IsMissing(*missing.get()));
    EXPECT_FALSE(IsMissing(*MakeI4(0).get()));
}

// Each alternative of host::Variable has its own VARTYPE. An int16 stays VT_I2 rather than
// widening to VT_I4, so reading it back yields the same alternative.
TEST(ComValue, VariablesKeepTheirIntegerWidth) {
    const host::Variable values[] = {std::int16_t{1}, std::int32_t{70000}, 0.25,
                                     std::string("H_TEXT"), Point3{1, 2, 3}};
    const VARTYPE types[] = {VT_I2, VT_I4, VT_R8, VT_BSTR, VT_ARRAY | VT_R8};
    for (std::size_t i = 0; i < std::size(values); ++i) {
        const Variant v = MakeVariable(values[i]);
        EXPECT_EQ(v.type(), types[i]) << i;
        EXPECT_EQ(ToVariable(*v.get()), values[i]) << i;
    }
}

// The group code picks each value's VARIANT type: 1001 and 1000 a BSTR, 1010 a double array, 1040
// an R8, 1070 an I2, 1071 an I4.
TEST(ComValue, XDataIsTypedByGroupCode) {
    host::XData data{{1001, 1000, 1010, 1040, 1070, 1071},
                     {std::string("LT_ORVIK"), std::string("1,2.0,3.0,4.0"),
                      std::vector<double>{1, 2, 3}, 2.5, std::int16_t{3}, std::int32_t{-70000}}};
    // Types and values travel as two parallel arrays, an I2 array of codes and a VARIANT array of
    // values.
    const XDataArgs args = MakeXData(data);
    EXPECT_EQ(args.types.type(), VT_ARRAY | VT_I2);
    EXPECT_EQ(args.values.type(), VT_ARRAY | VT_VARIANT);
    const std::vector<Variant> values = ToVariants(*args.values.get());
    const VARTYPE expected[] = {VT_BSTR, VT_BSTR, VT_ARRAY | VT_R8, VT_R8, VT_I2, VT_I4};
    for (std::size_t i = 0; i < values.size(); ++i) EXPECT_EQ(values[i].type(), expected[i]) << i;

    // ToXData rebuilds the pairs from the two arrays and must return both lists unchanged.
    const host::XData back = ToXData(*args.types.get(), *args.values.get());
    EXPECT_EQ(back.types, data.types);
    EXPECT_EQ(back.values, data.values);

    // A 32-bit value for 1070 (even one that would fit), a string where a point belongs.
    EXPECT_THROW(MakeXData({{1070}, {std::int32_t{1}}}), HostError);
    EXPECT_THROW(MakeXData({{1010}, {std::string("x")}}), HostError);
}

// An empty VARIANT pair and the arrays made from empty XData both read back as no XData.
TEST(ComValue, EmptyXDataEitherWay) {
    const Variant empty;
    EXPECT_TRUE(ToXData(*empty.get(), *empty.get()).empty());
    const XDataArgs none = MakeXData({});
    EXPECT_TRUE(ToXData(*none.types.get(), *none.values.get()).empty());
}

// An empty filter is passed as two missing arguments, not as two empty arrays, and those read back
// as an empty filter.
TEST(ComValue, FilterIsTwoArraysOrTwoAbsentArguments) {
    const FilterArgs none = MakeFilter({});
    EXPECT_TRUE(IsMissing(*none.types.get()) && IsMissing(*none.data.get()));
    EXPECT_TRUE(ToFilter(*none.types.get(), *none.data.get()).empty());

    const host::SelectionFilter filter{{0, 8}, {"TEXT,CIRCLE", "H_*"}};
    const FilterArgs args = MakeFilter(filter);
    EXPECT_EQ(args.types.type(), VT_ARRAY | VT_I2);
    const host::SelectionFilter back = ToFilter(*args.types.get(), *args.data.get());
    EXPECT_EQ(back.types, filter.types);
    EXPECT_EQ(back.data, filter.data);
}

// Each read of the wrong type must throw a HostError of kind InvalidCall. The I4 70000 fails ToI2
// because it does not fit 16 bits, and a bool has no host::Variable alternative.
TEST(ComValue, WrongTypesAreInvalidCalls) {
    const std::function<void()> reads[] = {
        [] { ToText(*MakeI4(1).get()); },
        [] { ToI2(*MakeI4(70000).get()); },
        [] { ToI4(*MakeText("1").get()); },
        [] { ToR8(*MakeText("1.5").get()); },
        [] { ToDoubles(*MakeText("1").get()); },
        [] { ToVariable(*MakeBool(true).get()); },
    };
    // An exception other than HostError is not caught here and fails the whole test.
    for (const auto& read : reads) {
        try {
            read();
            ADD_FAILURE() << "no error";
        } catch (const HostError& e) {
            EXPECT_EQ(e.kind(), HostErrorKind::InvalidCall) << e.what();
        }
    }
}

// KindOf sorts HRESULTs as the cases list them: rejected or retry-later calls are Busy, lost
// connections Gone, dispatch and argument errors InvalidCall, and anything else Failed.
TEST(HResult, KindsOfFailures) {
    const std::pair<HRESULT, HostErrorKind> cases[] = {
        {RPC_E_CALL_REJECTED, HostErrorKind::Busy},
        {RPC_E_SERVERCALL_RETRYLATER, HostErrorKind::Busy},
        {RPC_E_DISCONNECTED, HostErrorKind::Gone},
        {static_cast<HRESULT>(0x800706BA), HostErrorKind::Gone},
        {static_cast<HRESULT>(0x800706BE), HostErrorKind::Gone},
        {CO_E_OBJNOTCONNECTED, HostErrorKind::Gone},
        {RPC_E_SERVER_DIED_DNE, HostErrorKind::Gone},
        {DISP_E_MEMBERNOTFOUND, HostErrorKind::InvalidCall},
        {DISP_E_UNKNOWNNAME, HostErrorKind::InvalidCall},
        {DISP_E_TYPEMISMATCH, HostErrorKind::InvalidCall},
        {DISP_E_BADPARAMCOUNT, HostErrorKind::InvalidCall},
        {E_INVALIDARG, HostErrorKind::InvalidCall},
        {E_FAIL, HostErrorKind::Failed},
        {static_cast<HRESULT>(0x80200001), HostErrorKind::Failed},
    };
    // DescribeHResult's text names the failing code in the assertion message.
    for (const auto& [hr, kind] : cases) EXPECT_EQ(KindOf(hr), kind) << DescribeHResult(hr);
}

}  // namespace
}  // namespace orvik::win
