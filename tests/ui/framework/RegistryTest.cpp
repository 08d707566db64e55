/*
 * Checks how window classes that have joined CSWindowRegister become records of the manager, and
 * that the game windows have rows in WinResConfig. Joining only makes a class known; its record
 * appears when ui->Init() runs, so the tests join first, initialise, then read names and flags
 * back. GAME_WINDOW_CLASSES supplies the expected names and their order for both checks.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/ui/framework/WindowFixture.h"
#include "ui/framework/WinResConfig.h"

namespace {

class RegistryTest : public WindowFixture {
protected:
    void Join(const std::string& name) {
        CSWindowRegister::AddWindowClass(name, Factory(name, "PlainWindow"));
    }

    std::vector<std::string> RecordNames() const {
        std::vector<std::string> names;
        for (const auto& info : ui->GetWindowInfos()) names.push_back(info->scptName);
        return names;
    }
};

std::vector<std::string> GameWindowNames() {
    std::vector<std::string> names;
// The macro turns the class token itself into text and drops the other four arguments, so a name
// here is spelled exactly as in the list.
#define NAME_OF(cls, pkg, a, b, c) names.emplace_back(#cls);
    GAME_WINDOW_CLASSES(NAME_OF)
#undef NAME_OF
    return names;
}

TEST_F(RegistryTest, TheGameWindowsRegisterInTheirFixedOrderWhateverOrderTheyJoin) {
    std::vector<std::string> names = GameWindowNames();
    ASSERT_EQ(names.size(), 56u);
    Join("ExtraWindow");
    // ExtraWindow joins first and the listed windows in reverse, so the order expected below can't
    // come from the order of joining. A class outside the list lands after it: 56 names plus one
    // give 57 records.
    for (auto it = names.rbegin(); it != names.rend(); ++it) Join(*it);
    ui->Init();

    std::vector<std::string> expected = names;
    expected.push_back("ExtraWindow");
    EXPECT_EQ(RecordNames(), expected);
    EXPECT_EQ(RecordNames().front(), "VeskoYSZCWindow");
    EXPECT_EQ(names[24], "ItemFlyWindow");
    EXPECT_EQ(names[33], "GuideWindow");
    EXPECT_EQ(names.back(), "JianKangWindow");

    for (const auto& info : ui->GetWindowInfos()) {
        EXPECT_FALSE(info->ins) << info->scptName;
        EXPECT_FALSE(info->ingoreSceneOprWhenOpen) << info->scptName;
        EXPECT_EQ(info->invalidTopJudge,
                  info->scptName == "ItemFlyWindow" || info->scptName == "GuideWindow");
        EXPECT_EQ(info->invalidTopJudge2, info->scptName == "ItemFlyWindow");
    }
    const auto& packages = ui->GetPackageWins();
    EXPECT_EQ(packages.at("Main").size(), 56u);  // 55 game windows and the extra one
    EXPECT_EQ(packages.at("Editor"), std::vector<std::string>{"SceneEditorWindow"});
    EXPECT_EQ(ui->GetWindowInfo("SceneEditorWindow")->packageName, "Editor");
}

TEST_F(RegistryTest, GameWindowsThatHaveNotJoinedAreSkipped) {
    Join("TipsWindow");
    Join("MainWindow");
    ui->Init();
    EXPECT_EQ(RecordNames(), (std::vector<std::string>{"MainWindow", "TipsWindow"}));
    // EndWindow never joined here, so Init made no record and the open ends in null and a log
    // entry.
    EXPECT_EQ(ui->Open("EndWindow", UILayer::HUD1), nullptr);
    EXPECT_TRUE(log.Contains("窗口类没有注册:EndWindow"));
    EXPECT_NE(ui->Open("TipsWindow", UILayer::Notice), nullptr);
}

TEST_F(RegistryTest, RegisteringAgainUpdatesTheRecordAndListsItTwice) {
    ui->Init();
    ui->ReqisterWindowType("A", Factory("A", "PlainWindow"), "Main", false, false, false);
    // The same name overwrites the flags of its single record, while the package list gains a
    // second entry: 1 record, 2 names in Main.
    ui->ReqisterWindowType("A", Factory("A", "PlainWindow"), "Main", true, false, false);
    EXPECT_EQ(ui->GetWindowInfos().size(), 1u);
    EXPECT_TRUE(ui->GetWindowInfo("A")->invalidTopJudge);
    EXPECT_EQ(ui->GetPackageWins().at("Main").size(), 2u);
}

TEST(WinResConfigTest, EveryWindowHasItsOwnComponentInItsPackage) {
    EXPECT_EQ(WinResConfig::EndWindow.package, "Main");
    EXPECT_EQ(WinResConfig::EndWindow.comName, "EndWindow");
    EXPECT_EQ(WinResConfig::SceneEditorWindow.package, "Editor");
    ASSERT_NE(WinResConfig::Find("GuideWindow"), nullptr);
    EXPECT_EQ(WinResConfig::Find("GuideWindow")->name, "GuideWindow");
    EXPECT_EQ(WinResConfig::Find("NoSuchWindow"), nullptr);
    for (const std::string& name : GameWindowNames()) {
        const PackageComNamePair* row = WinResConfig::Find(name);
        ASSERT_NE(row, nullptr) << name;
        EXPECT_EQ(row->comName, name);
    }
}

}  // namespace
