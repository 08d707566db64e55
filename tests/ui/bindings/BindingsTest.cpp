// The generated binding classes over fresh instances of the real UI package "Main".
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/ui/Button.h"
#include "engine/ui/Package.h"
#include "engine/ui/RootPanel.h"
#include "engine/ui/Stage.h"
#include "engine/ui/TextField.h"
#include "foundation/design_tables/ConfigsManager.h"
#include "tests/support/EngineFixture.h"
#include "ui/framework/bindings/BindingRegistry.h"
#include "ui/framework/bindings/BindingText.h"
#include "ui/framework/bindings/BindingVideoFlag.h"
#include "ui/framework/bindings/MainBattleWindowCollect.h"
#include "ui/framework/bindings/MainCarsPageCollect.h"
#include "ui/framework/bindings/MainIAPBuyWindowCollect.h"
#include "ui/framework/bindings/MainLanTuShopWindowCollect.h"
#include "ui/framework/bindings/MainMainWindowCollect.h"
#include "ui/framework/bindings/MainPauseWindowCollect.h"
#include "ui/framework/bindings/MainRankComCollect.h"
#include "ui/framework/bindings/MainSettingWindowCollect.h"
#include "ui/framework/bindings/MaindayFreeItemCollect.h"

using engine::ui::Panel;
using engine::ui::Widget;
using Json = nlohmann::json;

namespace {

std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The language rows as the design sources hold them: id -> (english, chinese).
const std::map<int, std::pair<std::string, std::string>>& LanguageRows() {
    // Parsed on first use and then kept for the whole process. The rows come from the design
    // source, not from the loaded design.bytes, so the expected texts do not depend on the tables
    // under test. A missing column counts as empty.
    static const auto rows = [] {
        std::map<int, std::pair<std::string, std::string>> out;
        const Json table =
            Json::parse(Slurp(testing_support::SourceDir() / "content/design/tables/LanguageSet.json"));
        for (const Json& row : table["rows"])
            out[row["id"].get<int>()] = {row.value("english", ""), row.value("chinese", "")};
        return out;
    }();
    return rows;
}
// An id without a row makes at() throw, so a mistyped id fails the test instead of comparing with
// an empty text.
std::string English(int id) {
    return LanguageRows().at(id).first;
}
std::string Chinese(int id) {
    return LanguageRows().at(id).second;
}

// Only the opening of the text. The shop test compares it as a prefix and leaves the rest open.
const char* const kOdds = "碎片宝箱概率公式\n低级蓝图箱:";

}  // namespace

// Gives each test the engine, the real package "Main" and the loaded design tables, with helpers
// to make component instances and to swap in an altered package. The expected texts come from
// LanguageRows, apart from this fixture.
class BindingsTest : public testing_support::EngineFixture {
protected:
    // The base fixture is set up first, before the stage, the package and the tables are touched.
    // A failed assertion here keeps the test body from running.
    void SetUp() override {
        EngineFixture::SetUp();
        engine::ui::Stage::SetScreenSize(750, 1334);
        ASSERT_NE(engine::ui::Package::AddPackage("UI/Main"), nullptr);
        // The tables go with each test's process state, so each test reads them.
        const bool tablesLoaded =
            ConfigsManager::Instance().loadAllFromFile(testing_support::AssetDir() / "design.bytes");
        ASSERT_TRUE(tablesLoaded);
    }

    // A fresh instance of a package item, kept on the UI root.
    static Panel* Fresh(const std::string& component) {
        Widget* object =
            engine::ui::RootPanel::Get()->AddChild(engine::ui::Package::CreateObject("Main", component));
        // Null when there is no object or it is not a Panel, so callers that use the pointer
        // assert on it first. Nothing removes the instance again; several may stand on the root in
        // one test.
        return object ? object->As<Panel>() : nullptr;
    }

    // Replaces the package "Main" by the real one with `change` applied to the component `name`.
    static void ChangeComponent(const std::string& name, const std::function<void(Json&)>& change) {
        // Starts from the file each time, so the changes of one case do not pile up in the next. A
        // `name` that matches no component changes nothing, and the case then fails because the
        // binding builds.
        Json package = Json::parse(Slurp(testing_support::AssetDir() / "UI/Main.json"));
        for (Json& component : package["components"])
            if (component["name"] == name) change(component);
        // The old package has to go first, as the altered one is registered under the same name.
        engine::ui::Package::RemovePackage("Main");
        ASSERT_NE(engine::ui::Package::AddPackageFromJson(package.dump(), "changed Main"), nullptr);
    }
    static void RemoveChild(Json& component, const std::string& child) {
        // Builds a new list rather than erasing while iterating. All children of that name are
        // dropped, and the others keep their order.
        Json kept = Json::array();
        for (const Json& c : component["children"])
            if (c["name"] != child) kept.push_back(c);
        component["children"] = kept;
    }
};

TEST_F(BindingsTest, EveryBindingBuildsAndFillsOverAFreshInstanceOfItsComponent) {
    // The number is pinned on purpose as a check on the registry: adding or removing a binding
    // means changing it here too.
    const auto& all = BindingRegistry::All();
    EXPECT_EQ(all.size(), 113u);
    for (const BindingInfo& info : all) {
        SCOPED_TRACE(info.className);
        // The parts are joined as they stand, without changing case: "Main", "dayFreeItem" and
        // "Collect" give MaindayFreeItemCollect.
        EXPECT_EQ(std::string(info.className), std::string(info.package) + info.component + "Collect");
        // Each language gets its own new instance, so a fill cannot lean on what an earlier one
        // left. The empty name is included as a valid choice.
        for (const std::string language : {"english", "", "chinese"}) {
            Panel* component = Fresh(info.component);
            ASSERT_NE(component, nullptr);
            EXPECT_NO_THROW(info.build(component, &language));
        }
    }
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "")) << log.Records().front().text;
}

TEST_F(BindingsTest, EveryTextIdOfAFillHasAnEnglishAndAChineseRow) {
    for (const BindingInfo& info : BindingRegistry::All())
        for (const int id : info.textIds) {
            // Looked up with find rather than English or Chinese, so a missing row is reported
            // with the class that uses the id. The assertion also guards the dereferences below
            // it.
            const auto row = LanguageRows().find(id);
            ASSERT_NE(row, LanguageRows().end()) << info.className << " fills the id " << id;
            EXPECT_FALSE(row->second.first.empty()) << id;
            EXPECT_FALSE(row->second.second.empty()) << id;
        }
}

TEST_F(BindingsTest, AMissingOrWrongChildFailsConstructionNamingComponentAndChild) {
    // `changed` is the component that is damaged, `binding` the class that is then built, and they
    // can differ. A fault inside a nested binding is reported under the nested component:
    // BattleWindow fails naming RankCom. A fault on a path is reported under the component that
    // owns the path: a Button without its title gives SettingWindow and "restoreBtn.title".
    const struct {
        const char* what;
        const char* changed;  // the package component that is changed
        std::function<void(Json&)> change;
        const char* binding;  // built over a fresh instance of its component
        const char* component;
        const char* child;
    } cases[] = {
        {"widget without its title", "RankCom", [](Json& c) { RemoveChild(c, "title"); },
         "MainRankComCollect", "RankCom", "title"},
        {"nested widget without its title", "RankCom", [](Json& c) { RemoveChild(c, "title"); },
         "MainBattleWindowCollect", "RankCom", "title"},
        {"button made a text", "BattleWindow",
         [](Json& c) {
             // The child keeps its name and becomes a text, so the lookup by name succeeds and the
             // check of its kind has to catch it.
             for (Json& k : c["children"])
                 if (k["name"] == "pauseBtn") k = {{"name", "pauseBtn"}, {"kind", "text"}};
         },
         "MainBattleWindowCollect", "BattleWindow", "pauseBtn"},
        {"button title on a path", "Button", [](Json& c) { RemoveChild(c, "title"); },
         "MainSettingWindowCollect", "SettingWindow", "restoreBtn.title"},
        {"ad icon of a button", "Button8(1)", [](Json& c) { RemoveChild(c, "adLoader"); },
         "MainCarsPageCollect", "CarsPage", "way1AdBtn.adLoader"},
        {"nested page of another component", "ShopParent",
         [](Json& c) { c["children"][0]["src"] = "IAPBuyPage"; }, "MainShopParentCollect", "ShopParent",
         "page"},
        {"controller", "MainWindow", [](Json& c) { c["controllers"] = Json::array(); },
         "MainMainWindowCollect", "MainWindow", "page"},
        {"transition", "HostHP", [](Json& c) { c["transitions"] = Json::array(); }, "MainHostHPCollect",
         "HostHP", "hurtTransition"},
        {"child that only a text fill names", "PauseWindow", [](Json& c) { RemoveChild(c, "n20"); },
         "MainPauseWindowCollect", "PauseWindow", "n20"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, an error logged by an earlier case could satisfy the log check at the end;
        // both RankCom cases expect the same component and child.
        log.Clear();
        ChangeComponent(c.changed, c.change);
        const BindingInfo* info = BindingRegistry::Find(c.binding);
        ASSERT_NE(info, nullptr);
        Panel* component = Fresh(info->component);
        ASSERT_NE(component, nullptr);
        try {
            // No language is passed, and the n20 case must still fail. So a child that only a fill
            // uses is checked when the binding is built, not when its text is first set.
            info->build(component, nullptr);
            // Reached only if nothing was thrown. Another type of exception is not caught here and
            // fails the test by itself.
            ADD_FAILURE() << "built";
        } catch (const BindingError& e) {
            EXPECT_EQ(e.Component(), c.component);
            EXPECT_EQ(e.Child(), c.child);
            EXPECT_NE(std::string(e.what()).find(std::string("\"") + c.component + "\""), std::string::npos)
                << e.what();
            EXPECT_NE(std::string(e.what()).find(std::string("\"") + c.child + "\""), std::string::npos)
                << e.what();
            // The error has to reach the log as well as the caller, with the same text.
            EXPECT_TRUE(log.Contains(engine::LogLevel::Error, e.what()));
        }
    }
}

TEST_F(BindingsTest, ABindingOverNoneOrAnotherComponentFails) {
    EXPECT_THROW(MainPauseWindowCollect(nullptr), BindingError);
    try {
        MainPauseWindowCollect binding(Fresh("SettingWindow"));
        ADD_FAILURE() << "built over another component";
    } catch (const BindingError& e) {
        EXPECT_EQ(e.Component(), "PauseWindow");
        // The child is empty because the component itself is the wrong one. The message must still
        // name what was passed in, here SettingWindow.
        EXPECT_EQ(e.Child(), "");
        EXPECT_NE(std::string(e.what()).find("SettingWindow"), std::string::npos) << e.what();
    }
}

TEST_F(BindingsTest, SetTextTakesTheLanguageColumnWithEnglishForEmptyOrUnknownNames) {
    // The expected column is given as a function, so the same ids can be checked for each
    // language. An empty name and an unknown one both fall back to English.
    const struct {
        const char* language;
        std::string (*expected)(int);
    } cases[] = {{"english", English}, {"", English}, {"klingon", English}, {"chinese", Chinese}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        Panel* pane = Fresh("PauseWindow");
        const MainPauseWindowCollect binding(pane);
        binding.SetText(c.language);
        // Read through the tree by its package name, since n20 gets its text from the fill and not
        // through a field of the binding.
        EXPECT_EQ(pane->GetChild("n20")->GetText(), c.expected(1101));
        EXPECT_EQ(binding.backToMainBtn->GetTitle(), c.expected(1102));
        EXPECT_EQ(binding.contineBtn->GetTitle(), c.expected(1103));
        EXPECT_EQ(binding.closeBtn->GetTitle(), "");  // no text id: untouched
    }
}

TEST_F(BindingsTest, AnIdWithoutARowGivesTheEmptyText) {
    EXPECT_EQ(BindingText::FromDesignTables("english", 424242), "");
    EXPECT_EQ(BindingText::FromDesignTables("chinese", 424242), "");
    // The source rows above hold just English and Chinese, so a third language is compared with
    // the accessor of the loaded table.
    EXPECT_EQ(BindingText::FromDesignTables("Portuguese", 1101),
              ConfigsManager::Instance().LanguageSet.GetItem(1101)->Portuguese());
    // A fill whose id has no row blanks that text and sets the others.
    BindingText::SetLookup([](const std::string& language, std::int32_t id) {
        // Sends the one id 1102 to an id that has no row and passes the others through, so a
        // single gap can be tested with the real tables in place.
        return id == 1102 ? BindingText::FromDesignTables(language, 424242)
                          : BindingText::FromDesignTables(language, id);
    });
    const MainPauseWindowCollect binding(Fresh("PauseWindow"));
    // A text is put in beforehand, so finding it empty afterwards proves that the fill wrote the
    // blank and did not just skip the button.
    binding.backToMainBtn->SetTitle("old");
    binding.SetText("english");
    EXPECT_EQ(binding.backToMainBtn->GetTitle(), "");
    EXPECT_EQ(binding.contineBtn->GetTitle(), English(1103));
}

TEST_F(BindingsTest, TheMainMenuFillReachesEveryPageWithTheFixedTexts) {
    for (const char* language : {"english", "chinese"}) {
        SCOPED_TRACE(language);
        // One SetText on the menu is enough for all the checks below, which reach into the battle,
        // garage and shop pages nested in it.
        const MainMainWindowCollect menu(Fresh("MainWindow"));
        menu.SetText(language);
        const auto text = std::string(language) == "chinese" ? Chinese : English;
        EXPECT_EQ(menu.carBtn->GetTitle(), text(203));
        const MainMainBattlePageCollect& battle = menu.BattlePage;
        // Expected unchanged in both passes of the loop: this title is fixed and does not come
        // from the language table.
        EXPECT_EQ(battle.shareBtn->GetTitle(), "分享");
        // The field and the child have different names here, so the test compares the objects
        // themselves. The same goes for limitTimeRefreshAdBtn, which stands for the child "adBtn".
        EXPECT_EQ(battle.watchAdRewardBtn.Get(), battle.root->GetChild("newWatchAdRewardBtn"));
        EXPECT_EQ(battle.watchAdRewardBtn->GetTitle(), text(1801));
        EXPECT_EQ(battle.bossBtn->GetTitle(), text(2401));
        EXPECT_EQ(menu.CarsPage.root->GetChild("n22")->GetText(), text(613));
        const MainShopPageCollect& shop = menu.ShopPage.page;
        // rfind with position 0 can match only at the very start, so a result of 0 means that the
        // text begins with kOdds.
        EXPECT_EQ(shop.detail->GetText().rfind(kOdds, 0), 0u) << shop.detail->GetText();
        EXPECT_FLOAT_EQ(shop.detail->GetHeight(), 420.0f);
        EXPECT_EQ(shop.limitTimeRefreshAdBtn.Get(), shop.root->GetChild("adBtn"));
        // One id can fill several places: 703 goes to this plain text and to the button's title
        // below.
        EXPECT_EQ(shop.root->GetChild("n36")->GetText(), text(703));
        EXPECT_EQ(shop.limitTimeRefreshBtn->GetTitle(), text(703));
    }
}

TEST_F(BindingsTest, NestedAndPathFieldsGetTheirTexts) {
    const MainBattleWindowCollect hud(Fresh("BattleWindow"));
    hud.SetText("english");
    // The titles are set by the window's own fill through its nested fields, which lets each place
    // have its own id, 801 and 802.
    EXPECT_EQ(hud.selfRank.titleTxt->GetText(), English(801));
    EXPECT_EQ(hud.selfMileage.titleTxt->GetText(), English(802));
    // A widget built on its own has no title text: only the HUD sets it.
    const MainRankComCollect rank(Fresh("RankCom"));
    rank.SetText("english");
    EXPECT_EQ(rank.titleTxt->GetText(), "");

    const MainSettingWindowCollect settings(Fresh("SettingWindow"));
    // restoreText is bound by a path into the button and has to be the button's own title object.
    // That is why both reads below give the text of id 2101.
    EXPECT_EQ(settings.restoreText.Get(), settings.restoreBtn->GetTitleObject());
    settings.SetText("english");
    EXPECT_EQ(settings.restoreBtn->GetTitle(), English(2101));
    EXPECT_EQ(settings.restoreText->GetText(), English(2101));

    const MainLanTuShopWindowCollect shop(Fresh("LanTuShopWindow"));
    shop.SetText("chinese");
    // Both cards are instances of one binding class, and the shop's single fill must reach each of
    // them with the same two ids.
    for (const MainHeChengStateCollect* card : {&shop.item1, &shop.item2}) {
        EXPECT_EQ(card->root->GetChild("n61")->GetText(), Chinese(909));
        EXPECT_EQ(card->mergeBtn->GetTitle(), Chinese(910));
    }

    const MainIAPBuyWindowCollect packs(Fresh("IAPBuyWindow"));
    packs.SetText("english");
    // Two bindings deep: the window holds a page, which holds the page that has these texts.
    EXPECT_EQ(packs.page.page.root->GetChild("tejlb")->GetText(), English(728));
    EXPECT_EQ(packs.page.page.root->GetChild("lb")->GetText(), English(727));
}

TEST_F(BindingsTest, AdIconsFollowTheVideoFlagOnTheGarageAndOnlyShowOnShopCells) {
    bool ready = false;
    // `ready` is captured by reference, so flipping it later in the test changes what the next
    // fill sees without setting a new query.
    BindingVideoFlag::SetQuery([&] { return ready; });
    const MainCarsPageCollect garage(Fresh("CarsPage"));
    const MaindayFreeItemCollect cell(Fresh("dayFreeItem"));
    Widget* cellIcon = cell.adBtn->GetChild("adLoader");
    // The garage icons are switched on by hand first, so finding them hidden after the fill shows
    // that the fill hid them.
    for (const char* button : {"bigBaoyangBtn", "way1AdBtn", "way2AdBtn"})
        garage.root->GetChild(button)->As<Panel>()->GetChild("adLoader")->SetVisible(true);

    // The cell's icon starts hidden instead. While the flag is false its fill must leave it as it
    // is, whether hidden, as here, or visible, as in the second try below.
    cellIcon->SetVisible(false);
    garage.SetText("english");
    cell.SetText("english");
    for (const char* button : {"bigBaoyangBtn", "way1AdBtn", "way2AdBtn"})
        EXPECT_FALSE(garage.root->GetChild(button)->As<Panel>()->GetChild("adLoader")->IsVisible()) << button;
    EXPECT_FALSE(cellIcon->IsVisible());
    cellIcon->SetVisible(true);
    cell.SetText("english");
    EXPECT_TRUE(cellIcon->IsVisible());  // never hidden by the fill

    ready = true;
    // Hidden again, because the last step left it visible and the check below would pass without
    // the fill doing anything. The garage icons are still hidden from the first round.
    cellIcon->SetVisible(false);
    garage.SetText("english");
    cell.SetText("english");
    for (const char* button : {"bigBaoyangBtn", "way1AdBtn", "way2AdBtn"})
        EXPECT_TRUE(garage.root->GetChild(button)->As<Panel>()->GetChild("adLoader")->IsVisible()) << button;
    EXPECT_TRUE(cellIcon->IsVisible());
    // The button's title is filled as well as its icon; the two do not exclude each other.
    EXPECT_EQ(cell.adBtn->GetTitle(), English(1104));
}

// Bindings may outlive their widgets. Their fields must then read as none instead of pointing into
// freed memory, which is what lets a late SetText pass without harm.
TEST_F(BindingsTest, FieldsReadNoneOnceTheTreeIsDisposed) {
    Panel* pane = Fresh("PauseWindow");
    const MainPauseWindowCollect binding(pane);
    // `pane` itself must not be used after this line; from here on the test goes through the
    // binding alone.
    pane->Dispose();
    EXPECT_FALSE(binding.root);
    EXPECT_FALSE(binding.closeBtn);
    binding.SetText("english");  // fills nothing, and does not touch the freed tree
}
