#include <string>

#include <gtest/gtest.h>

#include "engine/ui/ProgressBar.h"
#include "foundation/save/Archive.h"
#include "tests/ui/screens/garage/GarageFixture.h"
#include "ui/screens/garage/CarAttributeWindow.h"

namespace {

using engine::ui::ProgressBar;

class CarAttributeWindowTest : public GarageFixture {
protected:
    static std::string Text(const char* child) {
        return Pane("CarAttributeWindow")->GetChild(child)->GetText();
    }
    static ProgressBar* Bar(const char* child) {
        return Pane("CarAttributeWindow")->GetChild<ProgressBar>(child);
    }
    static float Part(ProgressBar* bar, const char* image) { return bar->GetChild(image)->GetWidth(); }
};

TEST_F(CarAttributeWindowTest, RowsSplitLevelAndRemouldFromWhatTheWeaponsAdd) {
    // Car 1002 carries a machine gun (long range), an armour plate (protection) and nitro (speed).
    Archive::AddCarLevel(1002);
    Archive::AddCarGaiLiangLevel(1002);
    Archive::SetPlayerWeaponUpgrade(1002, 3008);
    Archive::SetPlayerWeaponUpgrade(1002, 3008);
    ASSERT_NE(OpenWindow<CarAttributeWindow>("CarAttributeWindow", &Car(1002)), nullptr);

    // Level row 100201 plus remould row 10021; weapons at their saved levels; parts truncated.
    EXPECT_EQ(Text("speedTxt"), "Speed 515 (+36)");
    EXPECT_EQ(Text("accTxt"), "Acceleration 1485 (+0)");
    EXPECT_EQ(Text("fanghuliTxt"), "Armour 3245 (+100)");
    EXPECT_EQ(Text("meleeHurtTxt"), "Melee damage 29 (+0)");
    EXPECT_EQ(Text("longRangeHurtTxt"), "Ranged damage 7 (+1)");

    // Together below the car's top speed 701: both parts in proportion to it, the rest left empty.
    ProgressBar* speed = Bar("speedProgress");
    const float w = speed->ActualWidth();
    EXPECT_NEAR(Part(speed, "bar2Image"), w * 515 / 701, 0.01f);
    EXPECT_NEAR(Part(speed, "bar1Image"), w * 36 / 701, 0.01f);
    // 3245 + 100 of protection is below the maximum 9105 as well.
    EXPECT_NEAR(Part(Bar("fanghuliProgress"), "bar1Image"),
                Bar("fanghuliProgress")->ActualWidth() * 100 / 9105, 0.01f);
}

TEST_F(CarAttributeWindowTest, OtherMessagesAndPayloadsLeaveTheRowsEmpty) {
    auto* window = OpenWindow<CarAttributeWindow>("CarAttributeWindow");
    ASSERT_NE(window, nullptr);
    window->HandleMessage(2, &Car(1002));
    window->HandleMessage(1, 1002);
    window->HandleMessage(1, std::any{});
    EXPECT_EQ(Text("speedTxt"), "");
    window->HandleMessage(1, &Car(1001));
    EXPECT_NE(Text("speedTxt"), "");
}

TEST_F(CarAttributeWindowTest, BarPartsLieSideBySideAndShrinkTogetherPastTheMaximum) {
    const struct {
        float max, level, weapon;
        float levelShare, weaponShare;  // of the bar's width
    } cases[] = {
        {100, 30, 20, 0.3f, 0.2f},     // below the maximum: the rest stays empty
        {100, 150, 50, 0.75f, 0.25f},  // twice the maximum: together exactly the full width
        {100, 100, 0, 1, 0},          {0, 30, 20, 0, 0},  // no maximum: nothing drawn
        {0.01f, 30, 20, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.max) + " " + std::to_string(c.level) + " " + std::to_string(c.weapon));
        auto made = UIManager::CreateObject("Main", "AttributeBar");
        auto* bar = dynamic_cast<ProgressBar*>(made.get());
        ASSERT_NE(bar, nullptr);
        bar->GetChild("bar1Image")->SetWidth(77);
        bar->GetChild("bar2Image")->SetWidth(77);
        CarAttributeWindow::UpdateBar(bar, c.max, c.level, c.weapon);
        const float w = bar->ActualWidth();
        EXPECT_NEAR(Part(bar, "bar2Image"), w * c.levelShare, 0.01f);
        EXPECT_NEAR(Part(bar, "bar1Image"), w * c.weaponShare, 0.01f);
    }
}

}  // namespace
