#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include <httplib.h>

#include "engine/core/Engine.h"
#include "engine/net/HttpClient.h"
#include "tests/engine/net/support/TestCertificates.h"

namespace testing_support {

// A real HTTP or HTTPS server on 127.0.0.1 and an ephemeral port, serving from a background thread.
// Add routes through Routes() before Start(). Connections are closed after each answer so that
// Stop() never waits on an idle keep-alive connection.
class TestHttpServer {
public:
    TestHttpServer();                                                   // plain HTTP
    explicit TestHttpServer(const TestServerCertificate& certificate);  // HTTPS
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    httplib::Server& Routes() { return *server; }
    // Binds and serves; false when the port or the certificate could not be set up.
    bool Start();
    // Wakes handlers sleeping in SleepUnlessStopping, stops serving and joins the thread. Idempotent.
    void Stop();

    int Port() const { return port; }
    // "http(s)://host:port" + path.
    std::string Url(std::string_view path = "/", std::string_view host = "127.0.0.1") const;

    // For slow handlers: sleeps up to `duration`, returning false early once the server is stopping.
    bool SleepUnlessStopping(std::chrono::milliseconds duration) const;
    // Answers written so far (all routes).
    int AnswerCount() const { return answers.load(); }

private:
    void Init();

    std::unique_ptr<httplib::Server> server;
    bool secure = false;
    int port = -1;
    std::thread thread;
    std::atomic<int> answers{0};
    mutable std::mutex mutex;
    mutable std::condition_variable wake;
    bool stopping = false;
};

// A port on 127.0.0.1 that nothing listens on (bound once, then closed).
int UnusedLocalPort();

// Pumps the client (waiting briefly for network activity between pumps) until done() holds;
// false when `limit` passes first. The limit is a safety net, not a timing assertion.
bool PumpUntil(engine::HttpClient& client, const std::function<bool()>& done,
               std::chrono::milliseconds limit = std::chrono::seconds(10));
// The same through whole engine frames, for a client that is one of the engine's systems.
bool TickUntil(engine::Engine& engine, engine::HttpClient& client, const std::function<bool()>& done,
               std::chrono::milliseconds limit = std::chrono::seconds(10));

}  // namespace testing_support
