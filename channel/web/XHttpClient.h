#pragma once

#include <string>

#include "channel/sdk/SdkRecords.h"
#include "channel/web/ChannelHttp.h"
#include "engine/core/Behaviour.h"
#include "engine/routine/Routine.h"

// The channel layer's HTTP client component: each GET or POST runs as a routine on it, answering
// through its success or failure callback on the main thread.
class XHttpClient final : public engine::Behaviour {
public:
    static constexpr const char* kObjectName = "XHttpClient";

    // A new client on its own object, kept across scene loads; none while no engine runs.
    static XHttpClient* CreateInstance();

    // A time-out below 1 second means none. An answer with status 400 or above is a failure.
    void Get(const std::string& url, SdkActionOf<const HttpGetSuccessResult&> success,
             SdkActionOf<const std::string&> fail, const SdkHeaderMap& header, int timeOut);
    // Sends the text's UTF-8 bytes as they are; a JSON text goes as "application/json" unless the
    // headers name a content type.
    void Post(const std::string& url, const std::string& body,
              SdkActionOf<const HttpPostSuccessResult&> success, SdkActionOf<const std::string&> fail,
              const SdkHeaderMap& header, int timeOut);

    // The request the client sends for these arguments.
    static engine::HttpRequest MakeRequest(engine::HttpMethod method, const std::string& url,
                                           const std::string& body, const SdkHeaderMap& header, int timeOut);
    // Response headers by name (the first of repeated names).
    static SdkHeaderMap HeaderMap(const engine::HttpHeaders& headers);

private:
    static engine::Routine GetRoutine(engine::HttpRequest request,
                                      SdkActionOf<const HttpGetSuccessResult&> success,
                                      SdkActionOf<const std::string&> fail);
    static engine::Routine PostRoutine(engine::HttpRequest request,
                                       SdkActionOf<const HttpPostSuccessResult&> success,
                                       SdkActionOf<const std::string&> fail);
};
