#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Names the requests of one HttpClient; 0 is never a live request.
using HttpRequestId = std::uint64_t;
inline constexpr HttpRequestId NoHttpRequest = 0;

enum class HttpMethod { Get, Post };

// Why a request ended without an HTTP answer. An answer with any status (404, 500...) is not one of these.
enum class HttpError {
    None,
    InvalidRequest,    // bad URL, a scheme other than http(s), a redirect from https to http, a header with
                       // CR/LF
    DnsFailure,        // the host name did not resolve
    ConnectionFailed,  // nobody accepted the connection (refused, unreachable)
    Timeout,           // the connect or total time-out ran out
    TlsFailure,        // handshake failed or the peer's certificate or host name did not verify
    TooManyRedirects,
    ResponseTooLarge,  // the body passed the client's size limit
    Network,           // the connection broke or the answer was not HTTP
};

const char* HttpErrorName(HttpError error);

// Header lines in the order sent or received; names keep their case.
using HttpHeader = std::pair<std::string, std::string>;
using HttpHeaders = std::vector<HttpHeader>;

// The first value of a header, names compared without case; null when absent.
const std::string* FindHeader(const HttpHeaders& headers, std::string_view name);

// One GET or POST. Time-outs of zero or less mean none (the library's own connect limit still holds).
struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    HttpHeaders headers;
    std::string body;         // POST bytes, sent as they are
    std::string contentType;  // POST; a Content-Type in `headers` wins; neither means form-url-encoded
    std::chrono::milliseconds connectTimeout{0};
    std::chrono::milliseconds timeout{0};  // the whole request, redirects included

    static HttpRequest Get(std::string url);
    static HttpRequest Post(std::string url, std::string body, std::string contentType = {});
};

// Byte counts of a running request.
struct HttpProgress {
    std::int64_t received = 0;
    std::int64_t expected = -1;  // the answer's length; -1 while unknown (not yet, or chunked)
    std::int64_t sent = 0;
    std::int64_t toSend = 0;  // the POST body's length
    float fraction = 0;       // download share in [0, 1]; exactly 1 only once the answer is complete

    bool operator==(const HttpProgress&) const = default;
};

// The end of a request: either a transport error, or an HTTP answer with its status, headers and body.
struct HttpResponse {
    HttpRequestId id = NoHttpRequest;
    HttpError error = HttpError::None;
    std::string errorMessage;  // the transport failure in words; empty when an answer came
    int status = 0;            // 0 without an answer
    HttpHeaders headers;       // of the final answer after redirects
    std::string body;          // raw bytes

    bool HasAnswer() const { return error == HttpError::None; }
    // An answer with a status below 400.
    bool Ok() const { return HasAnswer() && status > 0 && status < 400; }
    const std::string* Header(std::string_view name) const { return FindHeader(headers, name); }
    std::string_view Text() const { return body; }
    std::span<const std::uint8_t> Bytes() const {
        return {reinterpret_cast<const std::uint8_t*>(body.data()), body.size()};
    }
    // Why the request failed (transport message, or "HTTP 404"); empty when Ok().
    std::string ErrorText() const;
};

}  // namespace engine
