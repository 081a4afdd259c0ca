// The class object of the server: every CreateInstance answers the one running application, as
// a CAD that is already open would.
#pragma once

#include <objbase.h>

#include "win/server/Unknown.h"

namespace orvik::win::server {

class ClassFactory final : public Unknown<IClassFactory, IID_IClassFactory> {
public:
    explicit ClassFactory(IDispatch* application);  // holds a reference
    ~ClassFactory() override;

    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override;
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override;

private:
    IDispatch* application_;
};

}  // namespace orvik::win::server
