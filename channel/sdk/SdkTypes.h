#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

// Callbacks of the channel layer; an empty one is skipped wherever it would run.
using SdkAction = std::function<void()>;
template <class... T>
using SdkActionOf = std::function<void(T...)>;

// Header names compare without case, as HTTP has them.
struct SdkHeaderNameLess {
    bool operator()(const std::string& a, const std::string& b) const;
};

// Request and response headers by name.
using SdkHeaderMap = std::map<std::string, std::string, SdkHeaderNameLess>;

// Runs an action when it is set.
template <class F, class... A>
void SdkInvoke(const F& action, A&&... args) {
    if (action) action(std::forward<A>(args)...);
}

// The distribution channel a build is made for.
enum class AppChannel : std::int32_t {
    Oskel = 1,
    Google = 2,
    IOSInland = 3,
    IOSOverseas = 4,
    ByteDanceMiniGame = 5,
    Test = 6,
    WeChat = 7,
    ByteDanceMiniGameIOS = 8,
    OppoMini = 9,
    VivoMini = 10,
    DovGoogle = 11,
    WeChat_Lyr = 12,
    Vivo_Lyr = 13,
    Oppo_Lyr = 14,
    WeChat_VEXA = 15,
    Vivo_VEXA = 16,
    Oppo_VEXA = 17,
    Douyin_VEXA_Android = 18,
    Douyin_VEXA_IOS = 19,
    IOS_Quam_China = 20,
    IOS_Quam_Sea = 21,
    Android_Light = 22,
    Kuaishou_VEXA_Android = 23,
    Huawei_VEXA = 24,
};

enum class BuildType : std::int32_t { Base = 0, Alpha = 1, Beta = 2, RC = 3, Release = 4 };

enum class BannerType : std::int32_t { Bottom = 0, Top = 1 };

enum class EventLevel : std::int32_t {
    Level_0 = 0,
    Level_1,
    Level_2,
    Level_3,
    Level_4,
    Level_5,
    Level_6,
    Level_7,
    Level_8,
    Level_9,
    Level_10,
};

enum class SpecialEventName : std::int32_t { ShareAction = 1, TutorialFinish = 2 };

enum class PatchAdType : std::int32_t { Center = 0, Bottom = 1, Custom = 2 };

enum class DeviceType : std::int32_t { UnKnown = 0, Window = 1, Android = 2, Ios = 3, Mac = 4, Devtools = 5 };

enum class NetworkType : std::int32_t { WIFI = 0, _5G = 1, _4G = 2, _3G = 3, _2G = 4, NO = 5, UnKnown = 6 };

enum class RankType : std::int32_t { Month = 0, Week = 1 };

// Anchors of a custom ad slot; y grows downwards.
enum class PivotType : std::int32_t {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    BottomLeft = 6,
    BottomCenter = 7,
    BottomRight = 8,
};

// The sub-channel codes a channel reports.
enum class ChannelName : std::int32_t {
    Unknown = -1,
    Quillon = 1000,
    UC = 1001,
    _360 = 1003,
    Baidu = 1004,
    XiaoMi = 1005,
    _4399 = 1006,
    Oppo = 1007,
    Vivo = 1008,
    Huawei = 1012,
    Meizu = 1019,
    YingYongBao = 1041,
    XiaoQi = 1055,
    Nubia = 1131,
    UCSingle = 1137,
    KuaiShou = 1158,
    HuaWei_Sea = 1182,
    YiJiaEPSDK = 1199,
    _233LeYuan = 1208,
    GuangGaoQuDao = 1238,
    TapTap = 1239,
    BanHaoZhuanYong = 2000,
    DouYinFaXingRen_AD = 2003,
    HaoYouKuaiBao_AD = 2004,
    KuaiShou_AD = 2005,
    JvLiang_AD = 2006,
    Sigmob_AD = 2007,
    Mintegral_AD = 2008,
    MoMoYu_AD = 2009,
    KuKuPao_AD = 2010,
    _233_AD = 2011,
    KuaiShou_EPSDK = 2012,
    JinRiTouTiao_EPSDK = 2013,
    Sigmob_EPSDK = 2014,
    Mintegral_EPSDK = 2015,
    Tencent_EPSDK = 2016,
    _7723_EPSDK = 2017,
    _7723_AD = 2018,
    _4399_AD = 2019,
    TapTap_EPSDK = 2020,
    MoMoYu_EPSDK = 2021,
    HaoYouKuaiBao_EPSDK = 2022,
    YingYongHui_EPSDK = 2023,
    KuKuPao_EPSDK = 2024,
    DouYinFaXingRen_EPSDK = 2025,
    _233_EPSDK = 2026,
    HuaWeiYingYong = 2027,
    TapTap_AD = 2028,
    DouYinZhiBo_Unite = 2029,
    BaiZeHuDong = 2030,
    MiGu_EPSDK = 2034,
    Ohayoo_AD = 2035,
    Honor_Sea = 2037,
    BiliBili = 2038,
    MoMoYu_Unite = 2039,
    WuFanYouXiTing = 2046,
};

// Enumeration names as the logs and the version code write them; a value without a member gives
// its decimal text.
std::string EnumName(AppChannel value);
std::string EnumName(BuildType value);
std::string EnumName(BannerType value);
std::string EnumName(EventLevel value);
std::string EnumName(SpecialEventName value);
std::string EnumName(PatchAdType value);
std::string EnumName(DeviceType value);
std::string EnumName(NetworkType value);
std::string EnumName(ChannelName value);
// The members by name, for reading settings; false for an unknown name.
bool ParseEnum(const std::string& name, AppChannel& out);
bool ParseEnum(const std::string& name, BuildType& out);
