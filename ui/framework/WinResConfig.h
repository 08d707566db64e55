/*
 * Keeps the table of window classes as one macro list, from which other code generates what it
 * needs by passing in a macro of five arguments. WinResConfig expands it into one compile-time
 * constant per window, and its Find searches the same rows by name. A window is thus added in one
 * place, the list, and its constant and its lookup entry follow.
 */
#pragma once

#include <string_view>

// One window's UI resource: the window class, the UI package holding its component, and the
// component's name (the class name in every row).
struct PackageComNamePair {
    // The views point at string literals, which last for the whole program, so rows can be copied
    // and kept freely.
    std::string_view name;
    // The package that has to be loaded before the window's component can be built from it.
    std::string_view package;
    // Kept apart from name although both are equal in every row, so code that builds a page asks
    // for the component and does not depend on the two matching.
    std::string_view comName;
};

// Every window class of the game in registration order, with its UI package and its registry
// flags (invalidTopJudge, invalidTopJudge2, ingoreSceneOprWhenOpen).
#define GAME_WINDOW_CLASSES(X)                                      \
    X(VeskoYSZCWindow, "Main", false, false, false)                 \
    X(VeskoYSZCTongYiWindow, "Main", false, false, false)           \
    X(OneLifePassFunctionTipWindow, "Main", false, false, false)    \
    X(NewBossUnlockWindow, "Main", false, false, false)             \
    X(LanTuShopWindow, "Main", false, false, false)                 \
    X(SceneEditorWindow, "Editor", false, false, false)             \
    X(MainWindow, "Main", false, false, false)                      \
    X(EndWindow, "Main", false, false, false)                       \
    X(BattleWindow, "Main", false, false, false)                    \
    X(FailWindow, "Main", false, false, false)                      \
    X(SettingWindow, "Main", false, false, false)                   \
    X(PauseWindow, "Main", false, false, false)                     \
    X(CarAttributeWindow, "Main", false, false, false)              \
    X(CarComponentWindow, "Main", false, false, false)              \
    X(TipsWindow, "Main", false, false, false)                      \
    X(RewardWindow, "Main", false, false, false)                    \
    X(DuanWeiWindow, "Main", false, false, false)                   \
    X(PackWindow, "Main", false, false, false)                      \
    X(TryOutWindow, "Main", false, false, false)                    \
    X(VersionUpdateWindow, "Main", false, false, false)             \
    X(IDFAWindow, "Main", false, false, false)                      \
    X(SignWindow, "Main", false, false, false)                      \
    X(OfflineRewardWindow, "Main", false, false, false)             \
    X(WatchAdRewardWindow, "Main", false, false, false)             \
    X(ItemFlyWindow, "Main", true, true, false)                     \
    X(OpenBaoXiangWindow, "Main", false, false, false)              \
    X(OneLifePassWindow, "Main", false, false, false)               \
    X(OneLifePassInfoWindow, "Main", false, false, false)           \
    X(OneLifePassEndWindow, "Main", false, false, false)            \
    X(OneLifePassFailWindow, "Main", false, false, false)           \
    X(RateWindow, "Main", false, false, false)                      \
    X(FullScreenLoadingWindow, "Main", false, false, false)         \
    X(OneLifePassTipWindow, "Main", false, false, false)            \
    X(GuideWindow, "Main", true, false, false)                      \
    X(RemoveAdWindow, "Main", false, false, false)                  \
    X(FirstIAPWindow, "Main", false, false, false)                  \
    X(IAPBuyWindow, "Main", false, false, false)                    \
    X(BossMainWindow, "Main", false, false, false)                  \
    X(BossEndWindow, "Main", false, false, false)                   \
    X(BossFailWindow, "Main", false, false, false)                  \
    X(DaFuWengMainWindow, "Main", false, false, false)              \
    X(DaFuWengRandomEventRewardWindow, "Main", false, false, false) \
    X(DaFuWengAIBattleFailWindow, "Main", false, false, false)      \
    X(DaFuWengAIBattleGiveUpTipWindow, "Main", false, false, false) \
    X(DaFuWengAIBattleSuccessWindow, "Main", false, false, false)   \
    X(DaFuWengBuyShaiZiCountWindow, "Main", false, false, false)    \
    X(DaFuWengTangGuoLevelInfosWindow, "Main", false, false, false) \
    X(DaFuWengZhiDingShaiZiWindow, "Main", false, false, false)     \
    X(DaFuWengBaoXiangWindow, "Main", false, false, false)          \
    X(BossSelectHostCarWindow, "Main", false, false, false)         \
    X(BossSelectBossWindow, "Main", false, false, false)            \
    X(ShengDanWindow, "Main", false, false, false)                  \
    X(YinSiWindow, "Main", false, false, false)                     \
    X(SelfInfoQueryWindow, "Main", false, false, false)             \
    X(OpenUrlWindow, "Main", false, false, false)                   \
    X(JianKangWindow, "Main", false, false, false)

// The UI resource of every window class, one class-wide row named after the class:
// a screen's OnInit builds its page from WinResConfig::EndWindow.package and .comName.
class WinResConfig {
public:
    // The class is only a scope for the constants and Find, so it cannot be instantiated.
    WinResConfig() = delete;

// #cls turns the class name into a string, so X(EndWindow, "Main", false, false, false) becomes a
// constant EndWindow holding {"EndWindow", "Main", "EndWindow"}. The three flags are accepted
// because each list macro must take all five arguments, but they are not stored in the row.
#define GAME_WINDOW_RES_ROW(cls, pkg, topJudge, topJudge2, sceneOpr) \
    static constexpr PackageComNamePair cls{#cls, pkg, #cls};
    // Each class name becomes a member name here, so it must be a valid identifier and appear once
    // in the list; a duplicate does not compile. Static constexpr members are inline, so each row
    // has a single address in the program and Find can hand out pointers that stay valid.
    GAME_WINDOW_CLASSES(GAME_WINDOW_RES_ROW)
#undef GAME_WINDOW_RES_ROW

    // The row of a window class, none for a class without one.
    static const PackageComNamePair* Find(std::string_view className);
};
