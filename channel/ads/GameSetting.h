/*
 * Answers which channel and which analytics a build uses by comparing two independent, publicly
 * writable selectors at each call, so a change to either shows in the next answer.
 */
#pragma once

#include "foundation/events/LazySingletonBehaviour.h"

// Scene-set switches of the build kind; nothing in this game reads them.
class GameSetting final : public LazySingletonBehaviour<GameSetting> {
public:
    // The numbers are written out, so a name put in between leaves the values of the others
    // unchanged.
    enum class ChannelType { Android = 0, Ios = 1, WeiXin = 2, TiKTok = 3, NoAd = 4 };
    enum class AnalyticsType { NoAnalytics = 0, GravityEngine = 1 };

    ChannelType appChannelType = ChannelType::Android;
    AnalyticsType analyticsType = AnalyticsType::NoAnalytics;

    bool IsIos() const { return appChannelType == ChannelType::Ios; }
    bool IsAndroid() const { return appChannelType == ChannelType::Android; }
    bool IsWeiXin() const { return appChannelType == ChannelType::WeiXin; }
    bool IsTiKTok() const { return appChannelType == ChannelType::TiKTok; }
    bool IsNoAd() const { return appChannelType == ChannelType::NoAd; }
    bool isGravityEngine() const { return analyticsType == AnalyticsType::GravityEngine; }
};
