#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/window/DesktopWindow.h"
#include "tests/support/EngineFixture.h"

namespace testing_support {

// A headless-looking engine with a hidden real window of the given size, closed before the engine.
template <int Width, int Height>
class WindowFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::DesktopWindow::Options options;
        options.width = Width;
        options.height = Height;
        options.hidden = true;
        std::string problem;
        window = engine::DesktopWindow::Open(options, problem);
        ASSERT_NE(window, nullptr) << problem;
    }
    void TearDown() override {
        window.reset();
        EngineFixture::TearDown();
    }

    std::unique_ptr<engine::DesktopWindow> window;
};

}  // namespace testing_support
