#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"
#include "tests/support/EngineFixture.h"

namespace prefs_test {

// A temporary data folder with one store file in it, and the captured log.
class PrefsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsoleLevel(static_cast<int>(engine::LogLevel::Error) + 1);
        dir = testing_support::MakeTempDir("prefs-test");
        path = (dir / "prefs.sqlite3").string();
    }
    void TearDown() override {
        store.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // Closes the current store (dropping what it did not save) and opens the file again.
    engine::PrefsStore& Reopen() {
        store.reset();
        store = std::make_unique<engine::PrefsStore>(path);
        return *store;
    }

    std::filesystem::path dir;
    std::string path;
    std::unique_ptr<engine::PrefsStore> store;
    engine::LogCapture log;
};

}  // namespace prefs_test
