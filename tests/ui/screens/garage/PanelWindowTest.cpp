/*
 * Runs the same checks over the feature's windows from one table: how they close, which language
 * their texts are in and which analytics scene they report. Open is the common way in; it returns
 * with the window open and its opening animation complete, the state the clicks, the back key and
 * Hide start from. A window added to kWindows is covered by the closing and language tests without
 * further code.
 */
#include <string>

#include <gtest/gtest.h>

#include "tests/ui/screens/garage/GarageFixture.h"

namespace {

// Every window of the feature, with one text its page fills and the texts in two languages.
struct WindowCase {
    const char* window;
    // Looked up with GetChildByPath, so a nested text is given with dots, as in page.page.tejlb.
    const char* label;
    const char* english;
    const char* chinese;
};

const WindowCase kWindows[] = {
    {"CarAttributeWindow", "n20", "Car attributes", "赛车属性"},
    {"CarComponentWindow", "n76", "Weapon upgrades", "武器升级"},
    {"PackWindow", "n20", "Backpack", "背包"},
    {"IAPBuyWindow", "page.page.tejlb", "Special offers", "特惠礼包"},
    {"FirstIAPWindow", "desc1", "Rewards for three days", "连续三天领取奖励"},
    {"RemoveAdWindow", "titleTxt", "Remove ads", "去除广告"},
};

// The numeric value appears in the failure trace: 0 for the button, 1 for the mask, 2 for the back
// key.
enum class Dismissal { CloseButton, Mask, BackKey };

class PanelWindowTest : public GarageFixture {
protected:
    void Open(const std::string& name) {
        const CarItem* car = &Car(1002);
        // rfind from position 0 is a prefix test: CarAttributeWindow and CarComponentWindow
        // receive the row of car 1002, the others nullptr.
        OpenWindow<BaseWindow>(name, name.rfind("Car", 0) == 0 ? car : nullptr);
        ASSERT_TRUE(Ui().IsOpen(name));
        ASSERT_TRUE(Ui().IsWindowOpenAnimationCmp(name));
    }
};

TEST_F(PanelWindowTest, EveryWindowClosesByItsButtonItsMaskAndTheBackKey) {
    for (const WindowCase& c : kWindows) {
        for (const Dismissal way : {Dismissal::CloseButton, Dismissal::Mask, Dismissal::BackKey}) {
            SCOPED_TRACE(std::string(c.window) + " way " + std::to_string(static_cast<int>(way)));
            Open(c.window);
            switch (way) {
                case Dismissal::CloseButton:
                    Click(Pane(c.window)->GetChild("closeBtn"));
                    break;
                case Dismissal::Mask:
                    // The mask is a child of the window itself, beside the content pane, so Pane
                    // would not find it.
                    Click(Ui().GetWindow(c.window)->GetChild("__bgmask__"));
                    break;
                case Dismissal::BackKey:
                    Ui().OnKeyDown(27);
                    break;
            }
            EXPECT_FALSE(Ui().IsOpen(c.window));
            Frames(40);  // the close animation ends
        }
    }
    // Looked at once, after all 18 openings (six windows, three ways each).
    EXPECT_FALSE(log.Contains("窗口初始化失败"));
}

TEST_F(PanelWindowTest, PagesFillTheirTextsInTheManagersLanguageAndFollowALanguageChange) {
    // All six stay open together, so the language change below has to reach windows that are
    // already built.
    for (const WindowCase& c : kWindows) Open(c.window);
    for (const WindowCase& c : kWindows) {
        SCOPED_TRACE(c.window);
        engine::ui::Widget* label = Pane(c.window)->GetChildByPath(c.label);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->GetText(), c.english);
    }
    Ui().SetText("chinese");
    for (const WindowCase& c : kWindows) {
        SCOPED_TRACE(c.window);
        EXPECT_EQ(Pane(c.window)->GetChildByPath(c.label)->GetText(), c.chinese);
    }
}

TEST_F(PanelWindowTest, AShownWindowReportsItsAnalyticsSceneAndHidingRestoresTheLobbys) {
    const struct {
        const char* window;
        AdSdkManager::SceneName shown, hidden;
    } cases[] = {
        {"CarComponentWindow", AdSdkManager::SceneName::fragment, AdSdkManager::SceneName::car},
        {"PackWindow", AdSdkManager::SceneName::depot, AdSdkManager::SceneName::car},
        {"FirstIAPWindow", AdSdkManager::SceneName::newUserPay, AdSdkManager::SceneName::main},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        // Starts from a scene that no case expects, so both the shown and the hidden value must
        // really have been set by the window.
        AdSdkManager::Instance()->SetCurrentScene(AdSdkManager::SceneName::lottery);
        Open(c.window);
        EXPECT_EQ(AdScene(), c.shown);
        // The scene is read after Hide and before Close, so hiding alone has to restore it.
        // FirstIAPWindow goes back to main, the other two to car.
        Ui().Hide(c.window);
        EXPECT_EQ(AdScene(), c.hidden);
        Ui().Close(c.window);
        Frames(40);
    }
}

}  // namespace
