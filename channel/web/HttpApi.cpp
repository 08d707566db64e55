/*
 * Finds the server time and the client address by asking a list of endpoints one after another
 * until one gives a usable answer. GetServerInfo builds the list and a shared Attempt; TryNext
 * takes one URL per call and is entered again from the request callbacks whenever an answer fails
 * or cannot be read. Overseas apps read just the Date header of the configured sites, so they get
 * a time but no address. Other apps parse JSON from two endpoints and a short text from the third.
 * Remember keeps the last address for GetIp, and a process reset clears it.
 */
#include "channel/web/HttpApi.h"

#include <charconv>
#include <cmath>
#include <ctime>
#include <memory>

#include "channel/sdk/AppConfig.h"
#include "channel/sdk/CommonTool.h"
#include "channel/sdk/TolvoSdk.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/text/TextFormat.h"

namespace {

// An unset host gives an empty URL, not a bare path, and TryNext recognises that empty text as an
// endpoint to skip.
std::string Endpoint(const std::string& host, const char* path) {
    return host.empty() ? std::string() : host + path;
}

}  // namespace

// The state of one GetServerInfo call. Each request's callbacks hold it by shared pointer, so it
// lives until the last of them is gone. The three URLs are kept beside the queue because the
// answer's format is chosen by comparing the requested URL with them.
struct HttpApi::Attempt {
    bool overseas = false;
    std::deque<std::string> queue;
    // Each failure overwrites this, so the caller hears the reason of the last endpoint tried.
    std::string lastError;
    std::string miniUrl, appUrl, oldUrl;
    SdkActionOf<const ServerInfo&> success;
    SdkActionOf<const std::string&> fail;
};

// A field without a usable value falls back to empty text or 0, so an empty object still gives a
// ServerInfo and counts as an answer.
HttpApi::ServerInfo HttpApi::ServerInfo::FromJson(const engine::Json& json) {
    ServerInfo s;
    s.clientIp = engine::JsonText::Get<std::string>(json, "clientIp").value_or("");
    s.serverTimeMillis = engine::JsonText::Get<std::int64_t>(json, "serverTimeMillis").value_or(0);
    s.serverTimeSeconds = engine::JsonText::Get<std::int64_t>(json, "serverTimeSeconds").value_or(0);
    return s;
}

HttpApi::MiniServerInfoResult HttpApi::MiniServerInfoResult::FromJson(const engine::Json& json) {
    MiniServerInfoResult r;
    r.succeed = engine::JsonText::Get<bool>(json, "succeed").value_or(false);
    r.code = engine::JsonText::Get<std::int32_t>(json, "code").value_or(0);
    r.codeMsg = engine::JsonText::Get<std::string>(json, "codeMsg").value_or("");
    // A missing or null "data" leaves the optional empty, and TryNext then moves on to the next
    // endpoint. That test looks at data alone, not at succeed or code.
    if (json.is_object() && json.contains("data") && json["data"].is_object())
        r.data = ServerInfo::FromJson(json["data"]);
    return r;
}

HttpApi::AppServerInfoResult HttpApi::AppServerInfoResult::FromJson(const engine::Json& json) {
    AppServerInfoResult r;
    r.code = engine::JsonText::Get<std::int32_t>(json, "code").value_or(0);
    r.msg = engine::JsonText::Get<std::string>(json, "msg").value_or("");
    r.detail = engine::JsonText::Get<std::string>(json, "detail").value_or("");
    if (json.is_object() && json.contains("data") && json["data"].is_object())
        r.data = ServerInfo::FromJson(json["data"]);
    return r;
}

std::string HttpApi::MINI_GAME_SERVER_TIME_URL() {
    return Endpoint(AppConfig::NET().MINI_GAME_SERVICE, kMiniGamePath);
}
std::string HttpApi::APP_SERVER_TIME_URL() {
    return Endpoint(AppConfig::NET().APP_USER_SERVICE, kAppPath);
}
std::string HttpApi::OLD_SERVER_TIME_URL() {
    return Endpoint(AppConfig::NET().PUBLISHER_API, kOldPath);
}

// An answer without an address leaves an earlier cached one in place, so the flag is set here just
// when ip has text.
void HttpApi::Remember(const ServerInfo& info) {
    if (info.clientIp.empty()) return;
    ip = info.clientIp;
    hasCacheIp = true;
}

void HttpApi::GetServerInfo(SdkActionOf<const ServerInfo&> success, SdkActionOf<const std::string&> fail) {
    TolvoSdk::Log("[HttpApi] GetServerInfo..");
    auto attempt = std::make_shared<Attempt>();
    attempt->overseas = CommonTool::IsSeaApp();
    const ChannelNetSettings net = AppConfig::NET();
    if (attempt->overseas) {
        attempt->queue.assign(net.OVERSEAS_TIME_SITES.begin(), net.OVERSEAS_TIME_SITES.end());
    } else {
        attempt->miniUrl = Endpoint(net.MINI_GAME_SERVICE, kMiniGamePath);
        attempt->appUrl = Endpoint(net.APP_USER_SERVICE, kAppPath);
        attempt->oldUrl = Endpoint(net.PUBLISHER_API, kOldPath);
        // The order is the order of preference. An unset host stays in the queue as an empty
        // entry, so this branch always queues three.
        attempt->queue = {attempt->miniUrl, attempt->appUrl, attempt->oldUrl};
    }
    // This can happen just for an empty overseas site list; without the text, fail would receive
    // an empty reason.
    if (attempt->queue.empty()) attempt->lastError = "server info host not configured";
    attempt->success = std::move(success);
    attempt->fail = std::move(fail);
    TryNext(std::move(attempt));
}

// The URL leaves the queue before anything is sent, so each entry is tried at most once and the
// chain of calls ends when the queue is empty.
void HttpApi::TryNext(std::shared_ptr<Attempt> attempt) {
    if (attempt->queue.empty()) {
        SdkInvoke(attempt->fail, attempt->lastError);
        return;
    }
    const std::string url = attempt->queue.front();
    attempt->queue.pop_front();
    // With the app host unset, the queue is mini, empty, old: a failed mini request leads here,
    // and the old endpoint is asked next.
    if (url.empty()) {
        attempt->lastError = "server info host not configured";
        TryNext(std::move(attempt));
        return;
    }
    TolvoSdk* sdk = TolvoSdk::Instance();
    // The remaining entries would need the same facade, so the attempt fails at once instead of
    // walking the queue.
    if (!sdk) {
        SdkInvoke(attempt->fail, std::string("no channel facade"));
        return;
    }
    sdk->HttpGet(
        url,
        [attempt, url](const HttpGetSuccessResult& result) {
            TolvoSdk::Log(engine::TextFormat::Format("TryGetServerInfo code={0}, data={1}", result.StatusCode,
                                                     result.Data));
            // The captures by reference hold because this lambda is called within the callback and
            // is not stored.
            auto next = [&](std::string error) {
                attempt->lastError = std::move(error);
                TryNext(attempt);
            };
            // The answer's body is ignored here. The Date header has whole seconds, so the
            // milliseconds are those seconds times 1000, and clientIp stays empty.
            if (attempt->overseas) {
                const auto date = result.Header.find("Date");
                if (date == result.Header.end()) return next("header no  key:Date");
                const auto seconds = ParseHttpDate(date->second);
                if (!seconds) return next("header Date unreadable: " + date->second);
                ServerInfo info;
                info.serverTimeSeconds = *seconds;
                info.serverTimeMillis = *seconds * 1000;
                SdkInvoke(attempt->success, info);
                return;
            }
            // An endpoint that is not set holds empty text and cannot match, since an empty url is
            // never sent.
            if (!result.Data.empty() && (url == attempt->miniUrl || url == attempt->appUrl)) {
                const bool mini = url == attempt->miniUrl;
                auto json = engine::JsonText::Parse(result.Data);
                if (!json) {
                    engine::Log::Warning("[HttpApi] 服务器信息不是 JSON：" + url);
                    return next(url + " 域名出错了");
                }
                const std::optional<ServerInfo> data = mini ? MiniServerInfoResult::FromJson(*json).data
                                                            : AppServerInfoResult::FromJson(*json).data;
                if (!data)
                    return next(mini ? "MiniServerInfoResult.data为空" : "AppServerInfoResult.data为空");
                Remember(*data);
                SdkInvoke(attempt->success, *data);
                return;
            }
            if (!result.Data.empty() && url == attempt->oldUrl) {
                const auto info = ParseOldAnswer(result.Data);
                if (!info) {
                    engine::Log::Warning("[HttpApi] 服务器信息格式不对：" + url);
                    return next(url + " 域名出错了");
                }
                Remember(*info);
                SdkInvoke(attempt->success, *info);
                return;
            }
            // An empty body from any of the three endpoints ends up here and counts as a failure.
            next(url + " 域名出错了");
        },
        [attempt](const std::string& error) {
            attempt->lastError = error;
            TryNext(attempt);
        },
        {}, kTimeOutSeconds);
}

// "a|1700000000.25" gives the address "a", 1700000000 seconds and 1700000000250 milliseconds.
// Trailing white space, such as a final line break, is cut first because the number must fill the
// rest of the text.
std::optional<HttpApi::ServerInfo> HttpApi::ParseOldAnswer(const std::string& body) {
    const std::size_t bar = body.find('|');
    if (bar == std::string::npos) return std::nullopt;
    std::string number = body.substr(bar + 1);
    while (!number.empty() && std::isspace(static_cast<unsigned char>(number.back()))) number.pop_back();
    double seconds = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), seconds);
    // from_chars also accepts "inf" and "nan", hence the finite check. The limit of 1e15 keeps the
    // product with 1000 at 1e18 or less, which fits a 64-bit integer.
    if (ec != std::errc() || end != number.data() + number.size() || !std::isfinite(seconds) || seconds < 0 ||
        seconds > 1e15)
        return std::nullopt;
    ServerInfo info;
    info.clientIp = body.substr(0, bar);
    info.serverTimeSeconds = static_cast<std::int64_t>(seconds);
    info.serverTimeMillis = static_cast<std::int64_t>(seconds * 1000);
    return info;
}

std::optional<std::int64_t> HttpApi::ParseHttpDate(const std::string& text) {
    // The preferred form of HTTP dates; the obsolete forms are not sent by current servers.
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Three characters and the closing zero; the widths in the format below must stay one less
    // than these sizes.
    char weekday[4] = {}, month[4] = {}, zone[4] = {};
    int day = 0, year = 0, hour = 0, minute = 0, second = 0;
    // All eight fields must be read. The weekday is stepped over and not checked against the date.
    if (std::sscanf(text.c_str(), "%3s, %d %3s %d %d:%d:%d %3s", weekday, &day, month, &year, &hour, &minute,
                    &second, zone) != 8)
        return std::nullopt;
    if (std::string(zone) != "GMT" && std::string(zone) != "UTC") return std::nullopt;
    int monthIndex = -1;
    for (int i = 0; i < 12; ++i)
        if (std::string(month) == kMonths[i]) monthIndex = i;
    // Second 60 admits a leap second. The day is checked against 31 for every month, and timegm
    // carries an excess day into the next month.
    if (monthIndex < 0 || day < 1 || day > 31 || year < 1970 || hour > 23 || minute > 59 || second > 60 ||
        hour < 0 || minute < 0 || second < 0)
        return std::nullopt;
    // For "Sun, 06 Nov 1994 08:49:37 GMT" the year becomes 94 and the month 10, and the result is
    // 784111777. timegm reads the fields as UTC, where mktime would apply the local time zone.
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = monthIndex;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    return static_cast<std::int64_t>(timegm(&tm));
}

void HttpApi::GetNTP(SdkActionOf<std::int64_t> success, SdkActionOf<const std::string&> fail) {
    GetServerInfo([success = std::move(success)](
                      const ServerInfo& info) { SdkInvoke(success, info.serverTimeSeconds); },
                  std::move(fail));
}

// With a cached address, or in an overseas app, success runs before this call returns. The
// overseas case gives empty text, because that route never learns an address.
void HttpApi::GetIp(SdkActionOf<const std::string&> success, SdkActionOf<const std::string&> fail) {
    if (hasCacheIp) {
        SdkInvoke(success, ip);
        return;
    }
    if (CommonTool::IsSeaApp()) {
        SdkInvoke(success, std::string());
        return;
    }
    // An answer without an address still reaches success, with empty text; nothing is cached then,
    // so the next call asks again.
    GetServerInfo(
        [success = std::move(success)](const ServerInfo& info) { SdkInvoke(success, info.clientIp); },
        std::move(fail));
}

namespace {
// The cache is static and would otherwise outlive a reset, so the flag and the address are cleared
// together.
[[maybe_unused]] const bool resetRegistered = engine::ProcessState::OnReset([] {
    HttpApi::hasCacheIp = false;
    HttpApi::ip.clear();
});
}  // namespace
