#include "win/server/ClassFactory.h"

namespace orvik::win::server {

ClassFactory::ClassFactory(IDispatch* application) : application_(application) { application_->AddRef(); }

ClassFactory::~ClassFactory() { application_->Release(); }

HRESULT ClassFactory::CreateInstance(IUnknown* outer, REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    return application_->QueryInterface(iid, out);
}

// The server's life follows its objects and OrvikQuit, not lock counts.
HRESULT ClassFactory::LockServer(BOOL) { return S_OK; }

}  // namespace orvik::win::server
