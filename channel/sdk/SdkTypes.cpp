/*
 * Turns enumeration values into text and, for two of the enumerations, text back into values, and
 * orders HTTP header names without regard to case. Each enumeration has one table of value and
 * name pairs, which the public overloads hand to the two templates, so a table serves both
 * directions where both exist. Nothing here keeps state that changes. A new member needs a row in
 * its table: without one it is written as a number and cannot be read back by name.
 */
#include "channel/sdk/SdkTypes.h"

#include <algorithm>
#include <cctype>

#include <string_view>
#include <utility>

namespace {

// One row of a name table. `name` is a plain pointer, so it must point to text that lives as long
// as the program, as string literals do.
template <class E>
struct EnumEntry {
    E value;
    const char* name;
};

// Searches from the top and gives the name of the first row with this value. A value without a
// row, such as ChannelName 1002, comes out as its number, here "1002", so a code unknown to the
// table still leaves a readable trace. The compiler works out N from the table, so no length has
// to be kept in step.
template <class E, std::size_t N>
std::string NameOf(E value, const EnumEntry<E> (&table)[N]) {
    for (const auto& e : table)
        if (e.value == value) return e.name;
    return std::to_string(static_cast<std::int32_t>(value));
}

// Compares the whole name exactly, case included: "WeChat" is found, "wechat" is not. `out` is
// written only on a match, so a caller can put a default in it first and keep that default when
// the result is false.
template <class E, std::size_t N>
bool Parse(std::string_view name, E& out, const EnumEntry<E> (&table)[N]) {
    for (const auto& e : table)
        if (name == e.name) {
            out = e.value;
            return true;
        }
    return false;
}

// The texts are read back from settings as well as written, so changing one makes settings that
// hold the old text fail to parse. The order of the rows does not matter, as each row carries its
// own value.
constexpr EnumEntry<AppChannel> kAppChannel[] = {
    {AppChannel::Oskel, "Oskel"},
    {AppChannel::Google, "Google"},
    {AppChannel::IOSInland, "IOSInland"},
    {AppChannel::IOSOverseas, "IOSOverseas"},
    {AppChannel::ByteDanceMiniGame, "ByteDanceMiniGame"},
    {AppChannel::Test, "Test"},
    {AppChannel::WeChat, "WeChat"},
    {AppChannel::ByteDanceMiniGameIOS, "ByteDanceMiniGameIOS"},
    {AppChannel::OppoMini, "OppoMini"},
    {AppChannel::VivoMini, "VivoMini"},
    {AppChannel::DovGoogle, "DovGoogle"},
    {AppChannel::WeChat_Lyr, "WeChat_Lyr"},
    {AppChannel::Vivo_Lyr, "Vivo_Lyr"},
    {AppChannel::Oppo_Lyr, "Oppo_Lyr"},
    {AppChannel::WeChat_VEXA, "WeChat_VEXA"},
    {AppChannel::Vivo_VEXA, "Vivo_VEXA"},
    {AppChannel::Oppo_VEXA, "Oppo_VEXA"},
    {AppChannel::Douyin_VEXA_Android, "Douyin_VEXA_Android"},
    {AppChannel::Douyin_VEXA_IOS, "Douyin_VEXA_IOS"},
    {AppChannel::IOS_Quam_China, "IOS_Quam_China"},
    {AppChannel::IOS_Quam_Sea, "IOS_Quam_Sea"},
    {AppChannel::Android_Light, "Android_Light"},
    {AppChannel::Kuaishou_VEXA_Android, "Kuaishou_VEXA_Android"},
    {AppChannel::Huawei_VEXA, "Huawei_VEXA"},
};

// Read in both directions, like the channel table. GetVersionCode lower-cases these names for the
// version text, while parsing still needs the spelling given here.
constexpr EnumEntry<BuildType> kBuildType[] = {
    {BuildType::Base, "Base"}, {BuildType::Alpha, "Alpha"},     {BuildType::Beta, "Beta"},
    {BuildType::RC, "RC"},     {BuildType::Release, "Release"},
};

constexpr EnumEntry<BannerType> kBannerType[] = {
    {BannerType::Bottom, "Bottom"},
    {BannerType::Top, "Top"},
};

constexpr EnumEntry<EventLevel> kEventLevel[] = {
    {EventLevel::Level_0, "Level_0"}, {EventLevel::Level_1, "Level_1"},   {EventLevel::Level_2, "Level_2"},
    {EventLevel::Level_3, "Level_3"}, {EventLevel::Level_4, "Level_4"},   {EventLevel::Level_5, "Level_5"},
    {EventLevel::Level_6, "Level_6"}, {EventLevel::Level_7, "Level_7"},   {EventLevel::Level_8, "Level_8"},
    {EventLevel::Level_9, "Level_9"}, {EventLevel::Level_10, "Level_10"},
};

constexpr EnumEntry<SpecialEventName> kSpecialEventName[] = {
    {SpecialEventName::ShareAction, "ShareAction"},
    {SpecialEventName::TutorialFinish, "TutorialFinish"},
};

constexpr EnumEntry<PatchAdType> kPatchAdType[] = {
    {PatchAdType::Center, "Center"},
    {PatchAdType::Bottom, "Bottom"},
    {PatchAdType::Custom, "Custom"},
};

// "UnKnown" has a capital K here and in the network table but not in the ChannelName table, which
// matters to anything that compares the written text.
constexpr EnumEntry<DeviceType> kDeviceType[] = {
    {DeviceType::UnKnown, "UnKnown"}, {DeviceType::Window, "Window"}, {DeviceType::Android, "Android"},
    {DeviceType::Ios, "Ios"},         {DeviceType::Mac, "Mac"},       {DeviceType::Devtools, "Devtools"},
};

// An identifier cannot start with a digit, hence the underscore, and the text keeps it: the value
// 1 is written as "_5G", not "5G".
constexpr EnumEntry<NetworkType> kNetworkType[] = {
    {NetworkType::WIFI, "WIFI"},       {NetworkType::_5G, "_5G"}, {NetworkType::_4G, "_4G"},
    {NetworkType::_3G, "_3G"},         {NetworkType::_2G, "_2G"}, {NetworkType::NO, "NO"},
    {NetworkType::UnKnown, "UnKnown"},
};

// The codes have gaps, so a number within their range need not have a row. 1002 lies between UC
// (1001) and _360 (1003) and is written as "1002".
constexpr EnumEntry<ChannelName> kChannelName[] = {
    {ChannelName::Unknown, "Unknown"},
    {ChannelName::Quillon, "Quillon"},
    {ChannelName::UC, "UC"},
    {ChannelName::_360, "_360"},
    {ChannelName::Baidu, "Baidu"},
    {ChannelName::XiaoMi, "XiaoMi"},
    {ChannelName::_4399, "_4399"},
    {ChannelName::Oppo, "Oppo"},
    {ChannelName::Vivo, "Vivo"},
    {ChannelName::Huawei, "Huawei"},
    {ChannelName::Meizu, "Meizu"},
    {ChannelName::YingYongBao, "YingYongBao"},
    {ChannelName::XiaoQi, "XiaoQi"},
    {ChannelName::Nubia, "Nubia"},
    {ChannelName::UCSingle, "UCSingle"},
    {ChannelName::KuaiShou, "KuaiShou"},
    {ChannelName::HuaWei_Sea, "HuaWei_Sea"},
    {ChannelName::YiJiaEPSDK, "YiJiaEPSDK"},
    {ChannelName::_233LeYuan, "_233LeYuan"},
    {ChannelName::GuangGaoQuDao, "GuangGaoQuDao"},
    {ChannelName::TapTap, "TapTap"},
    {ChannelName::BanHaoZhuanYong, "BanHaoZhuanYong"},
    {ChannelName::DouYinFaXingRen_AD, "DouYinFaXingRen_AD"},
    {ChannelName::HaoYouKuaiBao_AD, "HaoYouKuaiBao_AD"},
    {ChannelName::KuaiShou_AD, "KuaiShou_AD"},
    {ChannelName::JvLiang_AD, "JvLiang_AD"},
    {ChannelName::Sigmob_AD, "Sigmob_AD"},
    {ChannelName::Mintegral_AD, "Mintegral_AD"},
    {ChannelName::MoMoYu_AD, "MoMoYu_AD"},
    {ChannelName::KuKuPao_AD, "KuKuPao_AD"},
    {ChannelName::_233_AD, "_233_AD"},
    {ChannelName::KuaiShou_EPSDK, "KuaiShou_EPSDK"},
    {ChannelName::JinRiTouTiao_EPSDK, "JinRiTouTiao_EPSDK"},
    {ChannelName::Sigmob_EPSDK, "Sigmob_EPSDK"},
    {ChannelName::Mintegral_EPSDK, "Mintegral_EPSDK"},
    {ChannelName::Tencent_EPSDK, "Tencent_EPSDK"},
    {ChannelName::_7723_EPSDK, "_7723_EPSDK"},
    {ChannelName::_7723_AD, "_7723_AD"},
    {ChannelName::_4399_AD, "_4399_AD"},
    {ChannelName::TapTap_EPSDK, "TapTap_EPSDK"},
    {ChannelName::MoMoYu_EPSDK, "MoMoYu_EPSDK"},
    {ChannelName::HaoYouKuaiBao_EPSDK, "HaoYouKuaiBao_EPSDK"},
    {ChannelName::YingYongHui_EPSDK, "YingYongHui_EPSDK"},
    {ChannelName::KuKuPao_EPSDK, "KuKuPao_EPSDK"},
    {ChannelName::DouYinFaXingRen_EPSDK, "DouYinFaXingRen_EPSDK"},
    {ChannelName::_233_EPSDK, "_233_EPSDK"},
    {ChannelName::HuaWeiYingYong, "HuaWeiYingYong"},
    {ChannelName::TapTap_AD, "TapTap_AD"},
    {ChannelName::DouYinZhiBo_Unite, "DouYinZhiBo_Unite"},
    {ChannelName::BaiZeHuDong, "BaiZeHuDong"},
    {ChannelName::MiGu_EPSDK, "MiGu_EPSDK"},
    {ChannelName::Ohayoo_AD, "Ohayoo_AD"},
    {ChannelName::Honor_Sea, "Honor_Sea"},
    {ChannelName::BiliBili, "BiliBili"},
    {ChannelName::MoMoYu_Unite, "MoMoYu_Unite"},
    {ChannelName::WuFanYouXiTing, "WuFanYouXiTing"},
};

}  // namespace

// Each overload only picks the table for its type. RankType and PivotType have no overload, and a
// scoped enumeration does not convert by itself, so passing one does not compile.
std::string EnumName(AppChannel value) {
    return NameOf(value, kAppChannel);
}
std::string EnumName(BuildType value) {
    return NameOf(value, kBuildType);
}
std::string EnumName(BannerType value) {
    return NameOf(value, kBannerType);
}
std::string EnumName(EventLevel value) {
    return NameOf(value, kEventLevel);
}
std::string EnumName(SpecialEventName value) {
    return NameOf(value, kSpecialEventName);
}
std::string EnumName(PatchAdType value) {
    return NameOf(value, kPatchAdType);
}
std::string EnumName(DeviceType value) {
    return NameOf(value, kDeviceType);
}
std::string EnumName(NetworkType value) {
    return NameOf(value, kNetworkType);
}
std::string EnumName(ChannelName value) {
    return NameOf(value, kChannelName);
}

bool ParseEnum(const std::string& name, AppChannel& out) {
    return Parse(name, out, kAppChannel);
}
bool ParseEnum(const std::string& name, BuildType& out) {
    return Parse(name, out, kBuildType);
}

// Compares character by character in lower case; if one name is the start of the other, the
// shorter comes first. "Content-Type" and "content-type" are each not less than the other, so the
// map treats them as one key and keeps the spelling that was inserted first. The casts are needed
// because tolower is undefined for the negative values a plain char can have.
bool SdkHeaderNameLess::operator()(const std::string& a, const std::string& b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}
