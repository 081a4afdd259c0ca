/*
 * Wraps each COM registration the server makes in an object that registers in its constructor and
 * undoes it in its destructor or Revoke. Check turns a failed HRESULT into std::runtime_error. The
 * Apartment must exist on the thread before the filter, class object and running-object entry are
 * registered. Those must be undone before the apartment is uninitialized.
 */
#include "win/server/ComRegistrations.h"

#include <oleauto.h>

#include <stdexcept>
#include <string>

#include "win/com/HResult.h"
#include "win/server/ClassFactory.h"
#include "win/server/MessageFilter.h"
#include "win/server/ServerIds.h"

namespace orvik::win::server {

namespace {

// The message reads like "CoRegisterClassObject failed: " plus DescribeHResult's text; success
// codes such as S_FALSE pass.
void Check(HRESULT hr, const char* step) {
    if (FAILED(hr)) throw std::runtime_error(std::string(step) + " failed: " + DescribeHResult(hr));
}

}  // namespace

// S_FALSE, when the thread already has a single-threaded apartment, passes Check and is still
// balanced by the destructor; a thread in another mode throws.
Apartment::Apartment() { Check(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), "CoInitializeEx"); }

Apartment::~Apartment() { CoUninitialize(); }

RegisteredFilter::RegisteredFilter(CallGate& gate) {
    auto* filter = new MessageFilter(gate);
    // previous_ receives the filter registered before ours, for the destructor to put back.
    const HRESULT hr = CoRegisterMessageFilter(filter, &previous_);
    filter->Release();  // the apartment holds it now
    Check(hr, "CoRegisterMessageFilter");
}

RegisteredFilter::~RegisteredFilter() {
    IMessageFilter* ours = nullptr;
    // Putting previous_ back hands our filter out through ours, which is released; then the hold
    // on the previous filter is dropped.
    CoRegisterMessageFilter(previous_, &ours);
    if (ours) ours->Release();
    if (previous_) previous_->Release();
}

RegisteredClass::RegisteredClass(IDispatch* application) {
    auto* factory = new ClassFactory(application);
    // REGCLS_MULTIPLEUSE lets the one factory serve every activation; cookie_ identifies it for
    // revoking.
    const HRESULT hr = CoRegisterClassObject(kServerClsid, factory, CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie_);
    factory->Release();
    Check(hr, "CoRegisterClassObject");
}

void RegisteredClass::Revoke() {
    // Zeroing the cookie makes a second Revoke, such as the destructor's after an explicit one, do
    // nothing.
    if (cookie_) CoRevokeClassObject(cookie_);
    cookie_ = 0;
}

RegisteredActiveObject::RegisteredActiveObject(IDispatch* application) {
    Check(RegisterActiveObject(application, kServerClsid, ACTIVEOBJECT_STRONG, &cookie_), "RegisterActiveObject");
}

void RegisteredActiveObject::Revoke() {
    if (cookie_) RevokeActiveObject(cookie_, nullptr);
    cookie_ = 0;
}

}  // namespace orvik::win::server
