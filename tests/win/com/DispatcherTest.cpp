// The invoke routine against an IDispatch in this process that misbehaves on request.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "win/com/ComConnector.h"
#include "win/com/ComProxies.h"
#include "win/com/Dispatch.h"
#include "win/com/HResult.h"

namespace orvik::win {
namespace {

using host::HostError;
using host::HostErrorKind;

// The DISPIDs count up from 1, so kRaise is 2 and kEcho 3.
enum Member : DISPID { kValue = 1, kRaise, kEcho };

// What a failing host puts into EXCEPINFO: any of an scode, a wCode and a text, at once or
// through the deferred fill-in.
struct Raised {
    // S_OK here means the host gave no scode.
    HRESULT scode = S_OK;
    WORD wCode = 0;
    const char* description = "";
    // When deferred is set, Invoke leaves every field of EXCEPINFO empty and only sets
    // pfnDeferredFillIn.
    bool deferred = false;
};

// pfnDeferredFillIn takes no context, so FillLater can only read this global. Invoke copies raise
// into it before handing FillLater out.
Raised deferredRaise;  // what FillLater fills in

// The deferred cases expect its text and codes in the error, so it has to run after Invoke returns
// DISP_E_EXCEPTION. It fills the same fields the immediate path does.
HRESULT STDMETHODCALLTYPE FillLater(EXCEPINFO* info) {
    // An empty description leaves bstrDescription null, so the error carries no host text.
    if (*deferredRaise.description) info->bstrDescription = Bstr(std::string(deferredRaise.description)).Detach();
    info->scode = deferredRaise.scode;
    info->wCode = deferredRaise.wCode;
    return S_OK;
}

// Members: Value (get/put, VT_I4), Raise (fails with DISP_E_EXCEPTION as raise says), Echo
// (returns its arguments as it received them).
class FakeObject final : public IDispatch {
public:
    // GetIDsOfNames and Invoke both count this down, so a single number covers rejections of the
    // lookup and of the call.
    int rejects = 0;          // the next calls answered as a busy host would
    // Only Invoke checks fault, and it does so before rejects, so name lookups still succeed and
    // no rejects are used up.
    HRESULT fault = S_OK;     // every call answered with this, when set
    int nameLookups = 0;
    // This holds copies, so the received values outlive the DISPPARAMS they came in.
    std::vector<Variant> received;  // rgvarg of the last Echo, as given
    bool putWasNamed = false;
    std::int32_t value = 0;
    Raised raise;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (iid == IID_IUnknown || iid == IID_IDispatch) {
            *out = this;
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // Fixed counts: the object lives in the fixture and is never freed through Release, so no
    // count is kept.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    // With no type information, the dispatcher can only learn DISPIDs from GetIDsOfNames.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT, LCID,
                                            DISPID* ids) override {
        // A rejection returns before nameLookups is counted, so that counter holds only answered
        // lookups.
        if (rejects > 0) {
            --rejects;
            return RPC_E_CALL_REJECTED;
        }
        ++nameLookups;
        // Only names[0], the member name, is looked up; argument names are ignored.
        static const std::map<std::wstring, DISPID> members = {
            {L"Value", kValue}, {L"Raise", kRaise}, {L"Echo", kEcho}};
        const auto it = members.find(names[0]);
        if (it == members.end()) return DISP_E_UNKNOWNNAME;
        *ids = it->second;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params,
                                     VARIANT* result, EXCEPINFO* info, UINT*) override {
        if (fault != S_OK) return fault;
        if (rejects > 0) {
            --rejects;
            return RPC_E_SERVERCALL_RETRYLATER;
        }
        switch (id) {
            case kValue:
                if (flags & DISPATCH_PROPERTYPUT) {
                    // A put is recorded as correct only when it carries exactly one named argument
                    // and that name is DISPID_PROPERTYPUT, as COM requires for property puts.
                    putWasNamed = params->cNamedArgs == 1 &&
                                  params->rgdispidNamedArgs[0] == DISPID_PROPERTYPUT;
                    // With that single argument, rgvarg[0] is the new value. A value that is not
                    // an I4 makes ToI4 throw.
                    value = ToI4(params->rgvarg[0]);
                    return S_OK;
                }
                *result = MakeI4(value).Detach();
                return S_OK;
            case kRaise:
                if (raise.deferred) {
                    deferredRaise = raise;
                    info->pfnDeferredFillIn = FillLater;
                    return DISP_E_EXCEPTION;
                }
                if (*raise.description) info->bstrDescription = Bstr(std::string(raise.description)).Detach();
                info->scode = raise.scode;
                info->wCode = raise.wCode;
                return DISP_E_EXCEPTION;
            case kEcho:
                received.clear();
                // Copied in rgvarg order, which is the reverse of the call's order, so received[0]
                // holds the last argument.
                for (UINT i = 0; i < params->cArgs; ++i) received.push_back(Variant::Copy(params->rgvarg[i]));
                return S_OK;
        }
        // Any DISPID outside the enum lands here.
        return DISP_E_MEMBERNOTFOUND;
    }
};

// apartment is declared first, so it is constructed before the object and the dispatcher and
// destroyed after them.
class DispatcherTest : public ::testing::Test {
protected:
    ComApartment apartment;
    FakeObject object;
    Dispatcher dispatcher;

    // The type string is both a key of the dispatcher's name cache and the type named in its
    // errors.
    Variant Call(const std::string& member, MemberKind kind = MemberKind::Method,
                 std::initializer_list<const Variant*> args = {}, const std::string& type = "Fake") {
        return dispatcher.Invoke(&object, type, member, kind, args);
    }
    // ComError is caught first because the tests need its HRESULT. A plain HostError, or no error
    // at all, is recorded as a failure, but an error is still returned so the test can go on.
    HostError Failure(const std::string& member, const std::string& type = "Fake") {
        try {
            Call(member, MemberKind::Method, {}, type);
        } catch (const ComError& e) {
            return e;
        } catch (const HostError& e) {
            ADD_FAILURE() << member << " failed without its HRESULT: " << e.what();
            return e;
        }
        ADD_FAILURE() << member << " did not fail";
        return HostError("");
    }
};

// The cache is keyed by type and member: the same pair twice costs one lookup, while the same
// member under another type costs another. The dispatcher's count agrees with the object's.
TEST_F(DispatcherTest, NamesAreResolvedOncePerTypeAndMember) {
    Call("Value", MemberKind::Get);
    Call("Value", MemberKind::Get);
    EXPECT_EQ(object.nameLookups, 1);
    Call("Value", MemberKind::Get, {}, "Other");
    EXPECT_EQ(object.nameLookups, 2);
    EXPECT_EQ(dispatcher.nameLookups, 2);
}

// Reading back 42 shows the put's value reached Invoke as rgvarg[0].
TEST_F(DispatcherTest, PutPassesTheValueAsTheNamedPropertyArgument) {
    const Variant v = MakeI4(42);
    Call("Value", MemberKind::Put, {&v});
    EXPECT_TRUE(object.putWasNamed);
    EXPECT_EQ(ToI4(*Call("Value", MemberKind::Get).get()), 42);
}

// a, b and c are passed in that order and arrive reversed; the missing marker comes through still
// missing.
TEST_F(DispatcherTest, ArgumentsTravelLastFirst) {
    const Variant a = MakeText("first");
    const Variant b = MakeI2(2);
    const Variant c = MakeMissing();
    Call("Echo", MemberKind::Method, {&a, &b, &c});
    ASSERT_EQ(object.received.size(), 3u);
    EXPECT_TRUE(IsMissing(*object.received[0].get()));
    EXPECT_EQ(ToI2(*object.received[1].get()), 2);
    EXPECT_EQ(ToText(*object.received[2].get()), "first");
}

// Each shape of EXCEPINFO a host may fill: the error names the interface and member, then the
// HRESULT (the scode, or DISP_E_EXCEPTION when the host gave none), the wCode where set, and the
// host's own text, in this order; the kind follows the scode.
TEST_F(DispatcherTest, HostExceptionsNameTheMemberTheCodesAndTheHostsText) {
    // hr is the scode, or DISP_E_EXCEPTION when the scode is S_OK. parts must appear in the text
    // in the listed order.
    const struct {
        const char* shape;
        Raised raise;
        HRESULT hr;
        std::vector<std::string> parts;  // in order
        HostErrorKind kind;
    } cases[] = {
        {"scode only", {static_cast<HRESULT>(0x80200011), 0, "", false}, static_cast<HRESULT>(0x80200011),
         {"IGcadLine.Raise: HRESULT 0x80200011"}, HostErrorKind::Failed},
        {"wCode only", {S_OK, 1234, "", false}, DISP_E_EXCEPTION,
         {"IGcadLine.Raise: HRESULT 0x80020009", ", wCode 1234"}, HostErrorKind::Failed},
        {"description only", {S_OK, 0, "図面が開かれていません", false}, DISP_E_EXCEPTION,
         {"IGcadLine.Raise: HRESULT 0x80020009", ": 図面が開かれていません"}, HostErrorKind::Failed},
        {"none", {S_OK, 0, "", false}, DISP_E_EXCEPTION, {"IGcadLine.Raise: HRESULT 0x80020009"},
         HostErrorKind::Failed},
        {"scode and description", {E_INVALIDARG, 0, "そのレイヤは存在しません", false}, E_INVALIDARG,
         {"IGcadLine.Raise: HRESULT 0x80070057", ": そのレイヤは存在しません"}, HostErrorKind::InvalidCall},
        {"deferred fill-in", {static_cast<HRESULT>(0x80200011), 0, "図面が開かれていません", true},
         static_cast<HRESULT>(0x80200011), {"IGcadLine.Raise: HRESULT 0x80200011", ": 図面が開かれていません"},
         HostErrorKind::Failed},
        {"deferred wCode", {S_OK, 77, "閉じています", true}, DISP_E_EXCEPTION,
         {"IGcadLine.Raise: HRESULT 0x80020009", ", wCode 77", ": 閉じています"}, HostErrorKind::Failed},
        {"a busy scode", {RPC_E_SERVERCALL_RETRYLATER, 0, "", false}, RPC_E_SERVERCALL_RETRYLATER,
         {"CAD が処理中", "IGcadLine.Raise: HRESULT 0x8001010A"}, HostErrorKind::Busy},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        object.raise = c.raise;
        try {
            Call("Raise", MemberKind::Method, {}, "AcDbLine");  // a class name: errors name its interface
            ADD_FAILURE() << "did not fail";
        } catch (const ComError& e) {
            const std::string text = e.what();
            EXPECT_EQ(e.hr(), c.hr) << text;
            EXPECT_EQ(e.wCode(), c.raise.wCode) << text;
            EXPECT_EQ(e.kind(), c.kind) << text;
            // at moves past each part found, so a part that appears only before the previous one
            // counts as missing.
            std::size_t at = 0;
            for (const std::string& part : c.parts) {
                const std::size_t found = text.find(part, at);
                EXPECT_NE(found, std::string::npos) << "\"" << part << "\" in order in: " << text;
                if (found != std::string::npos) at = found + part.size();
            }
            // With no wCode given, the word must not appear in the text at all.
            if (c.raise.wCode == 0) {
                EXPECT_EQ(text.find("wCode"), std::string::npos) << text;
            }
            // With no host text, nothing may follow the HRESULT after a ": ". Busy errors are left
            // out of this check.
            if (!*c.raise.description && c.kind != HostErrorKind::Busy) {
                EXPECT_EQ(text.find(": ", text.find("HRESULT")), std::string::npos) << "no host text: " << text;
            }
        }
    }
}

// An unknown name fails in GetIDsOfNames, before any Invoke. The rfind at 0 checks that the text
// begins with type.member and the HRESULT.
TEST_F(DispatcherTest, FailedCallsWithoutExceptionNameTheMemberAndTheHResult) {
    const HostError unknown = Failure("NoSuchMember", "IGcadDocument");
    EXPECT_EQ(unknown.kind(), HostErrorKind::InvalidCall);
    EXPECT_EQ(std::string(unknown.what()).rfind("IGcadDocument.NoSuchMember: HRESULT 0x80020006", 0), 0u)
        << unknown.what();
    // Invoke then fails with this code alone, without filling EXCEPINFO.
    object.fault = DISP_E_TYPEMISMATCH;
    const HostError mismatch = Failure("Value");
    EXPECT_EQ(mismatch.kind(), HostErrorKind::InvalidCall);
    EXPECT_EQ(std::string(mismatch.what()).rfind("Fake.Value: HRESULT 0x80020005", 0), 0u) << mismatch.what();
}

// This is the fixture's first call, so the six rejections fall on both the name lookup and the
// Invoke; all of them must be used up before the value comes back.
TEST_F(DispatcherTest, BusyHostIsRetriedUntilItAnswers) {
    object.rejects = 6;  // name lookup and call both rejected at first
    EXPECT_NO_THROW(Call("Value", MemberKind::Get));
    EXPECT_EQ(object.rejects, 0);
}

TEST_F(DispatcherTest, WaitingForABusyHostKeepsTheWindowsResponding) {
    // A static counter, because only a captureless lambda converts to a window procedure.
    static int handled = 0;
    WNDCLASSW wc{};
    wc.lpfnWndProc = [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        if (m == WM_APP + 7) ++handled;
        return DefWindowProcW(w, m, wp, lp);
    };
    wc.lpszClassName = L"OrvikPumpProbe";
    RegisterClassW(&wc);
    // A message-only window, so the probe is never shown.
    const HWND probe = CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(probe, nullptr);
    // This call fills the name cache, so the three rejects below fall only on Invoke.
    Call("Value", MemberKind::Get);
    handled = 0;
    // The test itself never pumps messages, so this one is handled only if the dispatcher
    // dispatches messages while it retries.
    PostMessageW(probe, WM_APP + 7, 0, 0);
    object.rejects = 3;
    EXPECT_NO_THROW(Call("Value", MemberKind::Get));
    EXPECT_EQ(handled, 1);  // dispatched while the call was retried, before the call returned
    DestroyWindow(probe);
}

// The deadline is measured with the dispatcher's replaceable clock, so the timing below is exact
// rather than real time.
TEST_F(DispatcherTest, BusyHostBeyondTheDeadlineIsBusy) {
    dispatcher.busyDeadline = std::chrono::milliseconds(150);
    // This warms the name cache, so the counted invokes below are retries of the call alone.
    Call("Value", MemberKind::Get);
    // Each reading of the clock is 40 ms later: the deadline is read at 40, the tries end at 80,
    // 120, 160 and 200, and the fourth is the last.
    auto now = std::chrono::steady_clock::time_point{};
    dispatcher.clock = [&] { return now += std::chrono::milliseconds(40); };
    object.rejects = 1000;
    const long invokesBefore = dispatcher.invokes;
    const HostError e = Failure("Value");
    EXPECT_EQ(e.kind(), HostErrorKind::Busy);
    // Four invokes, each using up one rejection, with the fourth the last.
    EXPECT_EQ(dispatcher.invokes - invokesBefore, 4);
    EXPECT_EQ(object.rejects, 1000 - 4);
}

// Each HRESULT is set as the fault of every Invoke, and each must come out as Gone.
TEST_F(DispatcherTest, LostConnectionIsGone) {
    Call("Value", MemberKind::Get);
    for (HRESULT hr : {RPC_E_DISCONNECTED, static_cast<HRESULT>(0x800706BA),
                       static_cast<HRESULT>(0x800706BE), CO_E_OBJNOTCONNECTED, RPC_E_SERVER_DIED}) {
        object.fault = hr;
        EXPECT_EQ(Failure("Value").kind(), HostErrorKind::Gone) << DescribeHResult(hr);
    }
}

// A host of 32-bit ids: ObjectID is not there, ObjectID32 is.
class ThirtyTwoBitObject final : public IDispatch {
public:
    // Counts every Invoke, whatever DISPID it asks for.
    int idCalls = 0;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        *out = (iid == IID_IUnknown || iid == IID_IDispatch) ? this : nullptr;
        return *out ? S_OK : E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT, LCID,
                                            DISPID* ids) override {
        // Any other name, including ObjectID, fails as unknown.
        if (std::wstring(names[0]) != L"ObjectID32") return DISP_E_UNKNOWNNAME;
        *ids = 1;
        return S_OK;
    }
    // Every DISPID answers 4711.
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result,
                                     EXCEPINFO*, UINT*) override {
        ++idCalls;
        *result = MakeI4(4711).Detach();
        return S_OK;
    }
};

// Two proxies share one session. The first fails on ObjectID and switches the session's dispatcher
// to ObjectID32; the second asks for ObjectID32 at once. Each proxy invokes once and keeps the
// value.
TEST(ComProxies, ObjectIdFallsBackToThe32BitFormOnce) {
    ComApartment apartment;
    ThirtyTwoBitObject object;
    const auto session = std::make_shared<ComSession>();
    for (int i = 0; i < 2; ++i) {
        // The object lives on this stack frame; its fixed AddRef and Release keep Share from
        // freeing it.
        const auto line = MakeEntity(session, ComPtr<IDispatch>::Share(&object), "AcDbLine");
        EXPECT_EQ(line->ObjectID(), 4711);
        EXPECT_EQ(line->ObjectID(), 4711);  // kept by the proxy
    }
    // The flag lives in the session's dispatcher, so every proxy of that session sees it.
    EXPECT_TRUE(session->dispatcher.thirtyTwoBitIds);
    EXPECT_EQ(object.idCalls, 2);
    // The 64-bit form was looked up once, the 32-bit one once (then cached).
    EXPECT_EQ(session->dispatcher.nameLookups, 2);
}

}  // namespace
}  // namespace orvik::win
