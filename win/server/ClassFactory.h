// The class object of the server: every CreateInstance answers the one running application, as
// a CAD that is already open would.
#pragma once

#include <objbase.h>

#include <atomic>

namespace orvik::win::server {

class ClassFactory final : public IClassFactory {
public:
    explicit ClassFactory(IDispatch* application);  // holds a reference
    ~ClassFactory();
    ClassFactory(const ClassFactory&) = delete;
    ClassFactory& operator=(const ClassFactory&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override;
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override;

private:
    IDispatch* application_;
    std::atomic<ULONG> references_{1};
};

}  // namespace orvik::win::server
