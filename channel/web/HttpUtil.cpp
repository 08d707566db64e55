/*
 * Posts JSON and blocks the calling thread until the answer is in, pumping a client of its own
 * instead of relying on the frame loop.
 */
#include "channel/web/HttpUtil.h"

#include <optional>

#include "channel/sdk/AppConfig.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"

std::optional<std::string> HttpUtil::Post(const std::string& url, const std::string& json, int timeOut) {
    engine::HttpClientSettings settings;
    settings.extraCaFile = AppConfig::NET().EXTRA_CA_FILE;
    engine::HttpClient client(settings);
    engine::HttpRequest request = engine::HttpRequest::Post(url, json, "application/json; charset=utf-8");
    request.timeout = std::chrono::seconds(timeOut > 0 ? timeOut : 100);
    std::optional<engine::HttpResponse> answer;
    // The callback fills a local by reference, which holds because the loop below ends just when
    // it has run.
    client.Send(std::move(request), [&](engine::HttpResponse r) { answer = std::move(r); });
    while (!answer) {
        client.WaitForActivity(std::chrono::milliseconds(50));
        client.Pump();
    }
    if (!answer->Ok()) {
        engine::Log::Error("error : " + answer->ErrorText());
        return std::nullopt;
    }
    return answer->body;
}
