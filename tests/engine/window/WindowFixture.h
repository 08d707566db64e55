#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/window/DesktopWindow.h"
#include "tests/support/EngineFixture.h"

namespace testing_support {

// The engine fixture with a hidden desktop window of Width x Height pixels whose GL context is
// current for the test; the window closes before the engine goes.
template <int Width, int Height>
class WindowFixture : public EngineFixture {
protected:
    static constexpr int kWidth = Width, kHeight = Height;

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

    // A camera on a new object that clears to black, so whatever is drawn stands out.
    static engine::Camera* BlackCamera(const std::string& name = "Eye") {
        engine::Camera* camera = engine::SceneObject::Create(name)->AddComponent<engine::Camera>();
        camera->SetBackdrop(engine::Backdrop::Color);
        camera->SetBackgroundColor({0, 0, 0, 1});
        return camera;
    }

    std::unique_ptr<engine::DesktopWindow> window;
};

}  // namespace testing_support
