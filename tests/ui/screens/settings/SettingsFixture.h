#pragma once

#include <any>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "foundation/scenes/LogicSceneBase.h"
#include "tests/game_support/FingerTap.h"
#include "tests/game_support/GameFixture.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/settings/SettingsWindows.h"

// A logic scene that keeps the messages it receives.
class RecordingScene : public LogicSceneBase {
public:
    static inline std::vector<std::string> messages;
    void HandleMessage(const std::string& msg, const std::any&) override { messages.push_back(msg); }
};

// The real game booted with this folder's windows joined.
class SettingsFixture : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        ASSERT_NE(Boot(), nullptr);
    }
    void BeforeSplash() override { RegisterSettingsWindows(); }

    static UIManager& UI() { return UIManager::Singleton(); }

    // Opens a window and runs its open animation to the end.
    template <class W>
    W* Open(const std::string& name, UILayer layer = UILayer::HUD1) {
        W* window = dynamic_cast<W*>(UI().Open(name, layer, true));
        Settle();
        return window;
    }
    template <class W>
    W* OpenWithMsg(const std::string& name, int msgId, const std::any& para = {},
                   UILayer layer = UILayer::HUD1) {
        UI().OpenWithMsg(name, layer, msgId, para);
        Settle();
        return dynamic_cast<W*>(UI().GetWindow(name));
    }
    // Long enough for the built-in open and close animations (unscaled time).
    void Settle() { Frames(45); }

    // A finger's tap at the button's drawn middle (FingerTap), then a few frames.
    void Click(const engine::Handle<engine::ui::Button>& button) {
        ASSERT_NE(button.Get(), nullptr);
        TapInput(button.Get());
    }
    // A finger's tap on the window's dark background, near the top corner the dialogs leave bare.
    void TapMask(BaseWindow* window) {
        ASSERT_NE(window, nullptr);
        engine::ui::Widget* mask = window->GetChild("__bgmask__");
        ASSERT_NE(mask, nullptr);
        if (testing_support::FingerTap::PressAt(mask, mask->GlobalToLocal({20, 20}))) Frames(3);
    }
    static void BackKey() { UI().OnKeyDown(27); }
};
