// What a host's own type information says of an object's members (IDispatch::GetTypeInfo), and
// how that compares with the published member table (GcadMembers.h), row by row.
//
// Types are told in the words of the member table: "BSTR", "long" (an enumeration too),
// "LONG_PTR", "double", "VARIANT_BOOL", "VARIANT", "object" (any interface pointer), "void",
// with "[optional] " or "[out] " before a parameter that is one, and "*" after an out
// parameter's pointer ("[out] VARIANT*", "[out] object*").
#pragma once

#include <oaidl.h>

#include <string>
#include <string_view>
#include <vector>

#include "win/com/GcadMembers.h"

namespace orvik::win {

struct DeclaredMember {
    std::string name;
    MemberKind kind = MemberKind::Method;
    std::vector<std::string> params;  // a retval parameter is the result, not one of these
    std::string result;
};

struct DeclaredInterface {
    // What reading it failed at, when it failed ("GetTypeInfoCount: 0", "GetTypeInfo: HRESULT …");
    // empty when the host gave its type information.
    std::string missing;
    std::string name;                     // the type's own name, e.g. IGcadModelSpace
    std::vector<DeclaredMember> members;  // its bases' members included (IDispatch's left out)
};

// The type information of object as its host declares it; never throws.
DeclaredInterface ReadTypeInformation(IDispatch* object);

// Every row of the member table for interfaceName (its bases' included) that the declared
// members lack or declare otherwise, one text each ("IGcadBlock.AddCircle argument 2: the host
// declares long, the table double"); empty when all are alike.
std::vector<std::string> CompareWithTable(std::string_view interfaceName, const DeclaredInterface& declared);

// The rows of the member table for interfaceName, its bases' included.
std::vector<const GcadMember*> TableRows(std::string_view interfaceName);

// The member table's words for its types.
std::string_view ParamWord(Param param);
std::string_view ResultWord(Result result);

}  // namespace orvik::win
