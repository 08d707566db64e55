#pragma once

#include <gtest/gtest.h>

#include "foundation/design_tables/ConfigsManager.h"
#include "tests/game_support/GameFixture.h"
#include "ui/framework/UILayer.h"
#include "ui/framework/UIManager.h"
#include "ui/screens/main/MainWindow.h"

// The real game booted as a new install, the boot's windows closed, with the lobby opened on its
// layer on demand.
class LobbyScreenFixture : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        ASSERT_NE(Boot(), nullptr);
        CloseBootWindows();
    }
    static UIManager& Ui() { return UIManager::Singleton(); }
    static ConfigsManager& Tables() { return ConfigsManager::Instance(); }
    MainWindow* OpenLobby() {
        Ui().Open("MainWindow", UILayer::MainUI);
        Frames(3);
        return dynamic_cast<MainWindow*>(Ui().GetWindow("MainWindow"));
    }
};
