// What a failed COM call means for a command: HRESULT -> HostErrorKind.
#pragma once

#include <objbase.h>

#include <string>

#include "host/Host.h"

namespace orvik::win {

// The host rejected the call because it is busy; worth retrying.
bool IsBusy(HRESULT hr);
// The host process or the object went away.
bool IsGone(HRESULT hr);
// Gone for a connection fault, InvalidCall for a bad member, name, type or argument, Busy for a
// rejected call, Failed for everything else (the host refused).
host::HostErrorKind KindOf(HRESULT hr);

// "0x80010001" and, when the system knows it, its message.
std::string DescribeHResult(HRESULT hr);

// A failed COM call: a HostError of the kind of its HRESULT, which it keeps.
class ComError : public host::HostError {
public:
    ComError(HRESULT hr, const std::string& text) : HostError(text, KindOf(hr)), hr_(hr) {}
    HRESULT hr() const noexcept { return hr_; }

private:
    HRESULT hr_;
};

// The member or its argument type is not there: the call may work in another form.
bool IsMissingForm(const host::HostError& e);

}  // namespace orvik::win
