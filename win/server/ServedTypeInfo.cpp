/*
 * Builds IDispatch type information at run time for each served interface. ServedTypeInfo looks
 * the interface up in a cache that lasts the whole process. On a miss, Make creates a
 * dispinterface in one in-memory type library shared by the process, derives it from stdole's
 * IDispatch and adds one FUNCDESC per table row through AddFunction. ParamElement and ResultType
 * turn the table's Param and Result kinds into OLE types. The process's dialect decides whether
 * anything is made at all and whether the two altered entries apply, and every failing COM call
 * becomes a std::runtime_error naming its step.
 */
#include "win/server/ServedTypeInfo.h"

#include <oleauto.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/WideText.h"
#include "win/com/ComPtr.h"
#include "win/com/GcadMembers.h"
#include "win/com/HResult.h"
#include "win/com/TypeInformation.h"
#include "win/server/Dialect.h"
#include "win/server/MemberTable.h"

namespace orvik::win::server {

namespace {

// Turns a failing HRESULT into an exception whose text names the step, so each COM call below can
// be checked in one line.
void Check(HRESULT hr, const char* step) {
    if (FAILED(hr)) throw std::runtime_error(std::string(step) + " failed: " + DescribeHResult(hr));
}

// What the altered dialect changes: one member's kind, one argument's type.
bool Altered() { return ServedDialect().typeInformation == TypeInformation::Altered; }
// Matched by interface and member name, and only under the altered dialect; under Published both
// checks are false and the table is followed as it stands.
bool KindAltered(const std::string& interfaceName, const std::string& member) {
    return Altered() && interfaceName == "IGcadState" && member == "IsQuiescent";
}
// Index 1 is the second parameter, counted from 0 as in AddFunction's loop.
bool ArgumentAltered(const std::string& interfaceName, const std::string& member, std::size_t i) {
    return Altered() && interfaceName == "IGcadBlock" && member == "AddCircle" && i == 1;
}

// The library the type information lives in: made in memory, never saved.
ICreateTypeLib2& Library() {
    // Created on the first call only, and each interface made later is added to this same library;
    // the cache in ServedTypeInfo asks for each name once.
    static ComPtr<ICreateTypeLib2> library = [] {
        ComPtr<ICreateTypeLib2> made;
        // If a step here throws, the static is left uninitialised, so the next call tries the
        // whole creation again.
        Check(CreateTypeLib2(SYS_WIN64, L"orvik-host-served.tlb", made.Out()), "CreateTypeLib2");
        Check(made->SetName(const_cast<LPOLESTR>(L"GcadVbaLib")), "ICreateTypeLib::SetName");
        return made;
    }();
    return *library.get();
}

// A parameter's type and flags; an out one points at a TYPEDESC that lives as long as the process.
ELEMDESC ParamElement(Param p, bool altered) {
    // Static so that the lptdesc pointers handed to AddFuncDesc stay valid after this function
    // returns.
    static TYPEDESC variant{{nullptr}, VT_VARIANT};
    static TYPEDESC dispatch{{nullptr}, VT_DISPATCH};
    ELEMDESC e{};
    // Input is the default; the optional and out cases below replace these flags.
    e.paramdesc.wParamFlags = PARAMFLAG_FIN;
    switch (p) {
        case Param::Bstr: e.tdesc.vt = VT_BSTR; break;
        case Param::Long: e.tdesc.vt = VT_I4; break;
        case Param::LongPtr: e.tdesc.vt = VT_I8; break;
        case Param::Double: e.tdesc.vt = VT_R8; break;
        case Param::Variant: e.tdesc.vt = VT_VARIANT; break;
        case Param::OptVariant:
            e.tdesc.vt = VT_VARIANT;
            e.paramdesc.wParamFlags = PARAMFLAG_FIN | PARAMFLAG_FOPT;
            break;
        case Param::OutVariant:
            // An out parameter is declared as a pointer (VT_PTR) to a VARIANT or an IDispatch, not
            // as the value itself.
            e.tdesc.vt = VT_PTR;
            e.tdesc.lptdesc = &variant;
            e.paramdesc.wParamFlags = PARAMFLAG_FOUT;
            break;
        case Param::OutObject:
            e.tdesc.vt = VT_PTR;
            e.tdesc.lptdesc = &dispatch;
            e.paramdesc.wParamFlags = PARAMFLAG_FOUT;
            break;
    }
    // An altered argument keeps its flags, but its type becomes a 4-byte integer whatever the
    // table gave; for example, a parameter the table calls Param::Double turns from VT_R8 into
    // VT_I4.
    if (altered) e.tdesc.vt = VT_I4;
    return e;
}

VARTYPE ResultType(Result r) {
    switch (r) {
        case Result::None: return VT_VOID;
        case Result::Bstr: return VT_BSTR;
        case Result::Long: return VT_I4;
        case Result::LongPtr: return VT_I8;
        case Result::Double: return VT_R8;
        case Result::Bool: return VT_BOOL;
        case Result::Variant: return VT_VARIANT;
        case Result::Object: return VT_DISPATCH;
    }
    // Reached only for a Result value outside the cases listed; such a member is declared as
    // returning nothing.
    return VT_VOID;
}

// One FUNCDESC of a published member, with the DISPID this server gives its name.
void AddFunction(ICreateTypeInfo& info, UINT index, const std::string& interfaceName, const GcadMember& published) {
    const std::string name(published.name);
    std::vector<ELEMDESC> params;
    SHORT optional = 0;
    for (std::size_t i = 0; i < published.params.size(); ++i) {
        params.push_back(ParamElement(published.params[i], ArgumentAltered(interfaceName, name, i)));
        // Counts the OptVariant parameters for cParamsOpt; the comparison adds 1 or 0.
        optional += published.params[i] == Param::OptVariant;
    }
    const MemberKind kind = published.kind;
    FUNCDESC f{};
    f.memid = DispidOf(FoldName(WideName(name.c_str()).c_str()));
    f.funckind = FUNC_DISPATCH;
    // Get and Put rows become property accessors; every other kind is declared as a plain method.
    f.invkind = kind == MemberKind::Get ? INVOKE_PROPERTYGET : kind == MemberKind::Put ? INVOKE_PROPERTYPUT : INVOKE_FUNC;
    if (KindAltered(interfaceName, name)) f.invkind = INVOKE_FUNC;
    f.callconv = CC_STDCALL;
    f.cParams = static_cast<SHORT>(params.size());
    f.cParamsOpt = optional;
    // A member with no parameters passes null rather than data() of an empty vector.
    f.lprgelemdescParam = params.empty() ? nullptr : params.data();
    f.elemdescFunc.tdesc.vt = ResultType(published.result);
    // index is this function's slot in the dispinterface; SetFuncAndParamNames below must use the
    // same index.
    Check(info.AddFuncDesc(index, &f), "ICreateTypeInfo::AddFuncDesc");
    // A put names its function only; the value it takes has no name of its own.
    std::vector<std::wstring> names{base::Wide(name)};
    if (kind != MemberKind::Put)
        for (std::size_t i = 0; i < params.size(); ++i) names.push_back(L"Arg" + std::to_wstring(i + 1));
    std::vector<LPOLESTR> pointers;
    // Each pointer points into names, which stays alive until the call below returns.
    for (std::wstring& n : names) pointers.push_back(n.data());
    Check(info.SetFuncAndParamNames(index, pointers.data(), static_cast<UINT>(pointers.size())),
          "ICreateTypeInfo::SetFuncAndParamNames");
}

ComPtr<ITypeInfo> Make(const std::string& interfaceName) {
    ComPtr<ITypeLib> stdole;
    // stdole2.tlb supplies the IDispatch type information that the new dispinterface derives from;
    // it is loaded again for each interface made.
    Check(LoadTypeLib(L"stdole2.tlb", stdole.Out()), "loading stdole2.tlb");
    ComPtr<ITypeInfo> dispatch;
    Check(stdole->GetTypeInfoOfGuid(IID_IDispatch, dispatch.Out()), "finding IDispatch");

    const std::wstring name = base::Wide(interfaceName);
    ComPtr<ICreateTypeInfo> info;
    Check(Library().CreateTypeInfo(const_cast<LPOLESTR>(name.c_str()), TKIND_DISPATCH, info.Out()),
          "ICreateTypeLib::CreateTypeInfo");
    HREFTYPE base = 0;
    // AddRefTypeInfo gives IDispatch a handle inside the new library, and AddImplType then names
    // that handle as implemented type 0, the base.
    Check(info->AddRefTypeInfo(dispatch.get(), &base), "ICreateTypeInfo::AddRefTypeInfo");
    Check(info->AddImplType(0, base), "ICreateTypeInfo::AddImplType");
    UINT index = 0;
    // Rows are added in TableRows order, each at the next index counting from 0.
    for (const GcadMember* row : TableRows(interfaceName)) AddFunction(*info.get(), index++, interfaceName, *row);
    // LayOut completes the type; only after it is the new object asked for its ITypeInfo.
    Check(info->LayOut(), "ICreateTypeInfo::LayOut");
    ComPtr<ITypeInfo> made;
    Check(info->QueryInterface(IID_ITypeInfo, reinterpret_cast<void**>(made.Out())), "ITypeInfo of the new type");
    return made;
}

}  // namespace

ITypeInfo* ServedTypeInfo(const std::string& interfaceName) {
    // With no type information the caller gets null, and nothing is built or cached.
    if (ServedDialect().typeInformation == TypeInformation::None) return nullptr;
    static std::map<std::string, ComPtr<ITypeInfo>> made;
    auto it = made.find(interfaceName);
    // If Make throws, it does so before emplace, so no entry is cached and the next call for that
    // name tries again.
    if (it == made.end()) it = made.emplace(interfaceName, Make(interfaceName)).first;
    return it->second.get();
}

}  // namespace orvik::win::server
