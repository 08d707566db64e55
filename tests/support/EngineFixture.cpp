/*
 * Locates the asset and source folders for tests and brings up an engine that behaves the same on
 * every run. SetUp seeds the random source and points the save and asset paths at their folders
 * before it creates the engine. TearDown undoes this in reverse: engine, process state, temporary
 * folder.
 */
#include "tests/support/EngineFixture.h"

#include <algorithm>
#include <cstdlib>
#include <random>

#include "engine/core/Application.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Random.h"

namespace testing_support {

// An empty variable counts as unset, so the path compiled into the build is used in both cases.
std::filesystem::path AssetDir() {
    const char* dir = std::getenv("GAME_ASSET_DIR");
    return dir && *dir ? std::filesystem::path(dir) : std::filesystem::path(GAME_BUILD_ASSET_DIR);
}

std::vector<std::string> BuiltModelNames() {
    namespace fs = std::filesystem;
    const fs::path models = AssetDir() / "models";
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(models)) {
        std::string name = fs::relative(e.path(), models).generic_string();
        if (e.path().extension() != ".glb" || name.ends_with(".far.glb")) continue;
        // Drops the four characters of ".glb", so "cars/a.glb" becomes "cars/a".
        name.resize(name.size() - 4);
        names.push_back(std::move(name));
    }
    // Directory iteration has no specified order.
    std::sort(names.begin(), names.end());
    return names;
}

std::filesystem::path SourceDir() {
    const char* dir = std::getenv("GAME_SOURCE_DIR");
    return dir && *dir ? std::filesystem::path(dir) : std::filesystem::path(GAME_BUILD_SOURCE_DIR);
}

std::filesystem::path MakeTempDir(const std::string& prefix) {
    std::random_device rd;
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto p = std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(rd()));
        // create_directories returns false for a folder that already exists, so the returned one
        // is new.
        if (std::filesystem::create_directories(p)) return p;
    }
    throw std::runtime_error("cannot make a temporary folder");
}

void EngineFixture::SetUp() {
    engine::Log::SetConsoleLevel(static_cast<int>(engine::LogLevel::Error) + 1);
    engine::Random::Seed(12345);
    tempDir = MakeTempDir("game-test");
    engine::Application::SetSaveFolder(tempDir.string());
    engine::Application::SetAssetPath(AssetDir().string());
    engine = std::make_unique<engine::Engine>();
}

void EngineFixture::TearDown() {
    engine.reset();
    // The services, settings and stores outlive the engine; the next test starts without them.
    engine::ProcessState::ResetAll();
    // With an error code, a failed removal does not throw out of TearDown.
    std::error_code ec;
    std::filesystem::remove_all(tempDir, ec);
}

}  // namespace testing_support
