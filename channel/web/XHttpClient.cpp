/*
 * Sends GET and POST requests as routines and reports through SDK callbacks. Get and Post turn
 * their arguments into a finished request first, then start a routine for it. Both kinds end in
 * RunRequest, which sends through ChannelHttp, waits for the answer and calls success or fail.
 */
#include "channel/web/XHttpClient.h"

#include "channel/sdk/PersistentComponent.h"
#include "engine/routine/RoutineSystem.h"
#include "engine/text/JsonText.h"

XHttpClient* XHttpClient::CreateInstance() {
    return CreatePersistentComponent<XHttpClient>(kObjectName);
}

engine::HttpRequest XHttpClient::MakeRequest(engine::HttpMethod method, const std::string& url,
                                             const std::string& body, const SdkHeaderMap& header,
                                             int timeOut) {
    engine::HttpRequest request = method == engine::HttpMethod::Post ? engine::HttpRequest::Post(url, body)
                                                                     : engine::HttpRequest::Get(url);
    for (const auto& [name, value] : header) request.headers.emplace_back(name, value);
    // A Content-Type from the caller wins. Otherwise the body decides: {"a":1} parses and goes as
    // JSON, while plain words go as UTF-8 text.
    if (method == engine::HttpMethod::Post && !header.contains("Content-Type"))
        request.contentType =
            engine::JsonText::Parse(body) ? "application/json" : "text/plain; charset=utf-8";
    // A timeout below 1 leaves the request's own default in place.
    if (timeOut >= 1) request.timeout = std::chrono::seconds(timeOut);
    return request;
}

SdkHeaderMap XHttpClient::HeaderMap(const engine::HttpHeaders& headers) {
    SdkHeaderMap map;
    for (const auto& [name, value] : headers) map.emplace(name, value);
    return map;
}

void XHttpClient::Get(const std::string& url, SdkActionOf<const HttpGetSuccessResult&> success,
                      SdkActionOf<const std::string&> fail, const SdkHeaderMap& header, int timeOut) {
    // The request is built before the routine starts, so the url and header references are needed
    // just during this call.
    engine::RoutineSystem::Get().Start(
        this, GetRoutine(MakeRequest(engine::HttpMethod::Get, url, {}, header, timeOut), std::move(success),
                         std::move(fail)));
}

void XHttpClient::Post(const std::string& url, const std::string& body,
                       SdkActionOf<const HttpPostSuccessResult&> success,
                       SdkActionOf<const std::string&> fail, const SdkHeaderMap& header, int timeOut) {
    engine::RoutineSystem::Get().Start(
        this, PostRoutine(MakeRequest(engine::HttpMethod::Post, url, body, header, timeOut),
                          std::move(success), std::move(fail)));
}

namespace {

// One request to its answer; Result is the GET or the POST success record, whose status field differs.
template <class Result>
engine::Routine RunRequest(engine::HttpRequest request, SdkActionOf<const Result&> success,
                           SdkActionOf<const std::string&> fail, std::int64_t Result::*status) {
    // Held in the routine's frame, so a routine destroyed while waiting aborts its request and
    // neither callback runs.
    ChannelHttp::PendingRequest pending = ChannelHttp::Start(std::move(request));
    co_await engine::Wait::Until([&pending] { return pending.Done(); });
    const engine::HttpResponse& response = pending.Response();
    if (!response.Ok()) {
        SdkInvoke(fail, response.ErrorText());
        co_return;
    }
    // The record is a local copy of the answer, so a callback that needs the data later must copy
    // it.
    Result result;
    result.Data = response.body;
    result.Header = XHttpClient::HeaderMap(response.headers);
    // The member pointer picks the field, StatusCode for GET and StateCode for POST, which lets
    // one template serve both records.
    result.*status = response.status;
    SdkInvoke(success, result);
}

}  // namespace

// Not a coroutine itself: it passes on the routine made by RunRequest, so no second frame wraps
// the request.
engine::Routine XHttpClient::GetRoutine(engine::HttpRequest request,
                                        SdkActionOf<const HttpGetSuccessResult&> success,
                                        SdkActionOf<const std::string&> fail) {
    return RunRequest<HttpGetSuccessResult>(std::move(request), std::move(success), std::move(fail),
                                            &HttpGetSuccessResult::StatusCode);
}

engine::Routine XHttpClient::PostRoutine(engine::HttpRequest request,
                                         SdkActionOf<const HttpPostSuccessResult&> success,
                                         SdkActionOf<const std::string&> fail) {
    return RunRequest<HttpPostSuccessResult>(std::move(request), std::move(success), std::move(fail),
                                             &HttpPostSuccessResult::StateCode);
}
