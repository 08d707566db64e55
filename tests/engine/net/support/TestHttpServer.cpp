/*
 * Runs an httplib server on a background thread and supplies the loops that drive a client until a
 * condition holds. Start binds on the caller's thread and returns once the server is accepting;
 * Stop wakes sleeping handlers before it stops the server and joins. Handlers and Stop share the
 * stopping flag under the mutex, and PumpUntil and TickUntil differ only in the step they hand to
 * Loop.
 */
#include "tests/engine/net/support/TestHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <csignal>

namespace testing_support {

TestHttpServer::TestHttpServer() : server(std::make_unique<httplib::Server>()) {
    Init();
}

// An unusable certificate does not show here; Start reports it by returning false when is_valid
// fails.
TestHttpServer::TestHttpServer(const TestServerCertificate& certificate)
    : server(std::make_unique<httplib::SSLServer>(certificate.certFile.string().c_str(),
                                                  certificate.keyFile.string().c_str())),
      secure(true) {
    Init();
}

void TestHttpServer::Init() {
    // A client that hangs up mid-answer must not kill the test process with SIGPIPE from a TLS write.
    std::signal(SIGPIPE, SIG_IGN);
    server->set_keep_alive_max_count(1);
    server->set_read_timeout(std::chrono::seconds(2));
    // The logger runs on server threads, which is why the counter is atomic.
    server->set_logger([this](const httplib::Request&, const httplib::Response&) { ++answers; });
}

TestHttpServer::~TestHttpServer() {
    // Destroying a thread that is still joinable would terminate the process.
    Stop();
}

bool TestHttpServer::Start() {
    if (thread.joinable() || !server->is_valid()) return false;
    // Binding before the thread starts means the port is already set when Start returns and Url is
    // used.
    port = server->bind_to_any_port("127.0.0.1");
    if (port <= 0) return false;
    thread = std::thread([this] { server->listen_after_bind(); });
    // stop() before the accept loop runs would be lost and Stop() would hang.
    while (!server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

void TestHttpServer::Stop() {
    {
        // Setting the flag under the lock keeps a handler from checking it, missing the
        // notification and then sleeping its full time.
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    // Covers a server that never started as well as a repeated call.
    if (!thread.joinable()) return;
    server->stop();
    thread.join();
}

std::string TestHttpServer::Url(std::string_view path, std::string_view host) const {
    return std::string(secure ? "https://" : "http://") + std::string(host) + ":" + std::to_string(port) +
           std::string(path);
}

bool TestHttpServer::SleepUnlessStopping(std::chrono::milliseconds duration) const {
    std::unique_lock lock(mutex);
    // wait_for returns the predicate's value, so the negation gives true after a full sleep and
    // false when stopping. If the flag is already set, it returns at once.
    return !wake.wait_for(lock, duration, [this] { return stopping; });
}

int UnusedLocalPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port, which getsockname then reads back. If either call
    // fails, the result stays -1.
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    int port = -1;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

namespace {

// A condition that already holds returns true without a single step. The limit is checked between
// steps, so one long step can overrun it.
bool Loop(const std::function<void()>& step, engine::HttpClient& client, const std::function<bool()>& done,
          std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        step();
        // Checking again after the step avoids waiting up to 10 ms when that step finished the
        // work.
        if (!done()) client.WaitForActivity(std::chrono::milliseconds(10));
    }
    return true;
}

}  // namespace

bool PumpUntil(engine::HttpClient& client, const std::function<bool()>& done,
               std::chrono::milliseconds limit) {
    return Loop([&] { client.Pump(); }, client, done, limit);
}

bool TickUntil(engine::Engine& engine, engine::HttpClient& client, const std::function<bool()>& done,
               std::chrono::milliseconds limit) {
    return Loop([&] { engine.Tick(); }, client, done, limit);
}

}  // namespace testing_support
