#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/InputStageFeed.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Loader.h"
#include "engine/ui/RootPanel.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/Stage.h"
#include "engine/ui/UiSettings.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "foundation/save/Archive.h"
#include "gameplay/level/LevelRuntime.h"
#include "tests/ui/screens/main/LobbyScreenFixture.h"
#include "tests/ui/screens/main/QuadBox.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerExtension.h"
#include "ui/framework/bindings/MainLanTuShopWindowCollect.h"
#include "ui/framework/bindings/MainMainWindowCollect.h"
#include "ui/screens/main/LanTuShopWindow.h"
#include "ui/screens/main/MainWindow.h"

namespace {

// The lobby of a new install, and the interface's draw list read where the player looks.
class LobbyPictureTest : public LobbyScreenFixture {
protected:
    void SetUp() override {
        LobbyScreenFixture::SetUp();
        InputStageFeed::Install();
        Frames(2);
    }
    // A finger's tap on the middle of a widget, through the input source.
    void Tap(const engine::ui::Widget* widget) { TapInput(widget); }
    // A rectangle of the draw list (two triangles), or a whole picture drawn from its file (one
    // rectangle, however it is sliced), in drawing order.
    struct DrawnQuad {
        engine::ui::Rect box;
        std::uint32_t rgba = 0;
        bool glyph = false;
        engine::ui::DrawClip clip;
        std::string picture;  // the package picture, for one drawn from its file
    };
    static std::vector<DrawnQuad> DrawnQuads() {
        const engine::ui::DrawList list = Picture();
        std::vector<std::pair<std::pair<std::size_t, std::size_t>, DrawnQuad>> ordered;
        for (const engine::ui::DrawnPicture& p : list.pictures)
            if (p.textured)
                ordered.push_back(
                    {{p.batch, p.first}, {{p.x, p.y, p.width, p.height}, p.rgba, false, p.clip, p.name}});
        for (std::size_t b = 0; b < list.batches.size(); ++b) {
            const engine::ui::DrawBatch& batch = list.batches[b];
            if (batch.texture.kind == engine::ui::DrawTexture::Kind::Picture) continue;
            const auto& v = batch.triangles;
            for (std::size_t q = 0; q + 6 <= v.size(); q += 6) {
                ordered.push_back({{b, q},
                                   {QuadBox(v, q),
                                    v[q].rgba,
                                    batch.texture.kind == engine::ui::DrawTexture::Kind::GlyphPage,
                                    batch.clip,
                                    {}}});
            }
        }
        std::stable_sort(ordered.begin(), ordered.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<DrawnQuad> quads;
        for (auto& [at, quad] : ordered) quads.push_back(std::move(quad));
        return quads;
    }
    // A counter box drawn (the counters' picture at a counter's size), and whether a text is drawn over its
    // middle after it.
    struct DrawnCounter {
        engine::ui::Rect box;
        bool numbered = false;
    };
    static std::vector<DrawnCounter> DrawnCounters() {
        std::vector<DrawnCounter> counters;
        for (const DrawnQuad& q : DrawnQuads()) {
            const engine::Vector2 middle{q.box.x + q.box.width / 2, q.box.y + q.box.height / 2};
            if (q.glyph) {
                for (DrawnCounter& c : counters)
                    if (c.box.Contains(middle)) c.numbered = true;
            } else if (q.picture == "bar_bg" && std::abs(q.box.width - 220) < 1 &&
                       std::abs(q.box.height - 64) < 1) {
                // A box drawn over another hides the number drawn on it.
                for (DrawnCounter& c : counters)
                    if (c.box.Contains(middle)) c.numbered = false;
                counters.push_back({q.box, false});
            }
        }
        return counters;
    }
    // Exactly the lobby's coin and diamond counters are drawn, each with its number.
    static void ExpectTheLobbysTwoCounters(const MainWindow& lobby) {
        const std::vector<DrawnCounter> counters = DrawnCounters();
        ASSERT_EQ(counters.size(), 2u);
        const bool fonts = std::filesystem::exists(engine::ui::UiSettings::kDefaultTextFontPath);
        for (const engine::ui::Button* button : {lobby.uis->coinBtn.Get(), lobby.uis->diamondBtn.Get()}) {
            SCOPED_TRACE(button->GetName());
            EXPECT_FALSE(button->GetTitle().empty());
            const engine::ui::Rect at = OnStage(button);
            const auto drawn = std::find_if(counters.begin(), counters.end(), [&](const DrawnCounter& c) {
                return std::abs(c.box.x - at.x) < 1 && std::abs(c.box.y - at.y) < 1;
            });
            ASSERT_NE(drawn, counters.end());
            if (fonts) {
                EXPECT_TRUE(drawn->numbered);
            }
            // Each counter shows the picture of what it counts, at its left end.
            const std::string icon = button == lobby.uis->coinBtn.Get() ? "coin_icon" : "diamond_icon";
            const auto quads = DrawnQuads();
            EXPECT_TRUE(std::any_of(quads.begin(), quads.end(), [&](const DrawnQuad& q) {
                const engine::Vector2 middle{q.box.x + q.box.width / 2, q.box.y + q.box.height / 2};
                return q.picture == icon && middle.x < at.x + at.height && middle.x > at.x - at.height &&
                       middle.y > at.y && middle.y < at.y + at.height;
            })) << icon;
        }
    }
    static engine::ui::DrawList Picture() {
        return engine::ui::BuildDrawList(*engine::ui::RootPanel::Get(),
                                         static_cast<int>(engine::ui::Stage::ScreenWidth()),
                                         static_cast<int>(engine::ui::Stage::ScreenHeight()));
    }
    // A finger drawn from `from` by `by` (stage points), in ten moves a frame apart, through the input
    // source, whose y runs up the screen.
    void Drag(engine::Vector2 from, engine::Vector2 by) {
        const auto screen = [](engine::Vector2 p) {
            return engine::Vector2{p.x, engine::ui::Stage::ScreenHeight() - p.y};
        };
        engine::Input::Source().TouchBegin(0, screen(from));
        Frames(1);
        for (int i = 1; i <= 10; ++i) {
            engine::Input::Source().TouchMove(0, screen(from + by * (static_cast<float>(i) / 10)));
            Frames(1);
        }
        engine::Input::Source().TouchEnd(0, screen(from + by));
        Frames(2);
    }
    // The rank ladder's list of groups, once the ladder is open.
    static engine::ui::ListView* LadderList() {
        BaseWindow* ladder = Ui().GetWindow("DuanWeiWindow");
        if (!ladder) return nullptr;
        auto* page = ladder->GetContentPane()->GetChild<engine::ui::Panel>("content");
        return page ? page->GetChild<engine::ui::ListView>("allList") : nullptr;
    }
    // The drawn tier cell of a rank row id; none while its group is not drawn.
    static engine::ui::Panel* TierCell(std::int32_t id) {
        engine::ui::ListView* groups = LadderList();
        for (int g = 0; groups && g < groups->NumChildren(); ++g) {
            auto* tiers = dynamic_cast<engine::ui::Panel*>(groups->GetChildAt(g))
                              ->GetChild<engine::ui::ListView>("itemList");
            for (int i = 0; i < tiers->NumChildren(); ++i)
                if (tiers->GetChildAt(i)->GetCustomData() == std::to_string(id))
                    return dynamic_cast<engine::ui::Panel*>(tiers->GetChildAt(i));
        }
        return nullptr;
    }
    // A widget's drawn rectangle on the stage.
    static engine::ui::Rect OnStage(const engine::ui::Widget* w) {
        const engine::Vector2 a = w->LocalToGlobal({0, 0}),
                              b = w->LocalToGlobal({w->GetWidth(), w->GetHeight()});
        return {a.x, a.y, b.x - a.x, b.y - a.y};
    }
    // The middle of the ladder's view on the stage.
    static engine::Vector2 LadderMiddle() {
        const engine::ui::Rect view = OnStage(LadderList());
        return {view.x + view.width / 2, view.y + view.height / 2};
    }
    // Drags the ladder until the tier cell of that row id lies wholly in its view (bounded); while its group
    // is not drawn the finger moves up, towards the ladder's foot.
    engine::ui::Panel* DragIntoView(std::int32_t id) {
        constexpr float kStep = 150;
        for (int i = 0; i < 60; ++i) {
            engine::ui::Panel* cell = TierCell(id);
            float by = -kStep;
            if (cell) {
                const engine::ui::Rect r = OnStage(cell), view = OnStage(LadderList());
                if (r.y >= view.y && r.YMax() <= view.YMax()) return cell;
                if (r.y < view.y)
                    by = std::min(kStep, view.y - r.y + 10);
                else
                    by = -std::min(kStep, r.YMax() - view.YMax() + 10);
            }
            Drag(LadderMiddle(), {0, by});
        }
        return nullptr;
    }
    static bool IsWithin(const engine::ui::Widget* w, const engine::ui::Widget* owner) {
        for (; w; w = w->GetParent())
            if (w == owner) return true;
        return false;
    }
    // Opens the rank ladder from the battle page's badge, at the player's tier and stars, its scroll settled.
    void OpenLadder(int tier, int stars = 0) {
        Archive::Set("duanwei_level", tier);
        Archive::AddStar(stars);
        // A player this far has met the lobby's tutorial steps already.
        for (const char* step : {"bossopen", "onelifepass"}) Archive::SetGuideStepCmp(step);
        Archive::SetTotalPassLevelCount(
            Tables().AnythingSet.GetItem(AnythingId::RankButtonMinLevels)->intValue());
        MainWindow* lobby = OpenLobby();
        ASSERT_TRUE(lobby && lobby->uis);
        Tap(lobby->uis->BattlePage.duanweiBtn.Get());
        Seconds(1);
        ASSERT_TRUE(Ui().IsOpen("DuanWeiWindow"));
        ASSERT_NE(LadderList(), nullptr);
    }
    // A garage car the player does not own, with its row.
    static const CarItem* LockedCar() {
        const AnythingItem* garage = Tables().AnythingSet.GetItem(AnythingId::GarageCars);
        for (std::int32_t id : garage->intArray())
            if (!Archive::HaveCar(id)) return Tables().CarSet.GetItem(id);
        return nullptr;
    }
};

}  // namespace

TEST_F(LobbyPictureTest, AfterTheSignInTheLobbyDrawsItsTwoCountersWithTheirNumbersAndNoMore) {
    MainWindow* lobby = OpenLobby();
    ASSERT_TRUE(lobby && lobby->uis);
    ASSERT_NO_FATAL_FAILURE(ExpectTheLobbysTwoCounters(*lobby));
    // The sign-in as the normal mode queues it: closed first, then claimed (its coins fly in).
    for (const char* button : {"closeBtn", "getBtn"}) {
        SCOPED_TRACE(button);
        UIManagerExtension::RegisterPopup(Ui(), "SignWindow", 2, 0);
        Frames(3);
        BaseWindow* sign = Ui().GetWindow("SignWindow");
        ASSERT_NE(sign, nullptr);
        Seconds(0.5f);
        Tap(sign->GetContentPane()->GetChild(button));
        Seconds(2);
        ASSERT_FALSE(Ui().IsOpen("SignWindow"));
        ASSERT_NO_FATAL_FAILURE(ExpectTheLobbysTwoCounters(*lobby));
    }
    EXPECT_FALSE(Archive::CanSign());
    // The garage page keeps the same two; once the lobby hides for a run, none is left.
    Tap(lobby->uis->carBtn.Get());
    Seconds(0.5f);
    ASSERT_EQ(lobby->SelectedPage(), "car");
    ASSERT_NO_FATAL_FAILURE(ExpectTheLobbysTwoCounters(*lobby));
    Ui().Hide("MainWindow");
    Frames(3);
    EXPECT_TRUE(DrawnCounters().empty());
}

TEST_F(LobbyPictureTest, TheSideButtonsStandAboveTheTabBarAndOpenTheirWindowsByATapAtTheirMiddle) {
    MainWindow* lobby = OpenLobby();
    ASSERT_TRUE(lobby && lobby->uis);
    const float tabBarTop = OnStage(lobby->uis->battleBtn.Get()).y;
    const auto& page = lobby->uis->BattlePage;
    const struct {
        const engine::ui::Button* button;
        const char* opens;
    } sides[] = {
        {page.shengdanBtn.Get(), "ShengDanWindow"},
        {page.watchAdRewardBtn.Get(), "WatchAdRewardWindow"},
        {page.dafuwenBtn.Get(), nullptr},
    };
    for (const auto& side : sides) {
        SCOPED_TRACE(side.button->GetName());
        ASSERT_TRUE(side.button->IsVisible());
        EXPECT_LE(OnStage(side.button).YMax(), tabBarTop);
        if (!side.opens) continue;
        Tap(side.button);
        Seconds(0.5f);
        EXPECT_TRUE(Ui().IsOpen(side.opens));
        Ui().Close(side.opens);
        Frames(3);
    }
}

TEST_F(LobbyPictureTest, OnceTheSignInCoinsHaveFlownInNoCoinIconIsLeftOnTheLobby) {
    MainWindow* lobby = OpenLobby();
    ASSERT_TRUE(lobby && lobby->uis);
    // Where the coin picture is drawn at its own size: the coin counter's icon, and any flying coin.
    const auto drawnCoins = [] {
        std::vector<engine::ui::Rect> coins;
        for (const DrawnQuad& q : DrawnQuads())
            if (q.picture == "coin_icon" && std::abs(q.box.width - 64) < 1 && std::abs(q.box.height - 64) < 1)
                coins.push_back(q.box);
        return coins;
    };
    const std::vector<engine::ui::Rect> counterIcons = drawnCoins();
    ASSERT_EQ(counterIcons.size(), 1u);  // the coin counter's; the diamond counter shows a diamond
    UIManagerExtension::RegisterPopup(Ui(), "SignWindow", 2, 0);
    Frames(3);
    BaseWindow* sign = Ui().GetWindow("SignWindow");
    ASSERT_NE(sign, nullptr);
    Seconds(0.5f);
    const int coins = Archive::GetCoin();
    Tap(sign->GetContentPane()->GetChild("getBtn"));
    ASSERT_GT(Archive::GetCoin(), coins);
    Seconds(0.3f);
    EXPECT_GT(drawnCoins().size(), counterIcons.size()) << "the coins are seen flying";
    // The longest flight is 0.6 s out and 1.1 s home; each coin goes as it lands.
    Seconds(1.5f);
    const std::vector<engine::ui::Rect> left = drawnCoins();
    ASSERT_EQ(left.size(), counterIcons.size());
    for (std::size_t i = 0; i < left.size(); ++i) {
        EXPECT_NEAR(left[i].x, counterIcons[i].x, 1);
        EXPECT_NEAR(left[i].y, counterIcons[i].y, 1);
    }
}

TEST_F(LobbyPictureTest, TheBlueprintCardDrawsAsMuchOfTheFragmentPictureAsThePlayerOwns) {
    const CarItem* trial = LockedCar();
    ASSERT_TRUE(trial && trial->unlockSuiPianCount() >= 2);
    // The level behind the result screen was driven with that car on trial.
    LevelRuntime* level = LevelRuntime::Singleton();
    ASSERT_NE(level, nullptr);
    level->tryOutCarId = trial->id();
    const int need = trial->unlockSuiPianCount();
    Archive::AddItemCount(trial->suiPianId(), need / 2 - Archive::GetItemCount(trial->suiPianId()));
    Ui().Open("LanTuShopWindow", UILayer::HUD3);
    Seconds(1);
    auto* shop = dynamic_cast<LanTuShopWindow*>(Ui().GetWindow("LanTuShopWindow"));
    ASSERT_TRUE(shop && shop->uis);
    ASSERT_EQ(shop->rightCarId, trial->id());
    const engine::ui::Rect place = OnStage(shop->uis->item2.iconLoader.Get());
    // The whole picture in the faint shadow, and over it the owned share of it at full strength.
    engine::ui::Rect shadow{}, owned{};
    for (const DrawnQuad& q : DrawnQuads())
        if (!q.glyph && std::abs(q.box.x - place.x) < 1 && std::abs(q.box.XMax() - place.XMax()) < 1 &&
            std::abs(q.box.y - place.y) < 1)
            ((q.rgba & 0xffu) == 0xffu ? owned : shadow) = q.box;
    EXPECT_NEAR(shadow.height, place.height, 1);
    EXPECT_NEAR(owned.height, place.height * static_cast<float>(need / 2) / static_cast<float>(need), 1);
}

TEST_F(LobbyPictureTest, EveryTierOfTheLadderScrollsIntoViewAndIsClaimedByATap) {
    const int rows = static_cast<int>(Tables().rankSet.getList().size());
    ASSERT_GT(rows, 4);
    ASSERT_NO_FATAL_FAILURE(OpenLadder(rows - 1));
    // From the top of the ladder down to its lowest tier, each tier is dragged into view and tapped.
    for (int i = 0; i < 20 && LadderList()->GetScrollArea()->GetPosY() > 0; ++i)
        Drag(LadderMiddle(), {0, 600});
    for (std::int32_t id = rows; id >= 1; --id) {
        SCOPED_TRACE(id);
        engine::ui::Panel* cell = DragIntoView(id);
        ASSERT_NE(cell, nullptr);
        const engine::ui::Rect r = OnStage(cell);
        ASSERT_TRUE(IsWithin(engine::ui::Stage::HitTest({r.x + r.width / 2, r.y + r.height / 2}), cell))
            << "another tier covers this one";
        Tap(cell);
        EXPECT_TRUE(Archive::DuanWeiLevelGetRewardState(id));
        Seconds(1.8f);  // the reward list closes itself
        ASSERT_EQ(Ui().GetTopWindow(), "DuanWeiWindow");
    }
}

TEST_F(LobbyPictureTest, TheLadderBarClimbsBesideTheTiersToThePlayersTierAndScrollsWithThem) {
    // Tier 9 (row id 10) with three of the seven stars to the next.
    const rankItem* own = Tables().rankSet.GetItem(10);
    ASSERT_TRUE(own && own->toNextNeedStar() > 3);
    ASSERT_NO_FATAL_FAILURE(OpenLadder(9, 3));
    ASSERT_EQ(Archive::GetDuanWeiLevel(), 9);
    ASSERT_EQ(Archive::GetStar(), 3);
    const float share = 3.0f / static_cast<float>(own->toNextNeedStar());
    const auto page = LadderList()->GetParent();
    const engine::ui::Rect pageRect = OnStage(page);
    const engine::ui::DrawClip pageClip{
        static_cast<int>(std::floor(pageRect.x)), static_cast<int>(std::floor(pageRect.y)),
        static_cast<int>(std::ceil(pageRect.XMax()) - std::floor(pageRect.x)),
        static_cast<int>(std::ceil(pageRect.YMax()) - std::floor(pageRect.y))};
    // The drawn bar fill: its picture inside the ladder page.
    const auto fill = [&] {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const DrawnQuad& q : DrawnQuads())
            if (q.clip == pageClip && q.picture == "bar_fill") {
                x0 = std::min(x0, q.box.x), y0 = std::min(y0, q.box.y);
                x1 = std::max(x1, q.box.XMax()), y1 = std::max(y1, q.box.YMax());
            }
        return x1 >= x0 ? engine::ui::Rect{x0, y0, x1 - x0, y1 - y0} : engine::ui::Rect{};
    };
    std::vector<float> tops;  // where the player's tier stood, scroll after scroll
    for (float drag : {0.0f, 300.0f, 250.0f}) {
        SCOPED_TRACE(drag);
        if (drag != 0) Drag(LadderMiddle(), {0, drag});
        engine::ui::Panel* mine = DragIntoView(10);
        engine::ui::Panel* next = TierCell(11);
        ASSERT_TRUE(mine && next);
        const engine::ui::Rect bar = fill(), tiers = OnStage(LadderList());
        ASSERT_GT(bar.height, 0);
        // Left of the tiers, its top part way from the player's tier to the next by the stars.
        EXPECT_LE(bar.XMax(), tiers.x);
        EXPECT_GE(bar.x, pageRect.x);
        const float top = OnStage(mine).y, nextTop = OnStage(next).y;
        EXPECT_NEAR(bar.y, top - share * (top - nextTop), 1.5f);
        tops.push_back(top);
        // It stands on the ladder's foot, where the scrolled content ends (the page clips it there).
        engine::ui::ListView* list = LadderList();
        EXPECT_NEAR(bar.YMax(),
                    tiers.y + list->ContainerOffset().y + list->GetScrollArea()->GetContentHeight(), 1.5f);
    }
    EXPECT_NE(tops[0], tops[1]);
    EXPECT_NE(tops[1], tops[2]);
}
