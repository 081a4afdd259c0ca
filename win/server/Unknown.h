// IUnknown of the server's hand-made COM objects, written once: a reference count that ends the
// object with its last release, and QueryInterface answering IUnknown and the object's interface
// only (the application object too: a client that asks for an interface id of the host's own
// gets E_NOINTERFACE, as it may from a host whose id differs).
#pragma once

#include <objbase.h>

#include <atomic>

namespace orvik::win::server {

template <class Interface, const IID& kInterfaceId>
class Unknown : public Interface {
public:
    Unknown(const Unknown&) = delete;
    Unknown& operator=(const Unknown&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, kInterfaceId)) {
            *out = static_cast<Interface*>(this);
            this->AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references_;
        if (left == 0) LastReleased();
        return left;
    }

protected:
    Unknown() = default;
    virtual ~Unknown() = default;
    virtual void LastReleased() { delete this; }

private:
    std::atomic<ULONG> references_{1};
};

}  // namespace orvik::win::server
