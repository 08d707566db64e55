#pragma once

#include <string>

#include <gtest/gtest.h>

#include "channel/sdk/TolvoTestSdk.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "tests/game_support/GameFixture.h"
#include "ui/framework/UILayer.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/bindings/MainMainWindowCollect.h"
#include "ui/screens/main/MainWindow.h"

// The real game from a new install with the boot's windows closed, its lobby opened as the
// normal-mode scene opens it, and taps fed to the interface's stage.
class LobbyFixture : public testing_support::GameFixture {
protected:
    using Answer = TolvoTestSdk::VideoSettings::Answer;

    void SetUp() override {
        GameFixture::SetUp();
        ASSERT_NE(Boot(), nullptr);
        CloseBootWindows();
    }
    static UIManager& Ui() { return UIManager::Singleton(); }
    static const ConfigsManager& Tables() { return ConfigsManager::Instance(); }
    static void Video(Answer answer, int frames = 20) { TolvoTestSdk::Video() = {answer, frames}; }
    template <class W>
    static W* Window(const std::string& name) {
        return dynamic_cast<W*>(Ui().GetWindow(name));
    }

    // The main menu with its bindings, or none (with a failure) when it did not open.
    MainWindow* OpenLobby() {
        Ui().Open("MainWindow", UILayer::MainUI);
        Ui().SendMessage("MainWindow", 4);
        Frames(3);
        lobby = dynamic_cast<MainWindow*>(Ui().GetWindow("MainWindow"));
        EXPECT_NE(lobby, nullptr);
        EXPECT_NE(lobby ? lobby->uis.get() : nullptr, nullptr);
        return lobby && lobby->uis ? lobby : nullptr;
    }

    MainWindow* lobby = nullptr;
};
