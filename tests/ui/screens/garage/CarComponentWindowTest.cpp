/*
 * Weapon levels, coins and remould level are written to the Archive, the component window is
 * opened for one car, and the tests read back what its rows show. Rows are looked up by weapon id,
 * and each row's state controller page tells which button state it is in. Clicks and messages then
 * go through the window, and both the rows and the Archive are checked afterwards. Coins changed
 * while the window is open reach the rows through an event, with no reopening.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/ListView.h"
#include "engine/ui/ProgressBar.h"
#include "foundation/save/Archive.h"
#include "tests/ui/screens/garage/GarageFixture.h"
#include "ui/framework/bindings/MainCarComUpgradeItemCollect.h"
#include "ui/screens/garage/CarComponentWindow.h"

namespace {

using engine::ui::Panel;

class CarComponentWindowTest : public GarageFixture {
protected:
    // The assertion lives in a void helper, so a failure returns from here and not from the
    // calling test. OpenWindow has already run the frames of the open animation when this returns.
    void OpenFor(int carId) {
        ASSERT_NE(OpenWindow<CarComponentWindow>("CarComponentWindow", &Car(carId)), nullptr);
    }
    static engine::ui::ListView* List() {
        return Pane("CarComponentWindow")->GetChild<engine::ui::ListView>("itemList");
    }
    static Panel* Row(int weaponId) { return List()->GetChild<Panel>(std::to_string(weaponId)); }
    static std::string State(int weaponId) {
        return MainCarComUpgradeItemCollect(Row(weaponId)).stateCtr->GetSelectedPage();
    }
    // Pages in list order, so expected vectors depend on the row order: for car 1002 that is 3002,
    // 3001, 3008.
    static std::vector<std::string> States() {
        std::vector<std::string> states;
        for (int i = 0; i < List()->NumChildren(); ++i)
            states.push_back(
                MainCarComUpgradeItemCollect(List()->GetChildAt(i)->As<Panel>()).stateCtr->GetSelectedPage());
        return states;
    }
    static std::string Child(int weaponId, const char* name) {
        return Row(weaponId)->GetChild(name)->GetText();
    }
    static bool UpgradeMark(int weaponId) {
        return Row(weaponId)->GetChild<Panel>("item")->GetChild("levelImage")->IsVisible();
    }
    // Climbs one saved level per call and never lowers one. The target has to be a level the
    // weapon can reach, because the loop ends only there.
    static void SetWeaponLevel(int carId, int weaponId, int level) {
        while (Archive::GetPlayerWeaponLevel(carId, weaponId) < level)
            Archive::SetPlayerWeaponUpgrade(carId, weaponId);
    }
};

TEST_F(CarComponentWindowTest, OneRowPerWeaponNamedAfterItShowsItsLevelAndNextStep) {
    // Item 2 is the coin: GetCoin reads the same count. 5000 covers the cost of 200 checked below,
    // so the row is in the upgrade state.
    Archive::SetItemCount(2, 5000);
    OpenFor(1002);
    ASSERT_EQ(List()->NumChildren(), 3);
    const char* names[] = {"3002", "3001", "3008"};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(List()->GetChildAt(i)->GetName(), names[i]);

    // Armour plate at level 0: effect 100 shown at scale 0.1, next level +40.
    EXPECT_EQ(Child(3001, "valueTxt"), "Power 10, next level +4");
    EXPECT_EQ(Child(3001, "needCoinTxt"), "200");
    EXPECT_EQ(Child(3001, "infoTxt"), "Armour plate Lv.1: adds hit points to the car.");
    EXPECT_EQ(Child(3001, "upgradeBtn"), "Upgrade");
    EXPECT_EQ(State(3001), "upgrade");
    EXPECT_TRUE(UpgradeMark(3001));
    auto* item = Row(3001)->GetChild<Panel>("item");
    EXPECT_EQ(item->GetChild("icon")->GetIcon(), UIManager::GetItemUrl("Main", "weapon_icon_ArmorPlate"));
    EXPECT_EQ(item->GetChild("bgLoader")->GetIcon(), UIManager::GetItemUrl("Main", "weapon_quality_C"));
    auto* bar = Row(3001)->GetChild<engine::ui::ProgressBar>("attributeProgress");
    // The bar works in raw effect while the text shows a tenth of it. Its maximum is the effect at
    // the last level: 100 + 9 * 40 = 460.
    EXPECT_EQ(bar->GetMax(), 460);
    EXPECT_EQ(bar->GetValue(), 100);
    // A video is ready on the test channel.
    EXPECT_TRUE(Row(3001)->GetChild("adUpgradeBtn")->IsVisible());
}

TEST_F(CarComponentWindowTest, StatesFollowCoinsRemouldAndTheLastLevel) {
    Archive::SetItemCount(2, 0);
    SetWeaponLevel(1002, 3008, 6);  // its next step needs remould level 2
    Archive::AddCarGaiLiangLevel(1002);
    SetWeaponLevel(1002, 3001, 9);  // the last level
    OpenFor(1002);
    // The third row has no coins either, yet reports the remould need, so that need wins over the
    // missing coins.
    EXPECT_EQ(States(), (std::vector<std::string>{"moreCoin", "maxLevel", "needGaiLiang"}));
    EXPECT_FALSE(UpgradeMark(3002));
    EXPECT_FALSE(UpgradeMark(3001));

    // Coins reaching every cost refresh the open window through the coin event.
    Archive::SetItemCount(2, 100000);
    EXPECT_EQ(States(), (std::vector<std::string>{"upgrade", "maxLevel", "needGaiLiang"}));
    EXPECT_TRUE(UpgradeMark(3002));
    EXPECT_TRUE(UpgradeMark(3008));  // the remould page keeps the mark

    // The last level shows the raw effect and a full bar.
    EXPECT_EQ(Child(3001, "valueTxt"), "460");
    auto* bar = Row(3001)->GetChild<engine::ui::ProgressBar>("attributeProgress");
    EXPECT_EQ(bar->GetValue(), bar->GetMax());

    // Coins change once more after the close has run its frames, and the log must hold no
    // complaint about an event added more than once.
    Ui().Close("CarComponentWindow");
    Frames(40);
    Archive::SetItemCount(2, 0);  // no listener left behind
    EXPECT_FALSE(log.Contains("多次添加事件"));
}

TEST_F(CarComponentWindowTest, CoinUpgradeTakesExactlyTheCostAndTooFewCoinsOnlyTip) {
    // One coin short of the cost of 200; the second half of the test repeats the click with
    // exactly 200, which is enough and leaves 0.
    Archive::SetItemCount(2, 199);
    OpenFor(1002);
    Click(Row(3002)->GetChild("upgradeBtn"));
    EXPECT_EQ(TipTexts(), std::vector<std::string>{"Not enough coins to upgrade"});
    EXPECT_EQ(Archive::GetPlayerWeaponLevel(1002, 3002), 0);
    EXPECT_EQ(Archive::GetCoin(), 199);

    Archive::SetItemCount(2, 200);
    Click(Row(3002)->GetChild("upgradeBtn"));
    EXPECT_EQ(Archive::GetPlayerWeaponLevel(1002, 3002), 1);
    EXPECT_EQ(Archive::GetCoin(), 0);
    // Received messages add up over the whole test, so a count still at 1 means the paid upgrade
    // sent no tip.
    EXPECT_EQ(TipTexts().size(), 1u);
    // Every row below its last level now costs more than nothing.
    EXPECT_EQ(States(), (std::vector<std::string>{"moreCoin", "moreCoin", "moreCoin"}));
    EXPECT_EQ(Child(3002, "needCoinTxt"), "400");
    // The text counts levels from 1 while the Archive counts from 0, so saved level 1 reads Lv.2.
    EXPECT_EQ(Child(3002, "infoTxt"), "Machine gun Lv.2: fires bursts at the car ahead.");
}

TEST_F(CarComponentWindowTest, VideoUpgradeCostsNothingAndIgnoresTheRemouldNeed) {
    Archive::SetItemCount(2, 0);
    SetWeaponLevel(1002, 3008, 6);
    OpenFor(1002);
    ASSERT_EQ(State(3008), "needGaiLiang");
    // No frames run between the click and the checks, so the level and the row's text must both be
    // updated by the time the click returns.
    Click(Row(3008)->GetChild("adUpgradeBtn"));
    EXPECT_EQ(Archive::GetPlayerWeaponLevel(1002, 3008), 7);
    EXPECT_EQ(Archive::GetCoin(), 0);
    EXPECT_EQ(Child(3008, "infoTxt"), "Nitro Lv.8: raises the top speed.");
}

TEST_F(CarComponentWindowTest, UpgradesOfAWeaponAtItsLastLevelAreIgnored) {
    Archive::SetItemCount(2, 100000);
    SetWeaponLevel(1002, 3001, 9);
    OpenFor(1002);
    // Click calls the button's handler directly, whatever page the row is on, so the handlers
    // themselves have to refuse a weapon at level 9.
    Click(Row(3001)->GetChild("upgradeBtn"));
    Click(Row(3001)->GetChild("adUpgradeBtn"));
    EXPECT_EQ(Archive::GetPlayerWeaponLevel(1002, 3001), 9);
    EXPECT_EQ(Archive::GetCoin(), 100000);
    EXPECT_TRUE(TipTexts().empty());
}

TEST_F(CarComponentWindowTest, TheRemouldButtonClosesTheWindowAndSendsTheLobbyToItsShop) {
    // The window opened under this name is the fixture's sink, which records the messages sent to
    // the lobby.
    Ui().Open("MainWindow", UILayer::MainUI);
    SetWeaponLevel(1002, 3008, 6);
    OpenFor(1002);
    Click(Row(3008)->GetChild("gailiangBtn"));
    EXPECT_FALSE(Ui().IsOpen("CarComponentWindow"));
    int shopRequests = 0;
    // Each match adds 1, so the check below fails on a missing request as well as on a repeated
    // one.
    for (const ReceivedMessage& m : messages) shopRequests += m.window == "MainWindow" && m.id == 1;
    EXPECT_EQ(shopRequests, 1);
}

TEST_F(CarComponentWindowTest, ANewCarRebuildsTheRowsFromThePool) {
    OpenFor(1002);
    // Weapons 3002 and 3008 belong to both cars, so a row left over from car 1002 would show up as
    // an extra name in the list.
    Ui().SendMessage("CarComponentWindow", 1, &Car(1008));
    std::vector<std::string> names;
    for (int i = 0; i < List()->NumChildren(); ++i) names.push_back(List()->GetChildAt(i)->GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"3004", "3002", "3006", "3008"}));
    // A payload that is no car row empties the list.
    Ui().SendMessage("CarComponentWindow", 1, 1008);
    EXPECT_EQ(List()->NumChildren(), 0);
}

}  // namespace
