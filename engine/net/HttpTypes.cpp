/*
 * Names transport errors, finds headers without regard to case, builds GET and POST requests and
 * puts a failed response into words. The functions share no state; ErrorText falls back on
 * HttpErrorName when a transport failure carries no message.
 */
#include "engine/net/HttpTypes.h"

#include <algorithm>
#include <cctype>

namespace engine {

const char* HttpErrorName(HttpError error) {
    switch (error) {
        case HttpError::None:
            return "None";
        case HttpError::InvalidRequest:
            return "InvalidRequest";
        case HttpError::DnsFailure:
            return "DnsFailure";
        case HttpError::ConnectionFailed:
            return "ConnectionFailed";
        case HttpError::Timeout:
            return "Timeout";
        case HttpError::TlsFailure:
            return "TlsFailure";
        case HttpError::TooManyRedirects:
            return "TooManyRedirects";
        case HttpError::ResponseTooLarge:
            return "ResponseTooLarge";
        case HttpError::Network:
            return "Network";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "?";
}

const std::string* FindHeader(const HttpHeaders& headers, std::string_view name) {
    const auto sameName = [name](const HttpHeader& h) {
        // The four-iterator form also compares lengths, so "Content" does not match
        // "Content-Type"; the casts keep tolower defined for negative chars.
        return std::equal(h.first.begin(), h.first.end(), name.begin(), name.end(), [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        });
    };
    const auto it = std::find_if(headers.begin(), headers.end(), sameName);
    return it == headers.end() ? nullptr : &it->second;
}

HttpRequest HttpRequest::Get(std::string url) {
    HttpRequest r;
    r.url = std::move(url);
    return r;
}

HttpRequest HttpRequest::Post(std::string url, std::string body, std::string contentType) {
    HttpRequest r;
    r.method = HttpMethod::Post;
    r.url = std::move(url);
    r.body = std::move(body);
    r.contentType = std::move(contentType);
    return r;
}

std::string HttpResponse::ErrorText() const {
    if (!HasAnswer()) return errorMessage.empty() ? HttpErrorName(error) : errorMessage;
    if (Ok()) return {};
    // Status 404 gives "HTTP 404"; status 0 with no error is not Ok() either and gives "HTTP 0".
    return "HTTP " + std::to_string(status);
}

}  // namespace engine
