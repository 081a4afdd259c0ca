// What a failed COM call means for a command: HRESULT -> HostErrorKind.
#pragma once

#include <objbase.h>

#include <string>
#include <string_view>

#include "host/Host.h"

namespace orvik::win {

// The host rejected the call because it is busy; worth retrying.
bool IsBusy(HRESULT hr);
// The host process or the object went away.
bool IsGone(HRESULT hr);
// Gone for a connection fault, InvalidCall for a bad member, name, type or argument, Busy for a
// rejected call, Failed for everything else (the host refused).
host::HostErrorKind KindOf(HRESULT hr);

// "0x80010001" and, for a failure the system knows, its message in parentheses.
std::string DescribeHResult(HRESULT hr);

// What a failed call of a host's member tells, in this order: where (interface.member), the
// HRESULT, the error code EXCEPINFO.wCode when the host set one, and the host's own text:
//   IGcadLayers.Item: HRESULT 0x80070057 (The parameter is incorrect), wCode 7: Key not found
std::string FailureText(std::string_view where, HRESULT hr, WORD wCode, std::string_view hostText);

// A failed COM call: a HostError of the kind of its HRESULT, which it keeps with the wCode the
// host gave (0: none).
class ComError : public host::HostError {
public:
    ComError(HRESULT hr, const std::string& text, WORD wCode = 0)
        : HostError(text, KindOf(hr)), hr_(hr), wCode_(wCode) {}
    HRESULT hr() const noexcept { return hr_; }
    WORD wCode() const noexcept { return wCode_; }

private:
    HRESULT hr_;
    WORD wCode_;
};

// The member or its argument type is not there: the call may work in another form.
bool IsMissingForm(const host::HostError& e);

}  // namespace orvik::win
