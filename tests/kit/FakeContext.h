// A command context on the fake host and an in-memory desktop.
#pragma once

#include "kit/CommandFrame.h"
#include "settings/ToolSettings.h"
#include "tests/kit/FakeHost.h"
#include "tests/support/MemoryDesktop.h"
#include "tests/support/RecordingMessageSink.h"

namespace orvik::host::test {

struct FakeContext {
    FakeConnector connector;
    MemoryDesktop desktop;
    RecordingMessageSink messages;
    settings::ToolSettings settings;
    ModuleState state;
    CommandContext ctx{connector, desktop, messages, settings, state};

    FakeDocument& doc() { return *connector.app->document; }
    FakeLog& log() { return connector.drawing().log; }
};

}  // namespace orvik::host::test
