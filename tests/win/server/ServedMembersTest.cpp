// The test server's members against the published members of the host's type library: the
// server may serve nothing the real host lacks, in no other kind, and must serve everything the
// client may call, so that a test passing here means the call exists on the real host.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "base/Text.h"
#include "win/com/GcadMembers.h"
#include "win/server/HostDispatch.h"

namespace orvik::testing {
namespace {

using win::GcadMember;
using win::MemberKind;

// Whether interfaceName is base or derives from it.
bool DerivesFrom(std::string_view interfaceName, std::string_view base) {
    for (std::string_view i = interfaceName; !i.empty();) {
        if (i == base) return true;
        const auto all = win::GcadInterfaces();
        const auto it = std::ranges::find(all, i, &win::GcadInterface::name);
        i = it == all.end() ? std::string_view() : it->base;
    }
    return false;
}

TEST(ServedMembers, EveryServedMemberIsPublishedInItsKindAndArity) {
    for (const auto& served : win::server::ServedInterfaces()) {
        ASSERT_TRUE(win::IsGcadInterface(served.interfaceName)) << served.interfaceName;
        for (const auto& m : served.members) {
            const std::string where = served.interfaceName + "." + m.name;
            if (m.read) {
                const GcadMember* published = win::FindGcadMember(served.interfaceName, m.name, *m.read);
                ASSERT_NE(published, nullptr) << where << " as a " << win::KindName(*m.read);
                EXPECT_EQ(m.minArgs, win::RequiredParams(*published)) << where;
                EXPECT_EQ(m.maxArgs, published->params.size()) << where;
            }
            if (m.put) {
                EXPECT_NE(win::FindGcadMember(served.interfaceName, m.name, MemberKind::Put), nullptr) << where;
            }
        }
    }
}

TEST(ServedMembers, EveryPublishedMemberIsServed) {
    const auto served = win::server::ServedInterfaces();
    for (const GcadMember& published : win::GcadMembers()) {
        const bool found = std::ranges::any_of(served, [&](const auto& table) {
            return DerivesFrom(table.interfaceName, published.interfaceName) &&
                   std::ranges::any_of(table.members, [&](const auto& m) {
                       if (!base::EqualsIgnoreCase(m.name, published.name)) return false;
                       return published.kind == MemberKind::Put ? m.put : m.read == published.kind;
                   });
        });
        EXPECT_TRUE(found) << published.interfaceName << "." << published.name << " ("
                           << win::KindName(published.kind) << ")";
    }
}

}  // namespace
}  // namespace orvik::testing
