/*
 * Classifies HRESULTs from calls on the host and turns them into text for errors. IsGone and
 * IsBusy feed KindOf, which ComError uses for its kind. DescribeHResult adds the system message to
 * the code, and FailureText builds on it to join the place, code, wCode and the host's text.
 * IsMissingForm reads a caught error's HRESULT to tell whether another form of the call may work.
 */
#include "win/com/HResult.h"

#include <windows.h>

#include <cstdio>

#include "base/WideText.h"
#include "win/com/ComValue.h"

namespace orvik::win {

namespace {

constexpr HRESULT kServerUnavailable = static_cast<HRESULT>(0x800706BA);  // RPC_S_SERVER_UNAVAILABLE
constexpr HRESULT kCallFailed = static_cast<HRESULT>(0x800706BE);         // RPC_S_CALL_FAILED
constexpr HRESULT kCallFailedDne = static_cast<HRESULT>(0x800706BF);      // RPC_S_CALL_FAILED_DNE

}  // namespace

bool IsBusy(HRESULT hr) { return hr == RPC_E_CALL_REJECTED || hr == RPC_E_SERVERCALL_RETRYLATER; }

bool IsGone(HRESULT hr) {
    switch (hr) {
        case RPC_E_DISCONNECTED:
        case RPC_E_SERVER_DIED:
        case RPC_E_SERVER_DIED_DNE:
        case CO_E_OBJNOTCONNECTED:
        case kServerUnavailable:
        case kCallFailed:
        case kCallFailedDne:
            return true;
        default:
            return false;
    }
}

host::HostErrorKind KindOf(HRESULT hr) {
    if (IsGone(hr)) return host::HostErrorKind::Gone;
    if (IsBusy(hr)) return host::HostErrorKind::Busy;
    switch (hr) {
        case DISP_E_MEMBERNOTFOUND:
        case DISP_E_UNKNOWNNAME:
        case DISP_E_TYPEMISMATCH:
        case DISP_E_BADPARAMCOUNT:
        case DISP_E_PARAMNOTOPTIONAL:
        case DISP_E_BADVARTYPE:
        case DISP_E_BADINDEX:
        case E_INVALIDARG:
            return host::HostErrorKind::InvalidCall;
        default:
            return host::HostErrorKind::Failed;
    }
}

std::string DescribeHResult(HRESULT hr) {
    char code[16];
    // Prints the unsigned 32-bit pattern, so E_INVALIDARG shows as 0x80070057. Its ten characters
    // fit the 16-byte buffer.
    std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(hr));
    std::string text = code;
    if (SUCCEEDED(hr)) return text;  // the system's words for success add nothing
    wchar_t* message = nullptr;
    // Language 0 lets the system choose. The system allocates the buffer, which is freed with
    // LocalFree below even when n is zero but a pointer came back.
    const DWORD n = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(hr), 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
    if (n > 0 && message) {
        std::string system = base::Utf8({message, static_cast<std::size_t>(n)});
        // Trims the line break and final period the system ends its text with, so the message
        // reads well inside the parentheses.
        while (!system.empty() && (system.back() == '\n' || system.back() == '\r' ||
                                   system.back() == ' ' || system.back() == '.')) {
            system.pop_back();
        }
        if (!system.empty()) text += " (" + system + ")";
    }
    if (message) LocalFree(message);
    return text;
}

std::string FailureText(std::string_view where, HRESULT hr, WORD wCode, std::string_view hostText) {
    std::string text = std::string(where) + ": HRESULT " + DescribeHResult(hr);
    if (wCode != 0) text += ", wCode " + std::to_string(wCode);
    if (!hostText.empty()) text.append(": ").append(hostText);
    return text;
}

bool IsMissingForm(const host::HostError& e) {
    // Only a ComError carries an HRESULT; any other HostError counts as not missing.
    const auto* com = dynamic_cast<const ComError*>(&e);
    if (!com) return false;
    const HRESULT hr = com->hr();
    return hr == DISP_E_TYPEMISMATCH || hr == DISP_E_MEMBERNOTFOUND || hr == DISP_E_UNKNOWNNAME;
}

}  // namespace orvik::win
