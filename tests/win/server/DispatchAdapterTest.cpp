// The dispatch adapter in this process, over the embedded engine: what crosses no process
// boundary here and does not come back through Wine's marshalling (the argument a type mismatch
// names), absent optional arguments, and the counts of calls and final releases.
#include <gtest/gtest.h>

#include "cad/Engine.h"
#include "tests/win/server/RawDispatch.h"
#include "win/server/HostDispatch.h"
#include "win/server/Traffic.h"

namespace orvik::testing {
namespace {

using win::ComPtr;
using win::Variant;

// Builds a cad::Engine and wraps its active document with the dispatch adapter in this process;
// Document() is the IDispatch held in that VARIANT.
class DispatchAdapterTest : public ::testing::Test {
protected:
    DispatchAdapterTest() : document_(win::server::WrapDocument(engine_.Application()->ActiveDocument())) {}
    IDispatch* Document() { return document_.get()->pdispVal; }

    // engine_ is declared before document_ so that it is constructed first; the constructor's
    // initializer reads it.
    cad::Engine engine_;
    Variant document_;
};

TEST_F(DispatchAdapterTest, ATypeMismatchNamesItsArgumentSlot) {
    const ComPtr<IDispatch> space = Get(Document(), "ModelSpace");
    const Variant p = win::MakePoint({0, 0, 0}), word = win::MakeText("abc"), one = win::MakeR8(1);
    // Each row swaps one argument for a wrong type. With the arguments stored last first,
    // AddText's text (first) is slot 2 and its height (third) is slot 0.
    const struct {
        const char* what;
        Outcome outcome;
        UINT slot;  // DISPPARAMS holds the arguments last first
    } cases[] = {
        {"AddText text", Call(space.get(), "AddText", {*p.get(), *p.get(), *one.get()}), 2},
        {"AddText point", Call(space.get(), "AddText", {*word.get(), *word.get(), *one.get()}), 1},
        {"AddText height", Call(space.get(), "AddText", {*word.get(), *p.get(), *word.get()}), 0},
        {"AddCircle radius", Call(space.get(), "AddCircle", {*p.get(), *word.get()}), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.outcome.hr, DISP_E_TYPEMISMATCH) << c.what;
        EXPECT_EQ(c.outcome.argError, c.slot) << c.what;
    }
}

TEST_F(DispatchAdapterTest, AbsentOptionalArgumentsAreLeftOutOrMarkedMissing) {
    // The scripted operator answers two point prompts in order: (3,4) for the first GetPoint and
    // (5,6) for the second, each with z 0.
    engine_.SetOperator(std::make_shared<cad::ScriptedOperator>(cad::ScriptedOperator().Point(3, 4).Point(5, 6)));
    const ComPtr<IDispatch> utility = Get(Document(), "Utility");
    const Variant missing = win::MakeMissing();
    EXPECT_EQ(win::ToDoubles(*Call(utility.get(), "GetPoint").result.get()), (std::vector<double>{3, 4, 0}));
    // Explicit missing values must behave like absent arguments.
    EXPECT_EQ(win::ToDoubles(*Call(utility.get(), "GetPoint", {*missing.get(), *missing.get()}).result.get()),
              (std::vector<double>{5, 6, 0}));

    const ComPtr<IDispatch> sets = Get(Document(), "SelectionSets");
    const Variant name = win::MakeText("S"), all = win::MakeI4(5);
    const ComPtr<IDispatch> set = Get(sets.get(), "Add", {*name.get()});
    // Select with mode 5 and four missing trailing arguments succeeds.
    EXPECT_EQ(Call(set.get(), "Select", {*all.get(), *missing.get(), *missing.get(), *missing.get(), *missing.get()}).hr, S_OK);
    const Variant types = win::MakeI2Array({0});
    // Giving the fourth argument (an array of types) while leaving out the fifth is refused.
    EXPECT_EQ(Call(set.get(), "Select", {*all.get(), *missing.get(), *missing.get(), *types.get()}).hr,
              DISP_E_PARAMNOTOPTIONAL);
}

// The HRESULT is ignored; a name that cannot be resolved is expected to leave DISPID_UNKNOWN in
// id.
DISPID IdOf(IDispatch* object, const wchar_t* name) {
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    DISPID id = DISPID_UNKNOWN;
    object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    return id;
}

TEST_F(DispatchAdapterTest, AMemberNameHasOneDispidOnEveryKindOfObject) {
    const ComPtr<IDispatch> space = Get(Document(), "ModelSpace");
    const Variant a = win::MakePoint({0, 0, 0}), b = win::MakePoint({1, 0, 0}), zero = win::MakeI4(0);
    const ComPtr<IDispatch> line = Get(space.get(), "AddLine", {*a.get(), *b.get()});
    const ComPtr<IDispatch> layers = Get(Document(), "Layers");
    const ComPtr<IDispatch> layer = Get(layers.get(), "Item", {*zero.get()});

    const DISPID objectName = IdOf(line.get(), L"ObjectName");
    ASSERT_NE(objectName, DISPID_UNKNOWN);
    // Lower-case lookups on three other kinds of object must give the line's DISPID: names ignore
    // case, and one name maps to one id.
    for (IDispatch* object : {space.get(), layers.get(), layer.get()}) EXPECT_EQ(IdOf(object, L"objectname"), objectName);
    EXPECT_EQ(IdOf(layer.get(), L"Name"), IdOf(space.get(), L"Name"));

    // A name another kind has is still unknown here, and its DISPID is no member here.
    EXPECT_EQ(IdOf(layer.get(), L"AddLine"), DISPID_UNKNOWN);
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    // A DISPID that exists on another kind but not on a layer must be refused instead of running
    // that member.
    EXPECT_EQ(layer->Invoke(IdOf(space.get(), L"AddLine"), IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &none,
                            nullptr, nullptr, nullptr),
              DISP_E_MEMBERNOTFOUND);
}

TEST_F(DispatchAdapterTest, CountsCallsAndTheReleaseThatEndsAnObject) {
    // The counters are process-wide, so they are reset before counting.
    win::server::ResetTraffic();
    {
        const ComPtr<IDispatch> layers = Get(Document(), "Layers");
        // Getting Layers is the first invoke.
        EXPECT_EQ(win::server::CurrentTraffic().invokes, 1);
        Call(layers.get(), "Count");
        const ComPtr<IDispatch> shared = layers;  // a second reference: no release yet
    }
    // Two invokes: Layers and Count. Both references leave scope, but only the last Release ends
    // the object, and it is counted once.
    EXPECT_EQ(win::server::CurrentTraffic().invokes, 2);
    EXPECT_EQ(win::server::CurrentTraffic().releases, 1);
}

}  // namespace
}  // namespace orvik::testing
