/*
 * Adapts the COM host to the conformance harness. ComUnderTest owns one HostServer and passes the
 * connector, scripted answers, fault injection, opening and saving straight through to it.
 * ComHost::Make builds a fresh server for each caller.
 */
#include <memory>

#include "tests/conformance/HostUnderTest.h"
#include "tests/win/com/support/HostServer.h"

namespace orvik::testing {

namespace {

class ComUnderTest final : public HostUnderTest {
public:
    host::IHostConnector& Connector() override { return server_.Connector(); }
    void Push(const std::string& answer) override { server_.Push(answer); }
    void FailAtCall(long k) override { server_.FailAtCall(k); }
    void Open(const std::string& dxfPath) override { server_.Open(dxfPath); }
    void Save(const std::string& dxfPath) override { server_.Save(dxfPath); }

private:
    HostServer server_;
};

}  // namespace

std::unique_ptr<HostUnderTest> ComHost::Make() { return std::make_unique<ComUnderTest>(); }

}  // namespace orvik::testing
