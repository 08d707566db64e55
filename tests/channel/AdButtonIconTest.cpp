/*
 * Checks which picture a player would see on the video-ad buttons, by looking at what is drawn and
 * not just at what was set. The fixture boots the game, puts the buttons on the root panel and
 * keeps plain pointers to them. DrawnInLoader then builds the draw list of the whole interface and
 * picks out the pictures that lie within one button's ad loader. One test covers the usable state
 * of all the buttons, the other takes a single button through the unusable state and back.
 */
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "channel/ads/AdSdkManager.h"
#include "channel/ads/GameLinks.h"
#include "engine/ui/Controller.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Loader.h"
#include "engine/ui/Panel.h"
#include "engine/ui/RootPanel.h"
#include "engine/ui/Stage.h"
#include "tests/game_support/GameFixture.h"
#include "ui/framework/UIManager.h"

namespace {

// The pictures of package "Main" the ad buttons show.
constexpr const char* kVideoIcon = "video_oversea";
constexpr const char* kLoadingCircle = "loading_circle";  // of "AdLoading"
constexpr const char* kPlainAdIcon = "ad_icon";

// Every component the start-up hands to the ad manager as a video-ad button.
const char* const kVideoButtons[] = {"Button17",        "Button6",    "Button6(1)",
                                     "Button8",         "Button19",   "Button8(1)",
                                     "Button6(2)",      "Button8(2)", "ButtonDaFuwengSelectSZ",
                                     "LanTuShopButton2"};

// The real game after start-up, with one instance of every video-ad button on the interface.
class AdButtonIconTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on a
        // booted game and a full button list.
        ASSERT_NE(Boot(), nullptr);
        CloseBootWindows();
        engine::ui::RootPanel* root = engine::ui::RootPanel::Get();
        ASSERT_NE(root, nullptr);
        int i = 0;
        for (const char* name : kVideoButtons) {
            auto object = UIManager::CreateObject("Main", name);
            auto* button = dynamic_cast<engine::ui::Panel*>(object.get());
            ASSERT_NE(button, nullptr) << name;
            // A grid of three columns, so that no two buttons share a position and a picture can
            // be assigned to a loader by place alone. Button 4 lands in column 1, row 1, at (260,
            // 190).
            button->SetXY(20.0f + static_cast<float>(i % 3) * 240.0f,
                          60.0f + static_cast<float>(i / 3) * 130.0f);
            // The object is handed over here, so the list below keeps the plain pointer taken
            // before the move.
            root->AddChild(std::move(object));
            buttons.push_back(button);
            ++i;
        }
        Frames(2);
    }

    // The pictures drawn inside the button's ad loader.
    static std::vector<std::string> DrawnInLoader(const engine::ui::Panel* button) {
        std::vector<std::string> pictures;
        const auto* loader = button->GetChild<engine::ui::Loader>("adLoader");
        // Without a loader the list is empty, which would also satisfy a check that a picture is
        // absent. The tests therefore assert the loader first.
        if (!loader) return pictures;
        const engine::Vector2 a = loader->LocalToGlobal({0, 0});
        // The corners are taken in global coordinates, the space in which the pictures are
        // compared below.
        const engine::Vector2 b = loader->LocalToGlobal({loader->GetWidth(), loader->GetHeight()});
        const engine::ui::DrawList list = engine::ui::BuildDrawList(
            *engine::ui::RootPanel::Get(), static_cast<int>(engine::ui::Stage::ScreenWidth()),
            static_cast<int>(engine::ui::Stage::ScreenHeight()));
        constexpr float slack = 0.5f;
        // A picture whose middle is inside the loader.
        for (const engine::ui::DrawnPicture& p : list.pictures) {
            // A picture at x 100 with width 40 counts by its middle, 120, so one that sticks out
            // of the loader still belongs to it.
            const float x = p.x + p.width / 2, y = p.y + p.height / 2;
            if (x >= a.x - slack && x <= b.x + slack && y >= a.y - slack && y <= b.y + slack)
                pictures.push_back(p.name);
        }
        return pictures;
    }
    static bool Has(const std::vector<std::string>& pictures, const std::string& name) {
        return std::find(pictures.begin(), pictures.end(), name) != pictures.end();
    }

    std::vector<engine::ui::Panel*> buttons;
};

TEST_F(AdButtonIconTest, EveryVideoButtonDrawsTheVideoIconInItsLoader) {
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        SCOPED_TRACE(kVideoButtons[i]);
        const auto* loader = buttons[i]->GetChild<engine::ui::Loader>("adLoader");
        ASSERT_NE(loader, nullptr);
        EXPECT_EQ(loader->GetUrl(), UIManager::GetItemUrl("Main", "video_oversea"));
        EXPECT_TRUE(Has(DrawnInLoader(buttons[i]), kVideoIcon));
    }
    // The manager's frame keeps the icons where they are.
    Frames(3);
    for (std::size_t i = 0; i < buttons.size(); ++i)
        EXPECT_TRUE(Has(DrawnInLoader(buttons[i]), kVideoIcon)) << kVideoButtons[i];
}

TEST_F(AdButtonIconTest, AnUnusableAdShowsTheLoadingIconOnItsOverseaPageUntilTheNextFrame) {
    engine::ui::Panel* button = buttons.front();
    auto ad = MakeAdButton(button);
    ASSERT_NE(ad, nullptr);
    // Sets the state directly, with no frame run before the checks, since a frame would undo it.
    AdSdkManager::SyncAdState(*ad, false);

    const auto* loader = button->GetChild<engine::ui::Loader>("adLoader");
    ASSERT_NE(loader, nullptr);
    // In the unusable state the loader holds a component with pages of its own, not a plain
    // picture.
    ASSERT_NE(loader->GetComponent(), nullptr);
    engine::ui::Controller* icons = loader->GetComponent()->GetController("iconCtr");
    ASSERT_NE(icons, nullptr);
    EXPECT_EQ(icons->GetSelectedPage(), "oversea");
    const auto loading = DrawnInLoader(button);
    EXPECT_TRUE(Has(loading, kLoadingCircle));
    EXPECT_TRUE(Has(loading, kVideoIcon));
    EXPECT_FALSE(Has(loading, kPlainAdIcon));

    // Every frame the manager marks its buttons usable again.
    Frames(1);
    // Back to the plain picture: the component is gone, and the loading circle with it.
    EXPECT_EQ(loader->GetComponent(), nullptr);
    const auto usable = DrawnInLoader(button);
    EXPECT_TRUE(Has(usable, kVideoIcon));
    EXPECT_FALSE(Has(usable, kLoadingCircle));
}

}  // namespace
