#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "channel/sdk/KVItems.h"
#include "channel/sdk/SdkTypes.h"
#include "engine/text/JsonText.h"

// The records that cross the channel contract. Strings that a channel may leave out are optional.

// A coarse area of the client address.
struct AreaData {
    std::optional<std::string> country, short_name, province, city, area, isp, net, ip;
    std::int64_t code = 0;
    std::optional<std::string> desc;

    // Reads the members it can; a member of the wrong kind stays absent.
    static AreaData FromJson(const engine::Json& json);
    engine::Json ToJson() const;
};

struct DeviceInfo {
    std::string GAID;
};

struct HttpGetSuccessResult {
    std::string Data;
    SdkHeaderMap Header;
    std::int64_t StatusCode = 0;
};

struct HttpPostSuccessResult {
    std::string Data;
    SdkHeaderMap Header;
    std::int64_t StateCode = 0;
};

struct CloudArchiveGetDateResult {
    std::string Key;
    std::int64_t Version = 0;
    std::string Content;

    CloudArchiveGetDateResult() = default;
    CloudArchiveGetDateResult(std::string key, std::int64_t version, std::string content)
        : Key(std::move(key)), Version(version), Content(std::move(content)) {}
    bool operator==(const CloudArchiveGetDateResult&) const = default;
};

struct ArchiveKeyInfo {
    std::string key;
    std::int64_t version = 0;
    bool operator==(const ArchiveKeyInfo&) const = default;
};

struct CloudArchiveGetKeysResult {
    std::vector<ArchiveKeyInfo> KeyVersion;
};

enum class ProductInfoType : std::int32_t { InApp = 1, Subscribe = 2 };

struct ProductInfo {
    std::string id, name, desc, price, originalPrice;
    std::vector<std::string> offerTags;
    std::string priceCurrencyCode;
    ProductInfoType type = ProductInfoType::InApp;

    ProductInfoType GetProductInfoType() const { return type; }
    // The editor labels of the product kinds.
    static const std::map<ProductInfoType, std::string>& TypeOptions();
};

struct ProductInfoArray {
    std::vector<ProductInfo> Products;
};

using RequestProductInfoResult = SdkActionOf<bool, const std::vector<ProductInfo>&>;

struct RankData {
    std::string rankId, rankCategory, groupId;
    int maxRank = 0;
};
using RankingInfo = RankData;

struct RankResponseInfo {
    std::string userId, score, rankId, extra;
    bool operator==(const RankResponseInfo&) const = default;
};

struct UpScore {
    std::string rankId, rankCategory, groupId;
    int score = 0;
    std::string extra;
};

struct ShareTaskDetailInfo {
    std::string uid, ext;
};

struct GameClubDataByType {
    std::int64_t dataType = 0;
    std::int64_t value = 0;
};

struct MPushContent {
    std::string name, icon;
    std::int64_t content_id = 0;
};

struct MPushReqItemsData {
    std::vector<MPushContent> contents;
};

struct NerraApiResponse {
    HttpPostSuccessResult HttpResponse;

    const std::string& BodyString() const { return HttpResponse.Data; }
    std::int64_t StateCode() const { return HttpResponse.StateCode; }
    bool IsSuccess() const { return HttpResponse.StateCode == 200; }
    // The body read as JSON; none when it is not JSON.
    std::optional<engine::Json> ReadBodyAs() const { return engine::JsonText::Parse(HttpResponse.Data); }
};

struct SubsidyInfoResult {
    struct SubsidyLevelItem {
        int buyQuantity = 0, money = 0, subsidyMoney = 0, subsidyAfterMoney = 0;
    };
    bool hasSubsidy = false;
    std::vector<SubsidyLevelItem> subsidyItems;
};

struct ImRankData {
    int dataType = 0;
    std::string value;
    int priority = 0;
    std::string zoneId, extra;
};

struct ImRankListInfo {
    std::string rankType;
    int dataType = 0;
    std::string relationType, suffix, rankTitle, zoneId;
};

struct ShareAppSuccessResult {
    engine::Json Data = engine::Json::object();

    // The text of Data["videoId"], or the empty string.
    std::string GetVideoId() const;
};

struct VideoRankItem {
    std::string videoId, diggCount, coverUrl, source, userName;
    int rank = 0;
    std::string videoTag;

    // Opens the video through the facade.
    void NavigateToVideoView(SdkAction success, SdkAction fail, SdkAction complete) const;
};

struct VideoRankRsp {
    int code = 0;
    std::string codeMsg;
    std::optional<std::vector<VideoRankItem>> data;

    std::vector<VideoRankItem> GetRankData() const { return data.value_or(std::vector<VideoRankItem>{}); }
};

// A 2D size or point in pixels.
struct SdkVector2 {
    float x = 0, y = 0;
    bool operator==(const SdkVector2&) const = default;
};

// A rectangle in pixels.
struct SdkRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const SdkRect&) const = default;
};

std::string ToText(const SdkVector2& v);
std::string ToText(const SdkRect& r);
