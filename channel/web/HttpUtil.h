#pragma once

#include <optional>
#include <string>

// A blocking POST of JSON text, for tools that cannot wait across frames.
class HttpUtil {
public:
    // The whole answer body, or none (with an "error : " log line) on any failure. A time-out of 0 or
    // less is taken as 100 seconds, so the call always returns.
    static std::optional<std::string> Post(const std::string& url, const std::string& json, int timeOut);
};
