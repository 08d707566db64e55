#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/net/HttpTypes.h"

namespace engine {

struct HttpClientSettings {
    // A PEM file of extra CA certificates, trusted on top of the system's; empty for none.
    std::string extraCaFile;
    // Redirects followed per GET; 0 hands 3xx answers back as they are, as every POST does.
    int maxRedirects = 5;
    // Bodies are kept in memory, so a larger answer ends the request with ResponseTooLarge.
    std::size_t maxResponseBytes = std::size_t{64} << 20;
};

// Non-blocking HTTP(S) client. Nothing runs in the background: network work and every callback
// happen inside Pump() on the thread that made the client. As an engine system it pumps each frame.
// TLS peer and host verification are always on.
class HttpClient : public EngineSystem {
public:
    using CompleteCallback = std::function<void(HttpResponse)>;
    using ProgressCallback = std::function<void(const HttpProgress&)>;

    HttpClient();
    explicit HttpClient(HttpClientSettings settings);
    ~HttpClient() override;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Applies to requests sent from now on. False (with a log line) when the CA file gives no
    // certificate; the client then trusts the system's CAs only.
    bool Configure(HttpClientSettings settings);
    const HttpClientSettings& Settings() const { return settings; }

    // Starts a request. onComplete runs exactly once in a later Pump (never inside Send), unless the
    // request is aborted first; onProgress runs in Pump whenever the byte counts moved.
    HttpRequestId Send(HttpRequest request, CompleteCallback onComplete, ProgressCallback onProgress = {});
    // Drops a running request; none of its callbacks runs afterwards. False when it is not running.
    bool Abort(HttpRequestId id);
    void AbortAll();
    bool IsActive(HttpRequestId id) const;
    std::optional<HttpProgress> Progress(HttpRequestId id) const;
    std::size_t ActiveCount() const { return transfers.size(); }

    // Moves every request on as far as the network allows without blocking, then runs due callbacks.
    void Pump();
    // Blocks up to `limit` until some request has network activity or a time-out falls due.
    void WaitForActivity(std::chrono::milliseconds limit);

    FramePhase Phase() const override { return FramePhase::Network; }
    void Frame(float deltaTime) override;
    // Requests still running when the engine goes are aborted without callbacks.
    void Shutdown() override { AbortAll(); }

private:
    struct Transfer;
    struct CaBundle;

    std::unique_ptr<Transfer> Prepare(HttpRequestId id, HttpRequest& request);
    void Complete(HttpRequestId id, int curlCode);
    void Release(Transfer& transfer);
    void ReportProgress(HttpRequestId id);

    HttpClientSettings settings;
    std::shared_ptr<const CaBundle> extraCa;
    void* multi = nullptr;  // CURLM*, kept opaque so users need no curl headers
    std::map<HttpRequestId, std::unique_ptr<Transfer>> transfers;
    // Requests aborted from a callback live until the pump ends, as their callback may be running.
    std::vector<std::unique_ptr<Transfer>> retired;
    HttpRequestId nextId = 1;
    bool pumping = false;
    std::thread::id owner;
};

}  // namespace engine
