// The members of one kind of dispatch object: name -> DISPID -> handler. Names are matched
// without letter case, as GetIDsOfNames does. A name has one DISPID in every table of the
// process, as the host's model gives a shared member (ObjectName, ObjectID, Delete…) one DISPID
// in every object: a client that learned it once may use it on an object of any kind.
#pragma once

#include <oaidl.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "win/com/GcadMembers.h"
#include "win/server/Invocation.h"

namespace orvik::win::server {

template <class T>
struct Member {
    const char* name;
    MemberKind kind = MemberKind::Method;  // of call: Method or Get
    std::uint8_t minArgs = 0;              // of the method or property get
    std::uint8_t maxArgs = 0;
    void (*call)(T&, Invocation&) = nullptr;  // method or property get; null = put only
    void (*put)(T&, Invocation&) = nullptr;   // property put; null = read only
    bool testControl = false;                 // a control of the test server, not traffic
};

template <class T>
Member<T> Method(const char* name, std::uint8_t minArgs, std::uint8_t maxArgs,
                 void (*call)(T&, Invocation&)) {
    return {name, MemberKind::Method, minArgs, maxArgs, call, nullptr, false};
}

template <class T>
Member<T> Get(const char* name, void (*get)(T&, Invocation&)) {
    return {name, MemberKind::Get, 0, 0, get, nullptr, false};
}

template <class T>
Member<T> GetPut(const char* name, void (*get)(T&, Invocation&), void (*put)(T&, Invocation&)) {
    return {name, MemberKind::Get, 0, 0, get, put, false};
}

// What a table serves, for the check against the published members (GcadMembers.h).
struct ServedMember {
    std::string name;
    std::optional<MemberKind> read;  // Method or Get; none = put only
    bool put = false;
    std::uint8_t minArgs = 0;
    std::uint8_t maxArgs = 0;
};
struct ServedInterface {
    std::string interfaceName;
    std::vector<ServedMember> members;  // test controls left out
};

// A member name (ASCII) as UTF-16.
inline std::wstring WideName(const char* name) { return std::wstring(name, name + std::char_traits<char>::length(name)); }

// Upper-case ASCII letters of a UTF-16 name; member names are ASCII.
inline std::wstring FoldName(const wchar_t* name) {
    std::wstring s(name);
    std::transform(s.begin(), s.end(), s.begin(),
                   [](wchar_t c) { return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - 32) : c; });
    return s;
}

// The process-wide DISPID of a folded member name (tables are built on the server's thread).
inline DISPID DispidOf(const std::wstring& folded) {
    static std::unordered_map<std::wstring, DISPID> ids;
    return ids.emplace(folded, static_cast<DISPID>(ids.size() + 1)).first->second;
}

template <class T>
class MemberTable {
public:
    // interfaceName: the interface of GcadVbaLib whose objects the table serves.
    MemberTable(const char* interfaceName, std::initializer_list<std::vector<Member<T>>> parts)
        : interfaceName_(interfaceName) {
        for (const auto& part : parts) members_.insert(members_.end(), part.begin(), part.end());
        for (std::size_t i = 0; i < members_.size(); ++i) {
            const std::wstring folded = FoldName(WideName(members_[i].name).c_str());
            const DISPID id = DispidOf(folded);
            ids_.emplace(folded, id);
            places_.emplace(id, i);
        }
    }

    DISPID Find(const wchar_t* name) const {
        const auto it = ids_.find(FoldName(name));
        return it == ids_.end() ? DISPID_UNKNOWN : it->second;
    }

    const Member<T>* At(DISPID id) const {
        const auto it = places_.find(id);
        return it == places_.end() ? nullptr : &members_[it->second];
    }

    const std::string& InterfaceName() const { return interfaceName_; }

    ServedInterface Served() const {
        ServedInterface served{interfaceName_, {}};
        for (const Member<T>& m : members_) {
            if (m.testControl) continue;
            served.members.push_back({m.name, m.call ? std::optional<MemberKind>(m.kind) : std::nullopt,
                                      m.put != nullptr, m.minArgs, m.maxArgs});
        }
        return served;
    }

private:
    std::string interfaceName_;
    std::vector<Member<T>> members_;
    std::unordered_map<std::wstring, DISPID> ids_;
    std::unordered_map<DISPID, std::size_t> places_;
};

}  // namespace orvik::win::server
