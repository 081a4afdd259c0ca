// orvik-host.exe as a client across processes sees it: raw IDispatch calls with hand-made
// VARIANTs. The engine's own behaviour is the conformance suite's; these are the server's duties.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "base/WideText.h"
#include "cad/dxf/DxfFile.h"
#include "tests/win/server/HostProcess.h"
#include "tests/win/server/RawDispatch.h"
#include "win/com/ComConnector.h"
#include "win/com/HResult.h"
#include "win/com/TypeInformation.h"

namespace orvik::testing {
namespace {

using win::ComPtr;
using win::Variant;

// The scode a cancelled pick carries inside DISP_E_EXCEPTION.
constexpr HRESULT kCancelledScode = static_cast<HRESULT>(0x80200002);
// IGcadApplication's id in the x64 header of one IJCAD SDK (its x86 header has another).
const IID kSdkApplicationIid = {0x9D268BF9, 0xB5CA, 0x4C07, {0x94, 0x6E, 0xD0, 0xA1, 0xA3, 0xA0, 0x91, 0x3F}};

// Reads an Outcome's result as an array of doubles, such as a point's x, y and z.
std::vector<double> Doubles(const Outcome& o) { return win::ToDoubles(*o.result.get()); }

// Each test gets a COM apartment and at most one host, started with no arguments on the first
// App(), or earlier through Start with arguments.
class HostServerTest : public ::testing::Test {
protected:
    HostProcess& Start(const std::vector<std::wstring>& args = {}) {
        // emplace destroys any host already started before building the new one, so a later Start
        // replaces it.
        host_.emplace(args);
        return *host_;
    }
    IDispatch* App() {
        // Tests that need arguments call Start before their first App(); otherwise a default host
        // is started here.
        if (!host_) Start();
        return host_->App();
    }
    // Each helper fetches fresh references through the application, so they follow whichever
    // document is active.
    ComPtr<IDispatch> Document() { return Get(App(), "ActiveDocument"); }
    ComPtr<IDispatch> ModelSpace() { return Get(Document().get(), "ModelSpace"); }
    ComPtr<IDispatch> AddLine(const host::Point3& a, const host::Point3& b) {
        const Variant p1 = win::MakePoint(a), p2 = win::MakePoint(b);
        return Get(ModelSpace().get(), "AddLine", {*p1.get(), *p2.get()});
    }
    // Adds an answer, in the script's syntax, for a later prompt in the host; a refused push fails
    // the test at once.
    void Push(const std::string& answer) {
        const Variant text = win::MakeText(answer);
        ASSERT_EQ(Call(App(), "OrvikPush", {*text.get()}).hr, S_OK);
    }
    // A two-element array: invokes, then releases, as the counting test reads it.
    std::vector<std::int32_t> Counts() { return win::ToI4Array(*Call(App(), "OrvikCallCounts").result.get()); }

    // apartment_ is declared before host_, so it is destroyed after the host, and the host's
    // references are released while COM is still initialized.
    win::ComApartment apartment_;
    std::optional<HostProcess> host_;
};

// Each variable's value must arrive with the VARTYPE the engine gives it: 16-bit integers, a real,
// text and a point array.
TEST_F(HostServerTest, VariablesCrossWithTheTypeTheEngineGivesThem) {
    const struct {
        const char* name;
        VARTYPE type;
    } cases[] = {
        {"SNAPMODE", VT_I2}, {"AUNITS", VT_I2}, {"DIMASZ", VT_R8}, {"CLAYER", VT_BSTR}, {"EXTMIN", VT_ARRAY | VT_R8},
    };
    const ComPtr<IDispatch> doc = Document();
    for (const auto& c : cases) {
        const Variant name = win::MakeText(c.name);
        const Outcome read = Call(doc.get(), "GetVariable", {*name.get()});
        // description is the server's error text, shown only on failure.
        EXPECT_EQ(read.hr, S_OK) << c.name << ": " << read.description;
        EXPECT_EQ(read.result.type(), c.type) << c.name;
    }
}

TEST_F(HostServerTest, SetVariableTakesOnlyTheIntegerWidthTheVariableHas) {
    const ComPtr<IDispatch> doc = Document();
    const Variant name = win::MakeText("SNAPMODE");
    // SNAPMODE is a 16-bit integer: VT_I2 is accepted and VT_I4 refused, even though 0 fits.
    const Variant one16 = win::MakeI2(1), zero32 = win::MakeI4(0);

    EXPECT_EQ(Call(doc.get(), "SetVariable", {*name.get(), *one16.get()}).hr, S_OK);
    const Outcome refused = Call(doc.get(), "SetVariable", {*name.get(), *zero32.get()});
    EXPECT_EQ(refused.hr, DISP_E_EXCEPTION);
    EXPECT_EQ(refused.scode, E_INVALIDARG);
    EXPECT_NE(refused.description.find("SNAPMODE"), std::string::npos) << refused.description;

    // The refused write left the earlier value of 1 in place.
    const Outcome read = Call(doc.get(), "GetVariable", {*name.get()});
    ASSERT_EQ(read.result.type(), VT_I2);
    EXPECT_EQ(read.result.get()->iVal, 1);
}

TEST_F(HostServerTest, AddedLineReadsBackByItsPropertiesAndItsIds) {
    const ComPtr<IDispatch> line = AddLine({1, 2, 0}, {4, 6, 0});
    EXPECT_EQ(win::ToText(*Call(line.get(), "ObjectName").result.get()), "AcDbLine");
    const Outcome start = Call(line.get(), "StartPoint");
    EXPECT_EQ(start.result.type(), VT_ARRAY | VT_R8);
    EXPECT_EQ(Doubles(start), (std::vector<double>{1, 2, 0}));

    // ObjectID comes back as a 64-bit integer, and ObjectIdToObject finds the same line from it.
    const Outcome id = Call(line.get(), "ObjectID");
    ASSERT_EQ(id.result.type(), VT_I8);
    const ComPtr<IDispatch> again = Get(Document().get(), "ObjectIdToObject", {*id.result.get()});
    EXPECT_EQ(Doubles(Call(again.get(), "EndPoint")), (std::vector<double>{4, 6, 0}));

    const Outcome id32 = Call(line.get(), "ObjectID32");
    ASSERT_EQ(id32.result.type(), VT_I4);
    // The 32-bit id must equal the 64-bit one, so the ids here fit in 32 bits.
    EXPECT_EQ(id32.result.get()->lVal, id.result.get()->llVal);
    const ComPtr<IDispatch> again32 = Get(Document().get(), "ObjectIdToObject32", {*id32.result.get()});
    EXPECT_EQ(win::ToText(*Call(again32.get(), "ObjectName").result.get()), "AcDbLine");
}

TEST_F(HostServerTest, XDataRoundTripKeepsEachGroupsTypeAndJapaneseText) {
    const ComPtr<IDispatch> line = AddLine({0, 0, 0}, {10, 0, 0});
    // Six groups whose values, as expected[] below checks, cross as two texts, a 16-bit integer, a
    // 32-bit integer, a real and a three-double point.
    const host::XData written{
        {1001, 1000, 1070, 1071, 1040, 1010},
        {std::string("LT_ORVIK"), std::string("三斜 ① 求積"), std::int16_t{7}, std::int32_t{70000}, 1.25,
         std::vector<double>{1, 2, 3}},
    };
    win::XDataArgs args = win::MakeXData(written);
    // MakeXData builds the types array and the values array that SetXData takes as its two
    // arguments.
    ASSERT_EQ(Call(line.get(), "SetXData", {*args.types.get(), *args.values.get()}).hr, S_OK);

    const Variant app = win::MakeText("LT_ORVIK");
    Variant types, values;
    // Ref passes each Variant by reference, so the server can fill it.
    ASSERT_EQ(Call(line.get(), "GetXData", {*app.get(), Ref(types), Ref(values)}).hr, S_OK);
    EXPECT_EQ(types.type(), VT_ARRAY | VT_I2);
    const std::vector<Variant> items = win::ToVariants(*values.get());
    ASSERT_EQ(items.size(), 6u);
    const VARTYPE expected[] = {VT_BSTR, VT_BSTR, VT_I2, VT_I4, VT_R8, VT_ARRAY | VT_R8};
    // Each value must keep its own VARIANT type rather than arriving as a common one.
    for (std::size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i].type(), expected[i]) << "value " << i;
    const host::XData read = win::ToXData(*types.get(), *values.get());
    EXPECT_EQ(read.types, written.types);
    EXPECT_EQ(read.values, written.values);

    const Variant other = win::MakeText("OTHER_APP");
    Variant noTypes, noValues;
    ASSERT_EQ(Call(line.get(), "GetXData", {*other.get(), Ref(noTypes), Ref(noValues)}).hr, S_OK);
    // An application with no data on the entity leaves both outputs VT_EMPTY, and the call still
    // succeeds.
    EXPECT_EQ(noTypes.type(), VT_EMPTY);
    EXPECT_EQ(noValues.type(), VT_EMPTY);
}

TEST_F(HostServerTest, PicksComeFromTheScriptAndACancelledPickKeepsItsKind) {
    ScratchFile script(L"answers.txt");
    // Two answers, a point at 5,0 on the line added below and then an empty line; the second
    // GetEntity is expected to end cancelled.
    std::ofstream(std::filesystem::path(script.path()), std::ios::binary) << "point 5,0\r\n\r\n";
    Start({L"--script", script.path(), L"--answer", L"cancel"});
    AddLine({0, 0, 0}, {10, 0, 0});
    const ComPtr<IDispatch> utility = Get(Document().get(), "Utility");
    const Variant prompt = win::MakeText("線を選択");

    // The picked object into a VT_BYREF|VT_DISPATCH, the point into a VT_BYREF|VT_VARIANT.
    IDispatch* picked = nullptr;
    // A hand-built VT_BYREF|VT_DISPATCH argument: the server writes the picked object's pointer
    // into picked.
    VARIANT objectRef;
    VariantInit(&objectRef);
    objectRef.vt = VT_BYREF | VT_DISPATCH;
    objectRef.ppdispVal = &picked;
    Variant point;
    ASSERT_EQ(Call(utility.get(), "GetEntity", {objectRef, Ref(point), *prompt.get()}).hr, S_OK);
    // The written reference is taken into a ComPtr, so it is released together with entity.
    const ComPtr<IDispatch> entity = ComPtr<IDispatch>::Adopt(picked);
    ASSERT_TRUE(entity);
    EXPECT_EQ(win::ToText(*Call(entity.get(), "ObjectName").result.get()), "AcDbLine");
    // The point out-argument holds the picked point 5,0 with z 0.
    EXPECT_EQ(win::ToDoubles(*point.get()), (std::vector<double>{5, 0, 0}));

    Variant object2, point2;
    const Outcome cancelled = Call(utility.get(), "GetEntity", {Ref(object2), Ref(point2), *prompt.get()});
    EXPECT_EQ(cancelled.hr, DISP_E_EXCEPTION);
    // The cancel keeps its own scode inside DISP_E_EXCEPTION instead of a generic failure.
    EXPECT_EQ(cancelled.scode, kCancelledScode);
    EXPECT_FALSE(cancelled.description.empty());

    Push("point 500,500");  // hits nothing: a cancelled pick too
    // Called without the optional prompt.
    const Outcome missed = Call(utility.get(), "GetEntity", {Ref(object2), Ref(point2)});
    EXPECT_EQ(missed.hr, DISP_E_EXCEPTION);
    EXPECT_EQ(missed.scode, kCancelledScode);
}

TEST_F(HostServerTest, CountsEveryCallAndEveryReleaseButNotTheControls) {
    ASSERT_EQ(Call(App(), "OrvikResetCounts").hr, S_OK);
    {
        const ComPtr<IDispatch> doc = Document();  // 1 call
        const Variant name = win::MakeText("SNAPMODE");
        Call(doc.get(), "GetVariable", {*name.get()});  // 2
    }  // the document let go: 1 release
    // Two invokes and one release; the OrvikResetCounts and OrvikCallCounts calls do not appear in
    // the counts.
    EXPECT_EQ(Counts(), (std::vector<std::int32_t>{2, 1}));
    // HWND adds one invoke, making 3, and no release.
    Call(App(), "HWND");
    EXPECT_EQ(Counts(), (std::vector<std::int32_t>{3, 1}));
    ASSERT_EQ(Call(App(), "OrvikResetCounts").hr, S_OK);
    EXPECT_EQ(Counts(), (std::vector<std::int32_t>{0, 0}));
}

TEST_F(HostServerTest, SavedDrawingReadsBackInTheEngine) {
    AddLine({0, 0, 0}, {30, 40, 0});
    const Variant text = win::MakeText("求積表"), at = win::MakePoint({5, 5, 0}), height = win::MakeR8(2.5);
    // The object Get returns is dropped at once; the text stays in the drawing.
    Get(ModelSpace().get(), "AddText", {*text.get(), *at.get(), *height.get()});

    // A non-ASCII file name checks that the path crosses as UTF-8 text and is written under that
    // name.
    ScratchFile file(L"求積図.dxf");
    const Variant path = win::MakeText(base::Utf8(file.path()));
    const Outcome saved = Call(App(), "OrvikSave", {*path.get()});
    ASSERT_EQ(saved.hr, S_OK) << saved.description;

    // The saved file is loaded by the engine's DXF reader in this process, without the host.
    const cad::Drawing drawing = cad::dxf::LoadDxf(file.path());
    std::vector<std::string> types;
    for (const cad::Entity& e : drawing.entities) types.push_back(e.type);
    // Entities come back in the order they were added.
    EXPECT_EQ(types, (std::vector<std::string>{"LINE", "TEXT"}));
    const auto* written = std::get_if<cad::TextGeom>(&drawing.entities.at(1).geometry);
    ASSERT_NE(written, nullptr);
    EXPECT_EQ(written->text, "求積表");
}

TEST_F(HostServerTest, DrawingOnTheCommandLineServesItsReferencesAndPolylines) {
    cad::Drawing drawing;
    // A block named 枠 holding two copies of the same 4-unit line, inserted at 10,0, and a closed
    // polyline with three vertices.
    cad::BlockDef& frame = drawing.AddBlock("枠", {0, 0, 0});
    cad::Entity side;
    side.type = "LINE";
    side.geometry = cad::LineGeom{{0, 0, 0}, {4, 0, 0}};
    drawing.AddToBlock(frame, side);
    drawing.AddToBlock(frame, side);
    cad::AddInsert(drawing, "枠", {10, 0, 0});
    cad::AddLwPolyline(drawing, {{0, 0, 0}, {3, 0, 0}, {3, 2, 0}}, {}, true);
    ScratchFile file(L"参照.dxf");
    cad::dxf::SaveDxf(drawing, file.path());
    // The DXF path is the host's only argument, so it becomes the host's drawing.
    Start({file.path()});

    const ComPtr<IDispatch> sets = Get(Document().get(), "SelectionSets");
    const Variant name = win::MakeText("ALL"), all = win::MakeI4(5);
    const ComPtr<IDispatch> set = Get(sets.get(), "Add", {*name.get()});
    ASSERT_EQ(Call(set.get(), "Select", {*all.get()}).hr, S_OK);
    const Variant lower = win::MakeText("all");
    // Set names are looked up regardless of case. Count 2 is the reference and the polyline; the
    // block's own lines are not counted.
    EXPECT_EQ(win::ToI4(*Call(Get(sets.get(), "Item", {*lower.get()}).get(), "Count").result.get()), 2);

    const Variant first = win::MakeI4(0), second = win::MakeI4(1);
    const ComPtr<IDispatch> reference = Get(set.get(), "Item", {*first.get()});
    EXPECT_EQ(win::ToText(*Call(reference.get(), "ObjectName").result.get()), "AcDbBlockReference");
    EXPECT_EQ(win::ToText(*Call(reference.get(), "Name").result.get()), "枠");
    const Outcome exploded = Call(reference.get(), "Explode");
    ASSERT_EQ(exploded.result.type(), VT_ARRAY | VT_VARIANT);
    const std::vector<Variant> parts = win::ToVariants(*exploded.result.get());
    ASSERT_EQ(parts.size(), 2u);
    for (const Variant& part : parts) {
        ASSERT_EQ(part.type(), VT_DISPATCH);
        EXPECT_EQ(win::ToText(*Call(part.get()->pdispVal, "ObjectName").result.get()), "AcDbLine");
        // Exploded lines are placed by the insert: the end 4,0 moved by 10,0 gives 14,0.
        EXPECT_EQ(Doubles(Call(part.get()->pdispVal, "EndPoint")), (std::vector<double>{14, 0, 0}));
    }

    const ComPtr<IDispatch> outline = Get(set.get(), "Item", {*second.get()});
    EXPECT_EQ(win::ToText(*Call(outline.get(), "ObjectName").result.get()), "AcDbPolyline");
    // A lightweight polyline's Coordinates are x,y pairs only, so three vertices give six numbers.
    EXPECT_EQ(Doubles(Call(outline.get(), "Coordinates")), (std::vector<double>{0, 0, 3, 0, 3, 2}));
    const Outcome closed = Call(outline.get(), "Closed");
    ASSERT_EQ(closed.result.type(), VT_BOOL);
    // Closed comes back as VT_BOOL holding VARIANT_TRUE (-1), not 1.
    EXPECT_EQ(closed.result.get()->boolVal, VARIANT_TRUE);
}

TEST_F(HostServerTest, OpenReplacesTheDrawingAndOldObjectsFailCleanly) {
    const ComPtr<IDispatch> line = AddLine({0, 0, 0}, {1, 0, 0});
    const Variant none = win::MakeText("");
    // An empty path opens a new empty drawing in place of the one the line was in.
    ASSERT_EQ(Call(App(), "OrvikOpen", {*none.get()}).hr, S_OK);
    // The old line's reference still exists, but calls on it fail with an exception and an error
    // text.
    const Outcome stale = Call(line.get(), "StartPoint");
    EXPECT_EQ(stale.hr, DISP_E_EXCEPTION);
    EXPECT_FALSE(stale.description.empty());
    // References fetched anew from the application work on the new drawing.
    EXPECT_EQ(Call(ModelSpace().get(), "Name").hr, S_OK);

    const Variant missing = win::MakeText("Z:\\no\\such\\drawing.dxf");
    // A path to a file that does not exist is refused.
    EXPECT_EQ(Call(App(), "OrvikOpen", {*missing.get()}).hr, DISP_E_EXCEPTION);
}

// The host's UNDO as the server plays it: a call that changed the drawing is one step, and so is
// everything between the document's marks; a command sent between them is refused.
TEST_F(HostServerTest, UndoTakesBackOneCallOrOneMarkedRunAtATime) {
    const ComPtr<IDispatch> doc = Document();
    // A line counts as present while its StartPoint can still be read.
    const auto there = [](const ComPtr<IDispatch>& line) { return Call(line.get(), "StartPoint").hr == S_OK; };
    const ComPtr<IDispatch> before = AddLine({0, 0, 0}, {1, 0, 0});
    ASSERT_EQ(Call(doc.get(), "StartUndoMark").hr, S_OK);
    const ComPtr<IDispatch> marked1 = AddLine({0, 1, 0}, {1, 1, 0});
    const ComPtr<IDispatch> marked2 = AddLine({0, 2, 0}, {1, 2, 0});
    const Variant escape = win::MakeText("\x1b");
    // A command sent while a mark is open is refused, and the message names StartUndoMark.
    const Outcome inside = Call(doc.get(), "SendCommand", {*escape.get()});
    EXPECT_EQ(inside.hr, DISP_E_EXCEPTION);
    EXPECT_NE(inside.description.find("StartUndoMark"), std::string::npos) << inside.description;
    ASSERT_EQ(Call(doc.get(), "EndUndoMark").hr, S_OK);
    const ComPtr<IDispatch> after = AddLine({0, 3, 0}, {1, 3, 0});

    // The first undo takes back only after; the second takes back the marked run, marked1 and
    // marked2 together.
    const Variant undo = win::MakeText("_UNDO 1\r");
    ASSERT_EQ(Call(doc.get(), "SendCommand", {*undo.get()}).hr, S_OK);
    EXPECT_FALSE(there(after));
    EXPECT_TRUE(there(marked2));
    ASSERT_EQ(Call(doc.get(), "SendCommand", {*undo.get()}).hr, S_OK);
    EXPECT_FALSE(there(marked1));
    EXPECT_FALSE(there(marked2));
    EXPECT_TRUE(there(before));
    // Lower case, a trailing space as the terminator and a count larger than the steps left: this
    // also undoes before.
    const Variant undoMore = win::MakeText("undo 5 ");
    ASSERT_EQ(Call(doc.get(), "SendCommand", {*undoMore.get()}).hr, S_OK);
    EXPECT_FALSE(there(before));
}

// A client that asks for an interface id of the host's own fails here, as it would on a host
// whose id differs: the client must attach through IDispatch.
TEST_F(HostServerTest, ObjectsAnswerOnlyIUnknownAndIDispatch) {
    const ComPtr<IDispatch> doc = Document();
    for (IDispatch* object : {App(), doc.get()}) {
        ComPtr<IDispatch> dispatch;
        ASSERT_EQ(object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(dispatch.Out())), S_OK);
        ComPtr<IUnknown> a, b;
        ASSERT_EQ(object->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(a.Out())), S_OK);
        ASSERT_EQ(dispatch->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(b.Out())), S_OK);
        // COM identity: IUnknown from the object and IUnknown from its IDispatch must be the same
        // pointer.
        EXPECT_EQ(a.get(), b.get());
        ComPtr<IUnknown> typed;
        // The SDK's interface id is refused with E_NOINTERFACE, and the out pointer is left null.
        EXPECT_EQ(object->QueryInterface(kSdkApplicationIid, reinterpret_cast<void**>(typed.Out())), E_NOINTERFACE);
        EXPECT_FALSE(typed);
    }
    // ActiveDocument still comes back as VT_DISPATCH, so a client reaches objects through
    // IDispatch.
    EXPECT_EQ(Call(App(), "ActiveDocument").result.type(), VT_DISPATCH);
}

// Each object's type information lists what its table serves, with the types of the published
// member table; the altered dialect changes one member's kind and one argument's type.
TEST_F(HostServerTest, TypeInformationDeclaresTheServedMembersAsPublished) {
    const ComPtr<IDispatch> line = AddLine({0, 0, 0}, {1, 0, 0});
    const ComPtr<IDispatch> state = Get(App(), "GetGcadState");
    const ComPtr<IDispatch> doc = Document();
    const ComPtr<IDispatch> space = ModelSpace();
    for (const auto& [object, name] : {std::pair{App(), "IGcadApplication"}, std::pair{doc.get(), "IGcadDocument"},
                                       std::pair{space.get(), "IGcadBlock"}, std::pair{line.get(), "IGcadLine"},
                                       std::pair{state.get(), "IGcadState"}}) {
        // missing stays empty when the object gives type information, and its name and members are
        // then compared with the table.
        const win::DeclaredInterface declared = win::ReadTypeInformation(object);
        EXPECT_EQ(declared.missing, "") << name;
        EXPECT_EQ(declared.name, name);
        EXPECT_EQ(win::CompareWithTable(name, declared), std::vector<std::string>{}) << name;
        // GE rather than EQ: the type information may list members beyond the table's rows.
        EXPECT_GE(declared.members.size(), win::TableRows(name).size()) << name;
    }
}

TEST_F(HostServerTest, TypeInformationOfTheAlteredDialectDiffersInOneKindAndOneArgument) {
    // Start replaces the default host with one running the altered dialect.
    Start({L"--type-info", L"altered"});
    const ComPtr<IDispatch> state = Get(App(), "GetGcadState");
    EXPECT_EQ(win::CompareWithTable("IGcadState", win::ReadTypeInformation(state.get())),
              std::vector<std::string>{"IGcadState.IsQuiescent: the host declares a method, the table a property get"});
    EXPECT_EQ(win::CompareWithTable("IGcadBlock", win::ReadTypeInformation(ModelSpace().get())),
              std::vector<std::string>{"IGcadBlock.AddCircle argument 2: the host declares long, the table double"});
    // Only the two differences above are expected; the document's declaration still matches.
    EXPECT_EQ(win::CompareWithTable("IGcadDocument", win::ReadTypeInformation(Document().get())),
              std::vector<std::string>{});
}

TEST_F(HostServerTest, NoTypeInformationIsGivenWhenTheDialectSaysSo) {
    Start({L"--type-info", L"none"});
    // Seeded with a nonzero value, so the check sees that the call wrote 0.
    UINT count = 7;
    ASSERT_EQ(App()->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(win::ReadTypeInformation(App()).missing, "GetTypeInfoCount: 0");
}

TEST_F(HostServerTest, BadCallsGetTheirDispatchErrors) {
    const ComPtr<IDispatch> space = ModelSpace();
    const ComPtr<IDispatch> line = AddLine({0, 0, 0}, {1, 0, 0});
    const Variant p = win::MakePoint({0, 0, 0}), word = win::MakeText("abc");
    // Each Outcome is computed while the table is built, so all the calls run before any check.
    const struct {
        const char* what;
        Outcome outcome;
        HRESULT hr;
    } cases[] = {
        {"unknown member", Call(space.get(), "NoSuchMember"), DISP_E_UNKNOWNNAME},
        {"too few arguments", Call(space.get(), "AddLine", {*p.get()}), DISP_E_BADPARAMCOUNT},
        {"too many arguments", Call(line.get(), "Update", {*p.get()}), DISP_E_BADPARAMCOUNT},
        {"text for a real", Call(space.get(), "AddCircle", {*p.get(), *word.get()}), DISP_E_TYPEMISMATCH},
        {"point for a text", Call(space.get(), "AddText", {*p.get(), *p.get(), *p.get()}), DISP_E_TYPEMISMATCH},
        {"put of a read-only property", Put(line.get(), "StartPoint", *p.get()), DISP_E_MEMBERNOTFOUND},
        {"put of a wrong type", Put(line.get(), "Layer", *p.get()), DISP_E_TYPEMISMATCH},
        // The names and kinds of the host's type library, not AutoCAD's.
        {"the AutoCAD name of the state method", Call(App(), "GetAcadState"), DISP_E_UNKNOWNNAME},
        {"a property called as a method", Invoke(line.get(), "StartPoint", DISPATCH_METHOD, {}), DISP_E_MEMBERNOTFOUND},
        {"a method read as a property", Invoke(App(), "GetGcadState", DISPATCH_PROPERTYGET, {}), DISP_E_MEMBERNOTFOUND},
    };
    for (const auto& c : cases) EXPECT_EQ(c.outcome.hr, c.hr) << c.what << ": " << c.outcome.description;
}

TEST_F(HostServerTest, ByValueArgumentsAreCoercedAsTheTypeLibraryDeclaresThem) {
    const ComPtr<IDispatch> space = ModelSpace();
    const Variant p = win::MakePoint({0, 0, 0}), radius = win::MakeText("2.5"), height = win::MakeI4(3),
                  text = win::MakeI4(42);
    // Text "2.5" is coerced to the declared double radius; below, integer 42 becomes the declared
    // text and integer 3 the double height.
    const ComPtr<IDispatch> circle = Get(space.get(), "AddCircle", {*p.get(), *radius.get()});
    EXPECT_EQ(win::ToR8(*Call(circle.get(), "Radius").result.get()), 2.5);
    const ComPtr<IDispatch> label = Get(space.get(), "AddText", {*text.get(), *p.get(), *height.get()});
    EXPECT_EQ(win::ToText(*Call(label.get(), "TextString").result.get()), "42");
    EXPECT_EQ(win::ToR8(*Call(label.get(), "Height").result.get()), 3.0);

    // A VARIANT parameter is passed as it comes: SetVariable refuses a value of another type.
    const Variant snap = win::MakeText("SNAPMODE"), real = win::MakeR8(1);
    EXPECT_EQ(Call(Document().get(), "SetVariable", {*snap.get(), *real.get()}).hr, DISP_E_EXCEPTION);
}

TEST_F(HostServerTest, DialectSpellsClassNamesAndExplodesToObjects) {
    // Dialect options: class names spelled with GcDb, and Explode returning an array of objects
    // (VT_DISPATCH) instead of VARIANTs.
    Start({L"--class-names", L"GcDb", L"--explode", L"objects"});
    const ComPtr<IDispatch> line = AddLine({0, 0, 0}, {1, 0, 0});
    EXPECT_EQ(win::ToText(*Call(line.get(), "ObjectName").result.get()), "GcDbLine");
    EXPECT_EQ(win::ToText(*Call(line.get(), "EntityName").result.get()), "GcDbLine");

    const ComPtr<IDispatch> blocks = Get(Document().get(), "Blocks");
    const Variant origin = win::MakePoint({0, 0, 0}), name = win::MakeText("B");
    const ComPtr<IDispatch> block = Get(blocks.get(), "Add", {*origin.get(), *name.get()});
    // The temporary point VARIANT lives to the end of the full expression, so its pointer stays
    // valid during the call.
    Get(block.get(), "AddLine", {*origin.get(), *win::MakePoint({1, 1, 0}).get()});
    Push("point 10,10");
    // Scale 1 and rotation 0 are given inline; the insertion point comes from the answer pushed
    // above.
    const Variant insert = win::MakeText("(command \"_-INSERT\" \"B\" \"S\" 1 \"R\" 0)(princ)\r");
    ASSERT_EQ(Call(Document().get(), "SendCommand", {*insert.get()}).hr, S_OK);
    const Variant all = win::MakeI4(5), setName = win::MakeText("X"), zero = win::MakeI4(0);
    const ComPtr<IDispatch> set = Get(Get(Document().get(), "SelectionSets").get(), "Add", {*setName.get()});
    ASSERT_EQ(Call(set.get(), "Select", {*all.get()}).hr, S_OK);
    ComPtr<IDispatch> reference;
    // Scans the set until the block reference turns up, without assuming where it sits among the
    // items.
    for (int i = 0; !reference; ++i) {
        const Variant index = win::MakeI4(i);
        const ComPtr<IDispatch> item = Get(set.get(), "Item", {*index.get()});
        if (win::ToText(*Call(item.get(), "ObjectName").result.get()) == "GcDbBlockReference") reference = item;
    }
    const Outcome parts = Call(reference.get(), "Explode");
    ASSERT_EQ(parts.hr, S_OK);
    // Here the parts are VT_DISPATCH elements, where the default dialect gives a VT_VARIANT array.
    EXPECT_EQ(parts.result.type(), VT_ARRAY | VT_DISPATCH);
}

TEST_F(HostServerTest, RefusedMemberFailsWithTheHostsText) {
    // With --refuse update, Update fails with the host's text, while other members such as Delete
    // still run.
    Start({L"--refuse", L"update"});
    const ComPtr<IDispatch> line = AddLine({0, 0, 0}, {1, 0, 0});
    const Outcome refused = Call(line.get(), "Update");
    EXPECT_EQ(refused.hr, DISP_E_EXCEPTION);
    EXPECT_NE(refused.description.find("Update"), std::string::npos) << refused.description;
    EXPECT_EQ(Call(line.get(), "Delete").hr, S_OK);
}

TEST_F(HostServerTest, DocumentsAddAndCloseLeaveTheFirstDrawingAsItWas) {
    AddLine({0, 0, 0}, {1, 0, 0});
    const ComPtr<IDispatch> documents = Get(App(), "Documents");
    EXPECT_EQ(win::ToI4(*Call(documents.get(), "Count").result.get()), 1);
    // Documents.Add makes a second drawing and, as countAll then shows, the active one.
    const ComPtr<IDispatch> added = Get(documents.get(), "Add");
    EXPECT_EQ(win::ToI4(*Call(documents.get(), "Count").result.get()), 2);
    const Variant setName = win::MakeText("S"), all = win::MakeI4(5);
    // Counts every entity of the active document through a temporary set, deleted again so the
    // name S can be reused.
    auto countAll = [&] {
        const ComPtr<IDispatch> set = Get(Get(Document().get(), "SelectionSets").get(), "Add", {*setName.get()});
        Call(set.get(), "Select", {*all.get()});
        const int n = win::ToI4(*Call(set.get(), "Count").result.get());
        Call(set.get(), "Delete");
        return n;
    };
    EXPECT_EQ(countAll(), 0);  // the new drawing is the active one
    const Variant no = win::MakeBool(false);
    // Close with false, so without saving; the closed document's reference then fails, and the
    // first drawing with its line is active again.
    ASSERT_EQ(Call(added.get(), "Close", {*no.get()}).hr, S_OK);
    EXPECT_EQ(Call(added.get(), "Name").hr, DISP_E_EXCEPTION);
    EXPECT_EQ(win::ToI4(*Call(documents.get(), "Count").result.get()), 1);
    EXPECT_EQ(countAll(), 1);
    // The application still answers Version after the close.
    EXPECT_FALSE(win::ToText(*Call(App(), "Version").result.get()).empty());
}

TEST_F(HostServerTest, NamesMatchInAnyLetterCase) {
    const ComPtr<IDispatch> doc = Document();
    const Variant name = win::MakeText("snapmode");
    // Three spellings of the member name, with a lower-case variable name as well.
    for (const char* member : {"GetVariable", "getvariable", "GETVARIABLE"})
        EXPECT_EQ(Call(doc.get(), member, {*name.get()}).result.type(), VT_I2) << member;
}

TEST_F(HostServerTest, LayersAreFoundByIndexOrByName) {
    const ComPtr<IDispatch> layers = Get(Document().get(), "Layers");
    const Variant japanese = win::MakeText("文字層");
    Get(layers.get(), "Add", {*japanese.get()});

    const Variant zero = win::MakeI4(0);
    // Index 0 is layer "0", present in the new drawing before any layer was added.
    EXPECT_EQ(win::ToText(*Call(Get(layers.get(), "Item", {*zero.get()}).get(), "Name").result.get()), "0");
    EXPECT_EQ(win::ToText(*Call(Get(layers.get(), "Item", {*japanese.get()}).get(), "Name").result.get()), "文字層");

    const Variant absent = win::MakeText("無い層");
    const Outcome missing = Call(layers.get(), "Item", {*absent.get()});
    EXPECT_EQ(missing.hr, DISP_E_EXCEPTION);
    // An unknown layer name gives E_INVALIDARG inside DISP_E_EXCEPTION.
    EXPECT_EQ(missing.scode, E_INVALIDARG);
}

TEST_F(HostServerTest, RejectedCallsAreBusyUntilTheirNumberRunsOut) {
    const Variant two = win::MakeI4(2);
    // The next two calls are refused as busy and the third goes through: 2, 1, then 0 left.
    ASSERT_EQ(Call(App(), "OrvikRejectCalls", {*two.get()}).hr, S_OK);
    EXPECT_TRUE(win::IsBusy(Call(App(), "HWND").hr));
    EXPECT_TRUE(win::IsBusy(Call(App(), "HWND").hr));
    EXPECT_EQ(Call(App(), "HWND").hr, S_OK);
}

TEST_F(HostServerTest, ExitAfterCallsEndsTheProcessAtThatCall) {
    const ComPtr<IDispatch> doc = Document();
    const Variant two = win::MakeI4(2);
    // The count starts with the next call. Name lookups are not counted, so the first GetVariable
    // passes and the second ends the process, with the exit status 3 checked below.
    ASSERT_EQ(Call(App(), "OrvikExitAfterCalls", {*two.get()}).hr, S_OK);
    const Variant name = win::MakeText("SNAPMODE");
    EXPECT_EQ(Call(doc.get(), "GetVariable", {*name.get()}).hr, S_OK);  // name lookups pass the gate
    EXPECT_TRUE(win::IsGone(Call(doc.get(), "GetVariable", {*name.get()}).hr));
    EXPECT_EQ(host_->WaitForExit(std::chrono::seconds(20)), std::optional<DWORD>(3));
}

TEST_F(HostServerTest, QuitEndsTheProcessCleanlyAndSavesWhenAskedTo) {
    ScratchFile file(L"on-exit.dxf");
    // --save-on-exit names the file the host writes when it quits.
    HostProcess& host = Start({L"--save-on-exit", file.path()});
    AddLine({0, 0, 0}, {2, 2, 0});
    EXPECT_EQ(Call(App(), "OrvikQuit").hr, S_OK);
    // Drops the test's application reference before waiting, so no client reference is outstanding
    // as the host ends.
    host.ReleaseApp();
    EXPECT_EQ(host.WaitForExit(std::chrono::seconds(20)), std::optional<DWORD>(0));
    // The file holds exactly the one line added.
    EXPECT_EQ(cad::dxf::LoadDxf(file.path()).entities.size(), 1u);
}

TEST(HostCommandLineTest, UnusableArgumentsEndTheServerAtOnceWithStatus2) {
    // An unknown option, a missing value, an unparsable answer, an unknown type-info mode, a
    // missing script or drawing, and two drawings: each must end the host with status 2.
    const std::vector<std::wstring> cases[] = {
        {L"--bogus"},
        {L"--answer"},
        {L"--answer", L"jump 1,2"},
        {L"--type-info", L"guessed"},
        {L"--script", L"Z:\\no\\such\\script.txt"},
        {L"Z:\\no\\such\\drawing.dxf"},
        {L"a.dxf", L"b.dxf"},
    };
    // The first argument labels the failing case.
    for (const auto& args : cases) EXPECT_EQ(RunHostToEnd(args), 2u) << base::Utf8(args.front());
}

TEST(HostCommandLineTest, UnregisterRemovesTheProgIdAndRegisterPutsItBack) {
    // CLSIDFromProgID needs COM initialized on this thread.
    const win::ComApartment apartment;
    CLSID clsid{};
    // --unregister followed by --register leaves the registration in place when both pass.
    ASSERT_EQ(RunHostToEnd({L"--unregister"}), 0u);
    EXPECT_TRUE(FAILED(CLSIDFromProgID(L"Gcad.Application.23", &clsid)));
    ASSERT_EQ(RunHostToEnd({L"--register"}), 0u);
    ASSERT_EQ(CLSIDFromProgID(L"Gcad.Application.23", &clsid), S_OK);
    const CLSID ours = {0x8683AA2C, 0x0115, 0x462F, {0x9D, 0x54, 0x22, 0x34, 0x78, 0x12, 0xE5, 0x97}};
    // The ProgID resolves to the server's own CLSID again.
    EXPECT_TRUE(IsEqualCLSID(clsid, ours));
}

}  // namespace
}  // namespace orvik::testing
