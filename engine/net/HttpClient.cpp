/*
 * Runs HTTP requests on one thread without blocking, through a libcurl multi handle. Send builds a
 * Transfer in Prepare and files it by id; each Pump lets curl work, reports progress, then
 * completes what has finished, including requests that failed while being prepared. Curl fills the
 * Transfer through the static callbacks, and Complete turns it into a response for the caller.
 * Callbacks may send or abort requests, so Pump works from lists of ids and looks each one up
 * again before using it.
 */
#include "engine/net/HttpClient.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cmath>
#include <exception>
#include <mutex>
#include <string_view>

#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

CURLM* Multi(void* m) {
    return static_cast<CURLM*>(m);
}

// Several clients may exist, but curl's global setup should run once per process; the flag also
// covers clients built on different threads.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) Log::Error("[Http] libcurl did not start");
    });
}

const char* MethodName(HttpMethod method) {
    return method == HttpMethod::Post ? "POST" : "GET";
}

// Schemes are case-insensitive, so each character is lowered before comparing. Prepare uses the
// answer to choose which redirects are allowed.
bool IsHttps(std::string_view url) {
    constexpr std::string_view scheme = "https://";
    if (url.size() < scheme.size()) return false;
    for (std::size_t i = 0; i < scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    return true;
}

// Scheme, host and path only: query strings and user info often carry tokens.
std::string LogUrl(std::string_view url) {
    url = url.substr(0, url.find_first_of("?#"));
    const std::size_t schemeEnd = url.find("://");
    const std::size_t authorityStart = schemeEnd == std::string_view::npos ? 0 : schemeEnd + 3;
    const std::size_t authorityEnd = std::min(url.find('/', authorityStart), url.size());
    // Searching only up to the first slash leaves an @ in the path alone. For example,
    // u:p@host/a?k=1 is logged as host/a.
    const std::size_t at = url.substr(0, authorityEnd).rfind('@');
    if (at == std::string_view::npos || at < authorityStart) return std::string(url);
    return std::string(url.substr(0, authorityStart)) + std::string(url.substr(at + 1));
}

HttpError MapCurlError(CURLcode code) {
    switch (code) {
        case CURLE_OK:
            return HttpError::None;
        case CURLE_URL_MALFORMAT:
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_BAD_FUNCTION_ARGUMENT:
            return HttpError::InvalidRequest;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return HttpError::DnsFailure;
        case CURLE_COULDNT_CONNECT:
            return HttpError::ConnectionFailed;
        case CURLE_OPERATION_TIMEDOUT:
            return HttpError::Timeout;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SSL_CRL_BADFILE:
        case CURLE_SSL_ENGINE_NOTFOUND:
        case CURLE_SSL_ENGINE_SETFAILED:
        case CURLE_SSL_ENGINE_INITFAILED:
        case CURLE_USE_SSL_FAILED:
            return HttpError::TlsFailure;
        case CURLE_TOO_MANY_REDIRECTS:
            return HttpError::TooManyRedirects;
        default:
            // Codes not listed above, such as a connection dropped while receiving, end up as a
            // general network error.
            return HttpError::Network;
    }
}

// A header name is a token: printable ASCII without spaces or separators curl would misread.
bool ValidHeaderName(std::string_view name) {
    if (name.empty()) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        // A semicolon is refused because Prepare writes "Name;" to send an empty header, so one
        // inside a name would change its meaning.
        return u > 32 && u < 127 && c != ':' && c != ';';
    });
}

// CR or LF in a value would start a new header line (header injection).
bool ValidHeaderValue(std::string_view value) {
    // The explicit length of 3 keeps the zero byte in the search set; a plain literal would end
    // before it.
    return value.find_first_of(std::string_view("\r\n\0", 3)) == value.npos;
}

std::string_view Trim(std::string_view s) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Stops exceptions at the callback. One escaping through Pump would leave `pumping` set, so later
// pumps would return at once, and would skip the remaining completions.
template <class F, class... Args>
void Invoke(const char* what, F& callback, Args&&... args) {
    try {
        callback(std::forward<Args>(args)...);
    } catch (const std::exception& e) {
        Log::Error(std::string("[Http] ") + what + " callback threw: " + e.what());
    } catch (...) {
        Log::Error(std::string("[Http] ") + what + " callback threw");
    }
}

}  // namespace

// Owns the parsed certificates and frees them once. It is shared, so a transfer keeps the bundle
// it started with even after Configure replaces the client's.
struct HttpClient::CaBundle {
    std::vector<X509*> certs;
    CaBundle() = default;
    CaBundle(const CaBundle&) = delete;
    CaBundle& operator=(const CaBundle&) = delete;
    ~CaBundle() {
        for (X509* c : certs) X509_free(c);
    }
};

// All state of one request. Curl holds raw pointers to this object, its body and its error buffer,
// so it cannot be copied and must stay at one address until the easy handle is gone.
struct HttpClient::Transfer {
    HttpRequestId id = NoHttpRequest;
    HttpMethod method = HttpMethod::Get;
    std::string body;  // the POST bytes; curl reads them from here while sending
    std::string logUrl;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    bool inMulti = false;
    std::shared_ptr<const CaBundle> ca;
    std::size_t maxBytes = 0;
    // Tells Complete that OnBody refused the data, since curl itself reports only a failed write.
    bool tooLarge = false;
    HttpResponse response;
    HttpProgress reported;
    CompleteCallback onComplete;
    ProgressCallback onProgress;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() {
        // An easy handle must leave the multi handle before it is cleaned up; Release does that.
        assert(!inMulti);
        if (easy) curl_easy_cleanup(easy);
        // Freed after the easy handle, which refers to the list. A null list is accepted.
        curl_slist_free_all(headerList);
    }

    HttpProgress ReadProgress(bool complete) const {
        HttpProgress p;
        p.received = static_cast<std::int64_t>(response.body.size());
        p.toSend = method == HttpMethod::Post ? static_cast<std::int64_t>(body.size()) : 0;
        if (easy) {
            // Curl also reports -1 when the server gave no length; the fraction is then not
            // computed from it.
            curl_off_t value = -1;
            if (curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &value) == CURLE_OK)
                p.expected = value;
            value = 0;
            if (curl_easy_getinfo(easy, CURLINFO_SIZE_UPLOAD_T, &value) == CURLE_OK) p.sent = value;
        }
        if (complete) {
            p.fraction = 1;
            p.sent = p.toSend;
        } else if (p.expected > 0) {
            const float share =
                static_cast<float>(static_cast<double>(p.received) / static_cast<double>(p.expected));
            // Held just below 1 even when every expected byte has arrived, so that only a
            // completed request reports 1.
            p.fraction = std::clamp(share, 0.0f, std::nextafter(1.0f, 0.0f));
        }
        return p;
    }

    // Drops whatever part of an answer had arrived, so a failed response carries no status,
    // headers or body.
    void Fail(HttpError error, std::string message) {
        response.error = error;
        response.errorMessage = std::move(message);
        response.status = 0;
        response.headers.clear();
        response.body.clear();
    }

    static size_t OnBody(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const size_t bytes = size * count;
        // Tested before appending, so the body never exceeds the limit: with 900 bytes held and a
        // limit of 1000, a block of 200 is refused whole. Returning fewer bytes than offered makes
        // curl end the transfer.
        if (t->response.body.size() + bytes > t->maxBytes) {
            t->tooLarge = true;
            return 0;
        }
        try {
            t->response.body.append(data, bytes);
        } catch (...) {
            // Running out of memory is reported like an oversized answer, and the exception must
            // not pass through curl's C code.
            t->tooLarge = true;
            return 0;
        }
        return bytes;
    }

    static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const size_t bytes = size * count;
        const std::string_view line = Trim(std::string_view(data, bytes));
        // A new status line starts a new answer (after a redirect): forget the last one.
        if (line.starts_with("HTTP/")) {
            t->response.headers.clear();
            t->response.body.clear();
            return bytes;
        }
        const std::size_t colon = line.find(':');
        // The blank line that ends the headers and any line without a name are skipped, but still
        // counted as consumed so that curl goes on.
        if (colon == std::string_view::npos || colon == 0) return bytes;
        try {
            // Repeated headers stay separate entries, in the order they arrived.
            t->response.headers.emplace_back(std::string(Trim(line.substr(0, colon))),
                                             std::string(Trim(line.substr(colon + 1))));
        } catch (...) {
            return 0;
        }
        return bytes;
    }

    static CURLcode OnSslContext(CURL*, void* sslContext, void* user) {
        const auto* ca = static_cast<const CaBundle*>(user);
        X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslContext));
        if (!store) return CURLE_SSL_CACERT_BADFILE;
        // curl fills this same store with the system CAs (with the CA cache off), so these come on top.
        for (X509* cert : ca->certs) X509_STORE_add_cert(store, cert);
        return CURLE_OK;
    }
};

HttpClient::HttpClient() : HttpClient(HttpClientSettings{}) {}

// The constructing thread becomes the owner that later calls are asserted against. If the multi
// handle cannot be made, requests are still accepted and fail through the normal completion path.
HttpClient::HttpClient(HttpClientSettings s) : owner(std::this_thread::get_id()) {
    GlobalInit();
    multi = curl_multi_init();
    if (!multi) Log::Error("[Http] no multi handle; every request will fail");
    Configure(std::move(s));
}

HttpClient::~HttpClient() {
    assert(!pumping && "an HttpClient cannot be destroyed from its own callback");
    // Aborting runs no callbacks and detaches each easy handle, which has to happen before the
    // multi handle is cleaned up.
    AbortAll();
    retired.clear();
    if (multi) curl_multi_cleanup(Multi(multi));
}

// Affects only requests sent afterwards, because Prepare copies what it needs into each transfer.
// The old extra CAs are dropped first, so false means the new settings apply without any extra CA.
bool HttpClient::Configure(HttpClientSettings s) {
    settings = std::move(s);
    extraCa.reset();
    if (settings.extraCaFile.empty()) return true;

    auto bundle = std::make_shared<CaBundle>();
    // A file that cannot be opened leaves the bundle empty and ends in the same error as a file
    // without certificates.
    if (BIO* bio = BIO_new_file(settings.extraCaFile.c_str(), "r")) {
        while (X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr)) bundle->certs.push_back(cert);
        BIO_free(bio);
    }
    ERR_clear_error();  // the read loop ends on an "no start line" error by design
    if (bundle->certs.empty()) {
        Log::Error("[Http] no CA certificate in " + settings.extraCaFile + "; trusting the system CAs only");
        return false;
    }
    extraCa = std::move(bundle);
    return true;
}

// Returns a transfer in every case. On failure it holds the error and `inMulti` stays false, which
// is how Pump recognises a request to finish without curl. The body and headers are moved out of
// `request`.
std::unique_ptr<HttpClient::Transfer> HttpClient::Prepare(HttpRequestId id, HttpRequest& request) {
    auto t = std::make_unique<Transfer>();
    t->id = id;
    t->method = request.method;
    t->body = std::move(request.body);
    t->logUrl = LogUrl(request.url);
    t->maxBytes = settings.maxResponseBytes;
    t->response.id = id;

    if (!multi || !(t->easy = curl_easy_init())) {
        t->Fail(HttpError::Network, "the HTTP client is not available");
        return t;
    }

    HttpHeaders headers = std::move(request.headers);
    if (!request.contentType.empty() && !FindHeader(headers, "Content-Type"))
        headers.emplace_back("Content-Type", request.contentType);
    std::vector<std::string> lines;
    for (const auto& [name, value] : headers) {
        if (!ValidHeaderName(name) || !ValidHeaderValue(value)) {
            Log::Warning(std::string("[Http] ") + MethodName(t->method) + " " + t->logUrl +
                         ": a request header has a bad name or a line break; not sent");
            t->Fail(HttpError::InvalidRequest, "bad request header");
            return t;
        }
        // "Name:" alone would delete the header in curl; "Name;" sends it empty.
        lines.push_back(value.empty() ? name + ";" : name + ": " + value);
    }
    // "Expect:" drops curl's own Expect: 100-continue, which would hold larger bodies back for a second.
    if (request.method == HttpMethod::Post && !FindHeader(headers, "Expect")) lines.emplace_back("Expect:");
    for (const std::string& line : lines) {
        // Curl copies the string, so `lines` may go away. On failure it returns null and leaves
        // the old list intact, which is why `headerList` is replaced only after the check.
        curl_slist* grown = curl_slist_append(t->headerList, line.c_str());
        if (!grown) {
            t->Fail(HttpError::Network, "out of memory");
            return t;
        }
        t->headerList = grown;
    }

    CURL* e = t->easy;
    // Lets Pump get from a finished curl handle back to its Transfer.
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
    // Keeps curl from using signals for timeouts, which do not suit a process with several
    // threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // A secure request never follows a redirect to plain http, where its answer could be read or
    // changed on the way.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, IsHttps(request.url) ? "https" : "http,https");
    // A POST answer that redirects comes back as it is: following it would send the body again (307,
    // 308) to an address the caller never chose.
    const bool follow = settings.maxRedirects > 0 && request.method != HttpMethod::Post;
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, follow ? 1L : 0L);
    // Curl reads -1 as unlimited redirects, so negative settings are raised to 0.
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(std::max(settings.maxRedirects, 0)));
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 requires the certificate to match the host name, not merely to be valid.
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
    // Zero or a negative time leaves curl's own default in place, here and for the total time
    // below.
    if (request.connectTimeout.count() > 0)
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeout.count()));
    if (request.timeout.count() > 0)
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout.count()));
    if (request.method == HttpMethod::Post) {
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        // Giving the size explicitly lets the body contain zero bytes. Curl does not copy the data
        // set below, so `t->body` must not change while the transfer runs.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->body.size()));
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->body.data());
    } else {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    }
    if (t->headerList) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headerList);
    if (extraCa) {
        // This reference keeps the raw pointer handed to curl below valid if Configure drops the
        // client's bundle during the transfer.
        t->ca = extraCa;
        if (curl_easy_setopt(e, CURLOPT_SSL_CTX_FUNCTION, &Transfer::OnSslContext) != CURLE_OK) {
            Log::Warning("[Http] this libcurl cannot take extra CA certificates; using the system CAs only");
        } else {
            curl_easy_setopt(e, CURLOPT_SSL_CTX_DATA, t->ca.get());
            // No store shared between connections: depending on curl's version it would keep these
            // additions after the setting changes, or replace the store that holds them.
            curl_easy_setopt(e, CURLOPT_CA_CACHE_TIMEOUT, 0L);
        }
    }

    if (curl_multi_add_handle(Multi(multi), e) != CURLM_OK) {
        t->Fail(HttpError::Network, "the request could not be queued");
        return t;
    }
    // Set only after curl accepted the handle, since Release uses it to decide whether there is
    // anything to remove.
    t->inMulti = true;
    return t;
}

// Returns a usable id even when preparation failed; the error then reaches `onComplete` from a
// later Pump. The caller therefore has the id before any callback for it can run.
HttpRequestId HttpClient::Send(HttpRequest request, CompleteCallback onComplete,
                               ProgressCallback onProgress) {
    assert(std::this_thread::get_id() == owner && "HttpClient is used from one thread only");
    const HttpRequestId id = nextId++;
    std::unique_ptr<Transfer> t = Prepare(id, request);
    t->onComplete = std::move(onComplete);
    t->onProgress = std::move(onProgress);
    transfers.emplace(id, std::move(t));
    return id;
}

// May be called twice, because the flag is cleared after the first removal.
void HttpClient::Release(Transfer& t) {
    if (t.inMulti) curl_multi_remove_handle(Multi(multi), t.easy);
    t.inMulti = false;
}

// Neither callback is called for an aborted request. Outside Pump the transfer is destroyed on
// return; during Pump it is parked in `retired`, as its own progress callback may be the one
// running. False means the id is unknown or already finished.
bool HttpClient::Abort(HttpRequestId id) {
    assert(std::this_thread::get_id() == owner && "HttpClient is used from one thread only");
    const auto it = transfers.find(id);
    if (it == transfers.end()) return false;
    std::unique_ptr<Transfer> t = std::move(it->second);
    transfers.erase(it);
    Release(*t);
    Log::Debug(std::string("[Http] ") + MethodName(t->method) + " " + t->logUrl + " aborted");
    if (pumping) retired.push_back(std::move(t));
    return true;
}

void HttpClient::AbortAll() {
    while (!transfers.empty()) Abort(transfers.begin()->first);
}

// Still true during the last progress report and already false inside the completion callback,
// because Complete removes the entry between the two.
bool HttpClient::IsActive(HttpRequestId id) const {
    return transfers.contains(id);
}

std::optional<HttpProgress> HttpClient::Progress(HttpRequestId id) const {
    const auto it = transfers.find(id);
    if (it == transfers.end()) return std::nullopt;
    return it->second->ReadProgress(false);
}

void HttpClient::Frame(float deltaTime) {
    (void)deltaTime;
    Pump();
}

void HttpClient::Pump() {
    assert(std::this_thread::get_id() == owner && "HttpClient is used from one thread only");
    // A callback pumping again would re-enter curl's bookkeeping; an idle client has nothing to do.
    if (pumping || transfers.empty()) return;
    pumping = true;

    // Pairs of id and curl result; -1 marks a request that never reached curl and already holds
    // its error.
    std::vector<std::pair<HttpRequestId, int>> done;
    // Requests that failed in Send finish here, so an answer never arrives inside Send.
    for (const auto& [id, t] : transfers)
        if (!t->inMulti) done.emplace_back(id, -1);

    std::vector<HttpRequestId> running;
    if (multi) {
        int stillRunning = 0;
        curl_multi_perform(Multi(multi), &stillRunning);
        int queued = 0;
        while (CURLMsg* msg = curl_multi_info_read(Multi(multi), &queued)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Transfer* t = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
            // The id and result are copied now because curl's message does not outlive removing
            // the handle, which Complete does first.
            if (t) done.emplace_back(t->id, static_cast<int>(msg->data.result));
        }
        // Ids are gathered instead of calling back from this loop, since a callback may add or
        // erase entries and upset the iteration.
        for (const auto& [id, t] : transfers)
            if (t->inMulti) running.push_back(id);
    }

    for (const HttpRequestId id : running) {
        const bool finishing =
            std::any_of(done.begin(), done.end(), [id](const auto& d) { return d.first == id; });
        // Finishing requests are skipped because Complete gives them their own final report.
        if (!finishing) ReportProgress(id);
    }
    for (const auto& [id, code] : done) Complete(id, code);

    // By now no callback is running, so the transfers aborted during this pump can be destroyed.
    retired.clear();
    pumping = false;
}

void HttpClient::ReportProgress(HttpRequestId id) {
    // Looked up again because an earlier callback in this pump may have aborted it.
    const auto it = transfers.find(id);
    if (it == transfers.end() || !it->second->onProgress) return;
    Transfer& t = *it->second;
    const HttpProgress now = t.ReadProgress(false);
    if (now == t.reported) return;
    // Remembering the last report keeps an unmoving transfer from calling back on every pump. It
    // is stored before the call, as the callback may abort the request.
    t.reported = now;
    // An abort from inside moves the transfer to `retired`, so the callback stays alive while it runs.
    Invoke("progress", t.onProgress, now);
}

void HttpClient::Complete(HttpRequestId id, int curlCode) {
    auto it = transfers.find(id);
    if (it == transfers.end()) return;  // aborted by an earlier callback of this pump
    Transfer& t = *it->second;
    // Read before Release clears the flag. Only a queued request has a curl code to look at; for
    // the others the error was set in Prepare.
    const bool queued = t.inMulti;
    Release(t);

    HttpResponse& r = t.response;
    const std::string request = std::string("[Http] ") + MethodName(t.method) + " " + t.logUrl;
    if (queued) {
        const auto code = static_cast<CURLcode>(curlCode);
        // This covers the exchange, not its meaning: an answer such as 404 also arrives here and
        // keeps its status.
        if (code == CURLE_OK) {
            long status = 0;
            curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
            r.status = static_cast<int>(status);
        } else if (t.tooLarge) {
            Log::Warning(request + ": the answer is larger than " + std::to_string(t.maxBytes) +
                         " bytes; dropped");
            t.Fail(HttpError::ResponseTooLarge, "the answer is too large");
        } else {
            // Prefers the detailed text curl wrote for this transfer and falls back to the general
            // one for the code.
            t.Fail(MapCurlError(code), t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(code));
        }
    }
    if (r.HasAnswer())
        Log::Debug(request + " " + std::to_string(r.status));
    else
        Log::Debug(request + " failed: " + HttpErrorName(r.error));

    if (r.HasAnswer() && t.onProgress) {
        t.reported = t.ReadProgress(true);
        Invoke("progress", t.onProgress, t.reported);
        // The request still counts as running here, so this last report may abort it.
        it = transfers.find(id);
        if (it == transfers.end()) return;
    }
    std::unique_ptr<Transfer> done = std::move(it->second);
    // Erased before the completion callback, so that callback can send or abort requests without
    // touching this one.
    transfers.erase(it);
    CompleteCallback onComplete = std::move(done->onComplete);
    HttpResponse response = std::move(done->response);
    done.reset();  // curl is done with it before user code runs
    if (onComplete) Invoke("completion", onComplete, std::move(response));
}

// Only waits; a Pump must follow to move data and deliver results. It returns at once if a request
// failed in Prepare, because curl knows nothing of it and would sleep through the limit.
void HttpClient::WaitForActivity(std::chrono::milliseconds limit) {
    assert(std::this_thread::get_id() == owner && "HttpClient is used from one thread only");
    const bool failedEarly = std::any_of(transfers.begin(), transfers.end(),
                                         [](const auto& entry) { return !entry.second->inMulti; });
    if (!multi || failedEarly) return;
    // A negative limit becomes 0, which polls without waiting.
    curl_multi_poll(Multi(multi), nullptr, 0, static_cast<int>(std::max<long long>(limit.count(), 0)),
                    nullptr);
}

}  // namespace engine
