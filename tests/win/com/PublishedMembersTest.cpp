// The COM client against the published members of the host's type library: a call the table
// does not have (name, kind, argument count or type) never leaves the client, and every member
// name the client's sources pass is in the table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "win/com/ClassNames.h"
#include "win/com/Dispatch.h"
#include "win/com/TypeInformation.h"

namespace orvik::testing {
namespace {

using win::MemberKind;
using win::Variant;

TEST(PublishedMembers, CallsOutsideTheTableAreRefusedBeforeTheyLeave) {
    // One value per argument kind the table tells apart; cases pass pointers to these, so one
    // Variant can fill several slots, as r8 does for AddText.
    const Variant text = win::MakeText("x"), i4 = win::MakeI4(1), i2 = win::MakeI2(1), i8 = win::MakeI8(1),
                  r8 = win::MakeR8(1), point = win::MakePoint({0, 0, 0}), missing = win::MakeMissing();
    // Each row names an interface, member, kind and argument list, and published says whether the
    // table accepts that exact call.
    const struct {
        const char* what;
        std::string_view interfaceName;
        const char* member;
        MemberKind kind;
        std::initializer_list<const Variant*> args;
        bool published;
    } cases[] = {
        {"the state method", "IGcadApplication", "GetGcadState", MemberKind::Method, {}, true},
        {"AutoCAD's name for it", "IGcadApplication", "GetAcadState", MemberKind::Method, {}, false},
        {"a method read as a property", "IGcadApplication", "GetGcadState", MemberKind::Get, {}, false},
        {"a property called as a method", "IGcadState", "IsQuiescent", MemberKind::Method, {}, false},
        {"a put of a read-only property", "IGcadLine", "StartPoint", MemberKind::Put, {&point}, false},
        {"an inherited member", "IGcadText", "Layer", MemberKind::Put, {&text}, true},
        {"in any letter case", "IGcadDocument", "sendcommand", MemberKind::Method, {&text}, true},
        {"a 16-bit index", "IGcadLWPolyline", "GetBulge", MemberKind::Method, {&i2}, false},
        {"a 32-bit id for LONG_PTR", "IGcadDocument", "ObjectIdToObject", MemberKind::Method, {&i4}, false},
        {"a 64-bit id", "IGcadDocument", "ObjectIdToObject", MemberKind::Method, {&i8}, true},
        {"a real for a text", "IGcadBlock", "AddText", MemberKind::Method, {&r8, &point, &r8}, false},
        {"too few arguments", "IGcadBlock", "AddLine", MemberKind::Method, {&point}, false},
        {"too many arguments", "IGcadEntity", "Update", MemberKind::Method, {&point}, false},
        {"optional ones left out", "IGcadSelectionSet", "Select", MemberKind::Method, {&i4}, true},
        {"a missing required one", "IGcadSelectionSet", "SelectAtPoint", MemberKind::Method, {&missing}, false},
        {"a member of another interface", "IGcadLine", "Radius", MemberKind::Get, {}, false},
        {"an unknown interface", "IAcadApplication", "ActiveDocument", MemberKind::Get, {}, false},
    };
    // No server runs in this test, so every refusal here is made in the client itself.
    for (const auto& c : cases) {
        bool refused = false;
        try {
            win::CheckPublished(c.interfaceName, c.member, c.kind, c.args);
        } catch (const host::HostError& e) {
            refused = true;
            // A refusal of another HostError kind counts as refused but fails this check;
            // exceptions of other types are not caught and end the test.
            EXPECT_EQ(e.kind(), host::HostErrorKind::InvalidCall) << c.what;
        }
        // Checked both ways: a published call that throws fails, and so does an unpublished one
        // that goes through.
        EXPECT_EQ(refused, !c.published) << c.what;
    }
}

// Every "Member" literal the client passes to Get, Put, Call, GetObject or CallObject.
TEST(PublishedMembers, EveryMemberNamedInTheClientIsInTheTable) {
    // The scan reads the sources at run time, so ORVIK_SOURCE_DIR must name the source tree;
    // without it the test stops here.
    const char* root = std::getenv("ORVIK_SOURCE_DIR");
    ASSERT_NE(root, nullptr);
    // Matches a verb directly followed by a parenthesis and a quoted name of letters and digits,
    // as Put("Layer" giving Put and Layer; names held in variables are not seen.
    const std::regex call(R"re(\b(Get|Put|Call|GetObject|CallObject|Made)\("([A-Za-z0-9]+)")re");
    int seen = 0;
    // directory_iterator reads only the files directly in win/com, not its subfolders.
    for (const auto& file : std::filesystem::directory_iterator(std::filesystem::path(root) / "win" / "com")) {
        std::ifstream in(file.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string source = text.str();
        for (std::sregex_iterator it(source.begin(), source.end(), call), end; it != end; ++it) {
            const std::string verb = (*it)[1], name = (*it)[2];
            // Put becomes a put, any verb starting with Get (Get, GetObject) a get, and the rest
            // (Call, CallObject, Made) a method.
            const MemberKind kind = verb == "Put" ? MemberKind::Put
                                    : verb.starts_with("Get") ? MemberKind::Get
                                                              : MemberKind::Method;
            // A name passes when any interface in the table has it with that kind; the interface
            // it is called on in the source is not checked.
            const bool published = std::ranges::any_of(win::GcadInterfaces(), [&](const auto& i) {
                return win::FindGcadMember(i.name, name, kind) != nullptr;
            });
            EXPECT_TRUE(published) << file.path().filename().string() << ": " << verb << "(\"" << name << "\")";
            ++seen;
        }
    }
    // seen counts every match, repeats included.
    EXPECT_GT(seen, 40);  // the scan found the client's calls at all
}

// The comparison of a host's type information with the table names every row missing or
// declared otherwise, and nothing else.
TEST(PublishedMembers, TypeInformationIsComparedRowByRow) {
    // IGcadLayer as the table has it: Name and Lock (property gets) and IGcadObject's members.
    win::DeclaredInterface declared{"", "IGcadLayer", {}};
    // The host's declaration is built from the table's own rows, turning each parameter and result
    // into the type word the comparison reads, so the first comparison must find no difference.
    for (const win::GcadMember* row : win::TableRows("IGcadLayer")) {
        win::DeclaredMember m{std::string(row->name), row->kind, {}, std::string(win::ResultWord(row->result))};
        for (const win::Param p : row->params) m.params.emplace_back(win::ParamWord(p));
        declared.members.push_back(m);
    }
    EXPECT_EQ(win::CompareWithTable("IGcadLayer", declared), std::vector<std::string>{});
    // Extra members of the host's do not matter.
    declared.members.push_back({"Freeze", MemberKind::Get, {}, "VARIANT_BOOL"});
    EXPECT_EQ(win::CompareWithTable("IGcadLayer", declared), std::vector<std::string>{});

    win::DeclaredInterface other = declared;
    // Returns a reference into other.members; every name and kind passed to it must be among the
    // copied rows.
    const auto named = [&](const char* name, MemberKind kind) -> win::DeclaredMember& {
        return *std::ranges::find_if(other.members, [&](const auto& m) { return m.name == name && m.kind == kind; });
    };
    // Each edit breaks one row in another way (kind, argument type, result type, parameter count,
    // removal), and the expected list gives one line per edit, with inherited rows under
    // IGcadObject.
    named("Lock", MemberKind::Get).kind = MemberKind::Method;
    named("GetXData", MemberKind::Method).params[0] = "VARIANT";
    named("ObjectID", MemberKind::Get).result = "long";
    named("SetXData", MemberKind::Method).params.pop_back();
    std::erase_if(other.members, [](const auto& m) { return m.name == "Erase"; });
    // The lines are expected in this order, so the order in which CompareWithTable reports is
    // checked too; argument numbers count from 1.
    EXPECT_EQ(win::CompareWithTable("IGcadLayer", other),
              (std::vector<std::string>{
                  "IGcadLayer.Lock: the host declares a method, the table a property get",
                  "IGcadObject.ObjectID result: the host declares long, the table LONG_PTR",
                  "IGcadObject.GetXData argument 1: the host declares VARIANT, the table BSTR",
                  "IGcadObject.SetXData: the host declares 1 parameters (VARIANT), the table 2 (VARIANT, VARIANT)",
                  "IGcadObject.Erase (method): not in the host's type information",
              }));
}

TEST(ClassNames, EitherSpellingMapsToOneNameAndItsInterface) {
    const struct {
        const char* reported;
        const char* canonical;
        std::string_view interfaceName;
    } cases[] = {
        {"AcDbLine", "AcDbLine", "IGcadLine"},
        {"GcDbLine", "AcDbLine", "IGcadLine"},
        {"GcDbPolyline", "AcDbPolyline", "IGcadLWPolyline"},
        {"GcDbText", "AcDbText", "IGcadText"},
        {"GcDbCircle", "AcDbCircle", "IGcadCircle"},
        {"GcDbBlockReference", "AcDbBlockReference", "IGcadBlockReference"},
        {"GcDbBlockTableRecord", "AcDbBlockTableRecord", "IGcadBlock"},
        {"GcDbArc", "AcDbArc", "IGcadEntity"},
        {"GcDbDictionary", "AcDbDictionary", "IGcadObject"},
        {"GcDbLayerTableRecord", "AcDbLayerTableRecord", "IGcadLayer"},
    };
    // Both prefixes must map to the AcDb spelling, and classes without an interface of their own,
    // as arc or dictionary, fall back to IGcadEntity or IGcadObject.
    for (const auto& c : cases) {
        const std::string canonical = win::CanonicalClassName(c.reported);
        EXPECT_EQ(canonical, c.canonical) << c.reported;
        EXPECT_EQ(win::InterfaceOf(canonical), c.interfaceName) << c.reported;
    }
}

}  // namespace
}  // namespace orvik::testing
