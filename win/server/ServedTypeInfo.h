// The type information this server gives for its objects (IDispatch::GetTypeInfo), as a host's
// type library declares an interface: one dispinterface per interface of GcadVbaLib that a table
// serves, named as it, deriving from IDispatch, with a FUNCDESC per row of the published member
// table for it and its bases (the DISPID this server gives the name, the kind, the parameter and
// result types). The server serves a subset of them (ServedMembersTest). The dialect may alter
// one member's kind and one argument's type, or give none.
#pragma once

#include <oaidl.h>

#include <string>

namespace orvik::win::server {

// The type information of the interface's objects in this process's dialect, made once per
// interface and kept; null when the dialect gives none. Throws std::runtime_error when it
// cannot be made.
ITypeInfo* ServedTypeInfo(const std::string& interfaceName);

}  // namespace orvik::win::server
