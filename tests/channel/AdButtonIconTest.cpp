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

// The pictures of package "Main" as the draw list colours them (0xRRGGBBAA).
constexpr std::uint32_t kVideoIcon = 0x5E35B1FF;      // "video_oversea"
constexpr std::uint32_t kLoadingCircle = 0x64B5F6FF;  // "loading_circle" of "AdLoading"
constexpr std::uint32_t kPlainAdIcon = 0x7E57C2FF;    // "ad_icon"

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
        ASSERT_NE(Boot(), nullptr);
        CloseBootWindows();
        engine::ui::RootPanel* root = engine::ui::RootPanel::Get();
        ASSERT_NE(root, nullptr);
        int i = 0;
        for (const char* name : kVideoButtons) {
            auto object = UIManager::CreateObject("Main", name);
            auto* button = dynamic_cast<engine::ui::Panel*>(object.get());
            ASSERT_NE(button, nullptr) << name;
            button->SetXY(20.0f + static_cast<float>(i % 3) * 240.0f,
                          60.0f + static_cast<float>(i / 3) * 130.0f);
            root->AddChild(std::move(object));
            buttons.push_back(button);
            ++i;
        }
        Frames(2);
    }

    // The colours drawn inside the button's ad loader.
    static std::vector<std::uint32_t> DrawnInLoader(const engine::ui::Panel* button) {
        std::vector<std::uint32_t> colours;
        const auto* loader = button->GetChild<engine::ui::Loader>("adLoader");
        if (!loader) return colours;
        const engine::Vector2 a = loader->LocalToGlobal({0, 0});
        const engine::Vector2 b = loader->LocalToGlobal({loader->GetWidth(), loader->GetHeight()});
        const engine::ui::DrawList list = engine::ui::BuildDrawList(
            *engine::ui::RootPanel::Get(), static_cast<int>(engine::ui::Stage::ScreenWidth()),
            static_cast<int>(engine::ui::Stage::ScreenHeight()));
        constexpr float slack = 0.5f;
        for (const engine::ui::DrawBatch& batch : list.batches)
            for (const engine::ui::DrawVertex& v : batch.triangles)
                if (v.x >= a.x - slack && v.x <= b.x + slack && v.y >= a.y - slack && v.y <= b.y + slack)
                    colours.push_back(v.rgba);
        return colours;
    }
    static bool Has(const std::vector<std::uint32_t>& colours, std::uint32_t rgba) {
        return std::find(colours.begin(), colours.end(), rgba) != colours.end();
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
    AdSdkManager::SyncAdState(*ad, false);

    const auto* loader = button->GetChild<engine::ui::Loader>("adLoader");
    ASSERT_NE(loader, nullptr);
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
    EXPECT_EQ(loader->GetComponent(), nullptr);
    const auto usable = DrawnInLoader(button);
    EXPECT_TRUE(Has(usable, kVideoIcon));
    EXPECT_FALSE(Has(usable, kLoadingCircle));
}

}  // namespace
