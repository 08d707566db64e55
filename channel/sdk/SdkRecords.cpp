#include "channel/sdk/SdkRecords.h"

#include <fmt/format.h>

#include "channel/sdk/TolvoSdk.h"

namespace {

void ReadText(const engine::Json& json, const char* key, std::optional<std::string>& out) {
    if (auto v = engine::JsonText::Get<std::string>(json, key)) out = std::move(*v);
}

void WriteText(engine::Json& json, const char* key, const std::optional<std::string>& value) {
    if (value) json[key] = *value;
}

}  // namespace

AreaData AreaData::FromJson(const engine::Json& json) {
    AreaData a;
    ReadText(json, "country", a.country);
    ReadText(json, "short_name", a.short_name);
    ReadText(json, "province", a.province);
    ReadText(json, "city", a.city);
    ReadText(json, "area", a.area);
    ReadText(json, "isp", a.isp);
    ReadText(json, "net", a.net);
    ReadText(json, "ip", a.ip);
    a.code = engine::JsonText::Get<std::int64_t>(json, "code").value_or(0);
    ReadText(json, "desc", a.desc);
    return a;
}

engine::Json AreaData::ToJson() const {
    engine::Json j = engine::Json::object();
    WriteText(j, "country", country);
    WriteText(j, "short_name", short_name);
    WriteText(j, "province", province);
    WriteText(j, "city", city);
    WriteText(j, "area", area);
    WriteText(j, "isp", isp);
    WriteText(j, "net", net);
    WriteText(j, "ip", ip);
    j["code"] = code;
    WriteText(j, "desc", desc);
    return j;
}

const std::map<ProductInfoType, std::string>& ProductInfo::TypeOptions() {
    static const std::map<ProductInfoType, std::string> options{{ProductInfoType::InApp, "消耗类商品"},
                                                                {ProductInfoType::Subscribe, "订阅类商品"}};
    return options;
}

std::string ShareAppSuccessResult::GetVideoId() const {
    if (!Data.is_object()) return {};
    const auto it = Data.find("videoId");
    if (it == Data.end() || it->is_null()) return {};
    return it->is_string() ? it->get<std::string>() : engine::JsonText::Write(*it);
}

void VideoRankItem::NavigateToVideoView(SdkAction success, SdkAction fail, SdkAction complete) const {
    if (TolvoSdk* sdk = TolvoSdk::Instance())
        sdk->NavigateToVideoView(videoId, std::move(success), std::move(fail), std::move(complete));
}

std::string ToText(const SdkVector2& v) {
    return fmt::format("({:.2f}, {:.2f})", v.x, v.y);
}

std::string ToText(const SdkRect& r) {
    return fmt::format("(x:{:.2f}, y:{:.2f}, width:{:.2f}, height:{:.2f})", r.x, r.y, r.width, r.height);
}
