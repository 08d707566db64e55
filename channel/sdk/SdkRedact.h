#pragma once

#include <string>

#include "channel/sdk/SdkTypes.h"

// Log forms of request parts that may carry the cloud user's token or other secrets.
class SdkRedact {
public:
    // Every header value replaced by "***", as a JSON object.
    static std::string Headers(const SdkHeaderMap& headers);
    // A JSON body with the values of secret-named members replaced (at any depth), or a form body
    // (fields parted by '&' or line breaks) with those fields replaced; other text unchanged.
    static std::string Body(const std::string& body);
    // The url with any user name and password and the values of secret-named query fields replaced.
    static std::string Url(const std::string& url);
    // Names that hold secrets, compared without case: containing "auth", "pwd", "passw", "session",
    // "sign", "secret", "key", "token" or "cookie". A debug line that hides a harmless field is cheap;
    // one that shows a secret is not.
    static bool IsSecretName(const std::string& name);
};
