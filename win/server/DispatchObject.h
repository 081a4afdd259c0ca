// A late-bound COM object over one host object: IDispatch whose members come from a table.
//
// Every object counts its incoming calls and its final release (Traffic.h). Handlers throw;
// Invoke is the one boundary where exceptions become HRESULTs: DispatchFault as its HRESULT,
// HostError as DISP_E_EXCEPTION with the host's text (DispatchErrors.h).
#pragma once

#include <oaidl.h>

#include <memory>
#include <utility>

#include "win/com/ComValue.h"
#include "win/server/Dialect.h"
#include "win/server/MemberTable.h"
#include "win/server/Unknown.h"

namespace orvik::win::server {

class DispatchObject : public Unknown<IDispatch, IID_IDispatch> {
public:
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID lcid,
                                            DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params,
                                     VARIANT* result, EXCEPINFO* exception, UINT* argError) override;

protected:
    DispatchObject();
    ~DispatchObject() override;
    void LastReleased() override;  // counted as a release (Traffic.h)

    virtual DISPID Find(const wchar_t* name) const = 0;
    // Runs member id in the form flags ask for (DISPATCH_METHOD, _PROPERTYGET, _PROPERTYPUT),
    // as a type-library-driven host does: DISP_E_MEMBERNOTFOUND when the member has no such
    // form (a property called as a method, a method read as a property, a put of a read-only
    // property).
    virtual HRESULT Run(DISPID id, WORD flags, UINT positional, Invocation& call) = 0;
    virtual bool Counted(DISPID id) const = 0;
    // The interface of GcadVbaLib the object serves, for its type information (ServedTypeInfo.h).
    virtual const std::string& InterfaceName() const = 0;
};

// The dispatch object of one host object of type T.
template <class T>
class HostDispatch final : public DispatchObject {
public:
    // A VT_DISPATCH VARIANT holding a new object over target (the VARIANT owns its reference).
    static Variant Make(std::shared_ptr<T> target, const MemberTable<T>& members) {
        VARIANT v;
        VariantInit(&v);
        v.vt = VT_DISPATCH;
        v.pdispVal = new HostDispatch(std::move(target), members);
        return Variant::Adopt(v);
    }

protected:
    DISPID Find(const wchar_t* name) const override { return members_.Find(name); }

    HRESULT Run(DISPID id, WORD flags, UINT positional, Invocation& call) override {
        const Member<T>* m = members_.At(id);
        if (!m) return DISP_E_MEMBERNOTFOUND;
        if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
            if (!m->put) return DISP_E_MEMBERNOTFOUND;
            if (positional != 0) return DISP_E_BADPARAMCOUNT;
            m->put(*target_, call);
            return S_OK;
        }
        const WORD wanted = m->kind == MemberKind::Get ? DISPATCH_PROPERTYGET : DISPATCH_METHOD;
        if (!m->call || !(flags & wanted)) return DISP_E_MEMBERNOTFOUND;
        if (positional < m->minArgs || positional > m->maxArgs) return DISP_E_BADPARAMCOUNT;
        if (IsRefused(m->name)) throw host::HostError(std::string(m->name) + " is refused by this host");
        m->call(*target_, call);
        return S_OK;
    }

    bool Counted(DISPID id) const override {
        const Member<T>* m = members_.At(id);
        return !m || !m->testControl;
    }

    const std::string& InterfaceName() const override { return members_.InterfaceName(); }

private:
    HostDispatch(std::shared_ptr<T> target, const MemberTable<T>& members)
        : target_(std::move(target)), members_(members) {}

    std::shared_ptr<T> target_;
    const MemberTable<T>& members_;
};

}  // namespace orvik::win::server
