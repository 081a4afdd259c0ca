/*
 * Adapts the in-process engine to the conformance harness. EngineUnderTest holds three things: the
 * current engine, the scripted operator that answers its prompts, and the connector the cases
 * reach it through. Start wires the three together, and Open runs Start again, so opening a
 * drawing replaces all three. Push, FailAtCall and Save always act on whichever engine is current.
 */
#include <memory>

#include "cad/Engine.h"
#include "cad/Operator.h"
#include "cad/dxf/DxfFile.h"
#include "tests/conformance/HostUnderTest.h"

namespace orvik::testing {

namespace {

class EngineUnderTest final : public HostUnderTest {
public:
    EngineUnderTest() { Start(std::make_unique<cad::Engine>()); }

    host::IHostConnector& Connector() override { return *connector_; }
    void Push(const std::string& answer) override { user_->Push(answer); }
    void FailAtCall(long k) override { engine_->FailAtCall(k); }
    void Open(const std::string& dxfPath) override {
        // An empty path gives a new, empty drawing; any other path is loaded from DXF before the
        // engine is built.
        Start(dxfPath.empty() ? std::make_unique<cad::Engine>()
                              : std::make_unique<cad::Engine>(cad::dxf::LoadDxf(dxfPath)));
    }
    void Save(const std::string& dxfPath) override {
        cad::dxf::SaveDxf(engine_->GetDrawing(), dxfPath);
    }

private:
    // The order matters: the operator is attached and the connector taken from the new engine only
    // after it replaces the old one. Answers pushed before an Open go to the discarded operator.
    void Start(std::unique_ptr<cad::Engine> engine) {
        engine_ = std::move(engine);
        engine_->SetRunning(true);
        user_ = std::make_shared<cad::ScriptedOperator>();
        engine_->SetOperator(user_);
        connector_ = engine_->Connector();
    }

    std::unique_ptr<cad::Engine> engine_;
    std::shared_ptr<cad::ScriptedOperator> user_;
    std::shared_ptr<host::IHostConnector> connector_;
};

}  // namespace

std::unique_ptr<HostUnderTest> EngineHost::Make() { return std::make_unique<EngineUnderTest>(); }

}  // namespace orvik::testing
