#pragma once

#include <string>

#include "channel/sdk/SdkTypes.h"

// Log forms of request parts that may carry the cloud user's token or other secrets.
class SdkRedact {
public:
    // Every header value replaced by "***", as a JSON object.
    static std::string Headers(const SdkHeaderMap& headers);
    // A JSON body with the values of secret-named members replaced (at any depth), or a form body
    // with those fields replaced; other text unchanged.
    static std::string Body(const std::string& body);
    // The url with the values of secret-named query fields replaced.
    static std::string Url(const std::string& url);
    // Names that hold secrets, compared without case: containing "token", "secret", "password",
    // "authorization" or "cookie", or a key part such as "_key" or "apikey" (a plain "key" stays
    // readable, as cloud entries are named by it).
    static bool IsSecretName(const std::string& name);
};
