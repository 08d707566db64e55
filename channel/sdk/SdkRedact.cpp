#include "channel/sdk/SdkRedact.h"

#include <algorithm>
#include <cctype>

#include "engine/text/JsonText.h"

namespace {

constexpr const char* kHidden = "***";

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

void RedactJson(engine::Json& value) {
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (SdkRedact::IsSecretName(it.key()))
                it.value() = kHidden;
            else
                RedactJson(it.value());
        }
    } else if (value.is_array()) {
        for (auto& v : value) RedactJson(v);
    }
}

// "a=1&user_token=x" with the secret fields' values hidden. Line breaks part fields too, so a
// multi-line form body is hidden field by field.
std::string RedactPairs(const std::string& text) {
    std::string out;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find_first_of("&\r\n", start), text.size());
        const std::string part = text.substr(start, end - start);
        const std::size_t eq = part.find('=');
        if (eq != std::string::npos && SdkRedact::IsSecretName(part.substr(0, eq)))
            out += part.substr(0, eq + 1) + kHidden;
        else
            out += part;
        if (end == text.size()) break;
        out += text[end];
        start = end + 1;
    }
    return out;
}

}  // namespace

bool SdkRedact::IsSecretName(const std::string& name) {
    const std::string n = Lower(name);
    for (const char* word : {"auth", "pwd", "passw", "session", "sign", "secret", "key", "token", "cookie"})
        if (n.find(word) != std::string::npos) return true;
    return false;
}

std::string SdkRedact::Headers(const SdkHeaderMap& headers) {
    engine::Json out = engine::Json::object();
    for (const auto& [name, value] : headers) out[name] = value.empty() ? "" : kHidden;
    return engine::JsonText::Write(out);
}

std::string SdkRedact::Body(const std::string& body) {
    if (auto json = engine::JsonText::Parse(body)) {
        RedactJson(*json);
        return engine::JsonText::Write(*json);
    }
    if (body.find('=') != std::string::npos) return RedactPairs(body);
    return body;
}

std::string SdkRedact::Url(const std::string& address) {
    // "scheme://user:pass@host" keeps only the host.
    std::string url = address;
    const std::size_t authority = url.find("://");
    if (authority != std::string::npos) {
        const std::size_t start = authority + 3;
        const std::size_t end = std::min(url.find_first_of("/?#", start), url.size());
        const std::size_t at = url.rfind('@', end == url.size() ? std::string::npos : end - 1);
        if (at != std::string::npos && at >= start && at < end)
            url = url.substr(0, start) + kHidden + url.substr(at);
    }
    const std::size_t q = url.find('?');
    if (q == std::string::npos) return url;
    const std::size_t hash = url.find('#', q);
    const std::string query = url.substr(q + 1, hash == std::string::npos ? std::string::npos : hash - q - 1);
    return url.substr(0, q + 1) + RedactPairs(query) + (hash == std::string::npos ? "" : url.substr(hash));
}
