/*
 * Plain text constants, one for each placement, passed as the scene argument of a video request.
 * The identifiers are only for code, while the text is what leaves the game, so an identifier can
 * be renamed freely but its text cannot. They are character pointers, so compare them by content
 * and not with ==.
 */
#pragma once

// The placement names that screens pass with a rewarded-video request; those beginning "inter" name
// interstitial moments.
struct AdSceneId {
    static constexpr const char* NormalSuccess = "NormalSuccess";
    static constexpr const char* NormalContinue = "NormalContinue";
    static constexpr const char* BonusSuccess = "BonusSuccess";
    static constexpr const char* BonusContinue = "BonusContinue";
    static constexpr const char* CarBigUpgrade = "CarBigUpgrade";
    static constexpr const char* CarModuleUpgrade = "CarModuleUpgrade";
    static constexpr const char* CarPurchase = "CarPurchase";
    static constexpr const char* ShopFree = "ShopFree";
    static constexpr const char* ShopDiscount = "ShopDiscount";
    static constexpr const char* Trial = "Trial";
    static constexpr const char* interNormalSuccess = "interNormalSuccess";
    static constexpr const char* interBonusSuccess = "interBonusSuccess";
    // The text differs from the identifier here: the OneLifePass names all read "Challenge" in
    // their text, so search logs for "interChallengeSuccess".
    static constexpr const char* interOneLifePassSuccess = "interChallengeSuccess";
    static constexpr const char* signIn = "SignIn";
    static constexpr const char* OfflineReward = "OfflineReward";
    // Another pair that differs, sent as "HomeBox".
    static constexpr const char* BaoXiang = "HomeBox";
    static constexpr const char* OneLifePassFuhuo = "ChallengeContinue";
    static constexpr const char* OneLifePassAddTiaoZhanCount = "ChallengeTimes";
    static constexpr const char* DaFuWengFuhuo = "DFWContinue";
    static constexpr const char* DaFuWengShaiZi = "DFWPurchaseDice";
    static constexpr const char* DaFuWengZhiDingShaiZi = "DFWDesignationDice";
    static constexpr const char* BossTryOut = "BossTrial";
    static constexpr const char* BossContinue = "BossContinue";
    static constexpr const char* interBossSuccess = "interBossSuccess";
};
