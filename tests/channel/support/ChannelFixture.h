#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "engine/text/JsonText.h"
#include "tests/support/EngineFixture.h"

namespace testing_support {

// A headless engine for the channel services: its own asset folder holding the build settings
// resource (channel Test unless a test writes others); the engine fixture's process reset gives it a
// fresh preference store and every process-wide channel setting at its start value.
class ChannelFixture : public EngineFixture {
protected:
    void SetUp() override;

    // Writes the settings resource: the settings written so far with these members replaced ("NET"
    // members merge into "NET").
    void WriteConfig(const engine::Json& changes);
    // Frames until done() holds, waiting on the channel's HTTP client between frames.
    bool TickUntilDone(const std::function<bool()>& done);

    std::filesystem::path assetDir;
    engine::Json config;
};

}  // namespace testing_support
