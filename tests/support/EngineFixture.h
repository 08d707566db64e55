#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace testing_support {

// A headless engine with a fixed frame time, a seeded random source, a temporary data folder
// and a captured log.
class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs frames of the fixed frame time.
    void Frames(int n) { engine->RunFrames(n); }
    void Seconds(float s) { engine->RunFor(s); }

    std::unique_ptr<engine::Engine> engine;
    engine::LogCapture log;
    std::filesystem::path tempDir;
};

// The built asset folder of this build tree.
std::filesystem::path AssetDir();

// The models the build wrote under AssetDir()/models, by the name Mesh::Model takes (far forms,
// which load with their model, left out), in a fixed order.
std::vector<std::string> BuiltModelNames();
// The repository root (for content/).
std::filesystem::path SourceDir();
// A fresh, empty temporary folder that lives until the process ends.
std::filesystem::path MakeTempDir(const std::string& prefix);

}  // namespace testing_support
