// The conformance cases against every host, so that the embedded engine and the COM client
// talking to the engine's automation server cannot drift apart.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "conformance/ConformanceCases.h"
#include "tests/conformance/HostUnderTest.h"

namespace orvik::testing {
namespace {

using conformance::ConformanceCase;

// The name becomes the first part of each test's name, and make builds a fresh host for one case.
struct HostKind {
    const char* name;
    std::unique_ptr<HostUnderTest> (*make)();
};

// A host under test as the cases see it.
class CaseHostUnderTest final : public conformance::CaseHost {
public:
    // Holds only a reference, so the HostUnderTest must outlive this object; in Holds, the
    // unique_ptr is declared first.
    explicit CaseHostUnderTest(HostUnderTest& host) : host_(host) {}
    std::shared_ptr<host::IDocument> Document() override { return host_.Document(); }
    void Push(const std::string& answer) override { host_.Push(answer); }
    // Case paths are relative to ORVIK_SOURCE_DIR. When the variable is unset, the CaseFailure
    // thrown here is reported by Holds as an ordinary test failure.
    void Open(const std::string& relativePath) override {
        const char* root = std::getenv("ORVIK_SOURCE_DIR");
        if (!root) throw conformance::CaseFailure("ORVIK_SOURCE_DIR is not set");
        host_.Open(std::string(root) + "/" + relativePath);
    }

private:
    HostUnderTest& host_;
};

struct Param {
    HostKind host;
    const ConformanceCase* check;
};

// Builds every host paired with every case, host by host. For example, 2 hosts and 5 cases give 10
// params; off Windows only the engine host is listed.
std::vector<Param> Params() {
    std::vector<Param> params;
    const HostKind hosts[] = {
        {EngineHost::kName, EngineHost::Make},
#ifdef _WIN32
        {ComHost::kName, ComHost::Make},
#endif
    };
    for (const HostKind& h : hosts)
        for (const ConformanceCase& c : conformance::ConformanceCases()) params.push_back({h, &c});
    return params;
}

class HostConformance : public ::testing::TestWithParam<Param> {};

// Each case gets a host of its own, so no drawing or queued answer carries over. Only case
// failures and host errors are caught; anything else is left to the test framework.
TEST_P(HostConformance, Holds) {
    const auto host = GetParam().host.make();
    CaseHostUnderTest caseHost(*host);
    try {
        GetParam().check->run(caseHost);
    } catch (const conformance::CaseFailure& failure) {
        FAIL() << failure.what();
    } catch (const host::HostError& e) {
        FAIL() << "host error: " << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Hosts, HostConformance, ::testing::ValuesIn(Params()),
                         [](const ::testing::TestParamInfo<Param>& info) {
                             // Names look like Engine_<case>, so a failure shows both the host and
                             // the case.
                             return std::string(info.param.host.name) + "_" + info.param.check->name;
                         });

}  // namespace
}  // namespace orvik::testing
