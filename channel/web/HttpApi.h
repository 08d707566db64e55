#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "channel/sdk/SdkTypes.h"
#include "engine/text/JsonText.h"

// Server time and the client address, from the first of the server-info endpoints that answers.
class HttpApi {
public:
    struct ServerInfo {
        std::string clientIp;
        std::int64_t serverTimeMillis = 0;
        std::int64_t serverTimeSeconds = 0;

        static ServerInfo FromJson(const engine::Json& json);
    };
    struct MiniServerInfoResult {
        bool succeed = false;
        std::int32_t code = 0;
        std::string codeMsg;
        std::optional<ServerInfo> data;

        static MiniServerInfoResult FromJson(const engine::Json& json);
    };
    struct AppServerInfoResult {
        std::int32_t code = 0;
        std::string msg;
        std::string detail;
        std::optional<ServerInfo> data;

        static AppServerInfoResult FromJson(const engine::Json& json);
    };

    static constexpr const char* kMiniGamePath = "/api/game_content/server_info";
    static constexpr const char* kAppPath = "/inner/user/server_info";
    static constexpr const char* kOldPath = "/info";
    static constexpr int kTimeOutSeconds = 60;

    // The client address of the last answer that carried one.
    static inline bool hasCacheIp = false;
    static inline std::string ip;

    // The endpoints on the hosts of the build settings (empty while a host is not set).
    static std::string MINI_GAME_SERVER_TIME_URL();
    static std::string APP_SERVER_TIME_URL();
    static std::string OLD_SERVER_TIME_URL();

    static void GetServerInfo(SdkActionOf<const ServerInfo&> success, SdkActionOf<const std::string&> fail);
    static void GetNTP(SdkActionOf<std::int64_t> success, SdkActionOf<const std::string&> fail);
    static void GetIp(SdkActionOf<const std::string&> success, SdkActionOf<const std::string&> fail);

    // Seconds since 1970 of an HTTP date ("Sun, 06 Nov 1994 08:49:37 GMT"); none when unreadable.
    static std::optional<std::int64_t> ParseHttpDate(const std::string& text);
    // "address|seconds" of the old endpoint; none when it lacks the separator or a number.
    static std::optional<ServerInfo> ParseOldAnswer(const std::string& body);

private:
    struct Attempt;
    static void TryNext(std::shared_ptr<Attempt> attempt);
    static void Remember(const ServerInfo& info);
};
