#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "tests/engine/net/support/TestHttpServer.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::HttpClient;
using engine::HttpError;
using engine::HttpProgress;
using engine::HttpRequest;
using engine::HttpResponse;
using testing_support::PumpUntil;
using testing_support::TestHttpServer;
using namespace std::chrono_literals;

constexpr std::size_t BigSize = 1 << 20;
constexpr std::size_t UploadSize = 1536 * 1024;  // large enough that curl would ask for 100-continue

std::string AllBytes() {
    std::string s;
    for (int i = 0; i < 256; ++i) s.push_back(static_cast<char>(i));
    return s;
}

// Routes shared by the tests below.
void AddRoutes(TestHttpServer& server, std::atomic<int>& slowStarted) {
    auto& r = server.Routes();
    r.Get("/echo", [](const httplib::Request& req, httplib::Response& res) {
        res.set_header("X-Reply", "yes");
        res.set_content("GET " + req.get_header_value("X-Token"), "text/plain");
    });
    r.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
        res.status = 201;
        res.set_header("X-Reply", "yes");
        res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
    });
    r.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        res.status = std::stoi(req.matches[1]);
        res.set_content("s", "text/plain");
    });
    r.Get("/bytes", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(AllBytes(), "application/octet-stream");
    });
    r.Get("/big", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(BigSize, 'x'), "application/octet-stream");
    });
    r.Get("/chunked", [](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
            if (offset < 3000) {
                const std::string chunk(1000, 'c');
                sink.write(chunk.data(), chunk.size());
            } else {
                sink.done();
            }
            return true;
        });
    });
    r.Post("/upload", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(std::to_string(req.body.size()) + (req.has_header("Expect") ? " expect" : ""),
                        "text/plain");
    });
    r.Get("/slow", [&server, &slowStarted](const httplib::Request&, httplib::Response& res) {
        ++slowStarted;
        server.SleepUnlessStopping(1s);
        res.set_content("late", "text/plain");
    });
    r.Get(R"(/redirect/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        const int left = std::stoi(req.matches[1]);
        if (left == 0)
            res.set_content("arrived", "text/plain");
        else
            res.set_redirect("/redirect/" + std::to_string(left - 1));
    });
    for (int code : {301, 302, 303, 307, 308})
        r.Post("/moved/" + std::to_string(code), [code](const httplib::Request&, httplib::Response& res) {
            res.status = code;
            res.set_header("Location", "/echo");
        });
    r.Get("/to-file",
          [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/passwd"); });
}

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsoleLevel(static_cast<int>(engine::LogLevel::Error) + 1);
        AddRoutes(server, slowStarted);
        ASSERT_TRUE(server.Start());
    }

    // Sends and pumps until the answer; fails the test when none comes.
    HttpResponse Run(HttpRequest request, std::vector<HttpProgress>* progress = nullptr) {
        std::optional<HttpResponse> result;
        HttpClient::ProgressCallback onProgress;
        if (progress) onProgress = [progress](const HttpProgress& p) { progress->push_back(p); };
        client.Send(
            std::move(request), [&](HttpResponse r) { result = std::move(r); }, onProgress);
        EXPECT_TRUE(PumpUntil(client, [&] { return result.has_value(); }));
        return result.value_or(HttpResponse{});
    }

    std::atomic<int> slowStarted{0};
    TestHttpServer server;
    HttpClient client;
    engine::LogCapture log;
};

TEST_F(HttpClientTest, AnswersCarryStatusHeadersAndBody) {
    struct Case {
        const char* name;
        HttpRequest request;
        int status;
        std::string body;
        int maxRedirects = 5;
    };
    HttpRequest withHeader = HttpRequest::Get(server.Url("/echo"));
    withHeader.headers = {{"X-Token", "abc"}};
    HttpRequest headerWins = HttpRequest::Post(server.Url("/echo"), "{}", "text/plain");
    headerWins.headers = {{"content-type", "application/json"}};
    const Case cases[] = {
        {"get with header", withHeader, 200, "GET abc"},
        {"post with type", HttpRequest::Post(server.Url("/echo"), R"({"a":1})", "application/json"), 201,
         R"(application/json|{"a":1})"},
        {"post default type", HttpRequest::Post(server.Url("/echo"), "a=1&b=2"), 201,
         "application/x-www-form-urlencoded|a=1&b=2"},
        {"header beats type", headerWins, 201, "application/json|{}"},
        {"empty post", HttpRequest::Post(server.Url("/echo"), "", "text/plain"), 201, "text/plain|"},
        {"not found", HttpRequest::Get(server.Url("/status/404")), 404, "s"},
        {"server error", HttpRequest::Get(server.Url("/status/503")), 503, "s"},
        {"binary body", HttpRequest::Get(server.Url("/bytes")), 200, AllBytes()},
        {"redirects within limit", HttpRequest::Get(server.Url("/redirect/5")), 200, "arrived"},
        {"redirects not followed", HttpRequest::Get(server.Url("/redirect/1")), 302, "", 0},
        // A POST's redirect comes back as it is, so the body is never sent on to the new address.
        {"post 302 not followed", HttpRequest::Post(server.Url("/moved/302"), "secret=1"), 302, ""},
        {"post 307 not followed", HttpRequest::Post(server.Url("/moved/307"), "secret=1"), 307, ""},
        {"post 308 not followed", HttpRequest::Post(server.Url("/moved/308"), "secret=1"), 308, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::HttpClientSettings settings;
        settings.maxRedirects = c.maxRedirects;
        client.Configure(settings);
        const HttpResponse r = Run(c.request);
        EXPECT_TRUE(r.HasAnswer()) << r.errorMessage;
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.body, c.body);
        EXPECT_EQ(r.Ok(), c.status < 400);
        EXPECT_EQ(r.ErrorText(), c.status < 400 ? "" : "HTTP " + std::to_string(c.status));
        if (c.request.url.ends_with("/echo")) {
            ASSERT_NE(r.Header("x-reply"), nullptr);
            EXPECT_EQ(*r.Header("X-REPLY"), "yes");
        }
    }
}

TEST_F(HttpClientTest, ProgressRisesAndEndsAtOne) {
    struct Case {
        const char* name;
        HttpRequest request;
        std::int64_t expected;  // -1: length unknown to the client
        std::int64_t received;
        std::int64_t sent;
    };
    const Case cases[] = {
        {"known length", HttpRequest::Get(server.Url("/big")), BigSize, BigSize, 0},
        {"chunked", HttpRequest::Get(server.Url("/chunked")), -1, 3000, 0},
        {"upload",
         HttpRequest::Post(server.Url("/upload"), std::string(UploadSize, 'u'), "application/octet-stream"),
         7, 7, UploadSize},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<HttpProgress> progress;
        const HttpResponse r = Run(c.request, &progress);
        ASSERT_TRUE(r.Ok()) << r.ErrorText();
        ASSERT_FALSE(progress.empty());
        for (std::size_t i = 0; i + 1 < progress.size(); ++i) {
            EXPECT_LT(progress[i].fraction, 1.0f);
            EXPECT_LE(progress[i].fraction, progress[i + 1].fraction);
            if (c.expected < 0) {
                EXPECT_EQ(progress[i].fraction, 0.0f);
            }
        }
        const HttpProgress& last = progress.back();
        EXPECT_EQ(last.fraction, 1.0f);
        EXPECT_EQ(last.received, c.received);
        EXPECT_EQ(last.expected, c.expected);
        EXPECT_EQ(last.sent, c.sent);
        EXPECT_EQ(last.toSend, c.sent);
    }
}

TEST_F(HttpClientTest, TransportFailuresAreNotAnswers) {
    struct Case {
        const char* name;
        HttpRequest request;
        HttpError error;
        engine::HttpClientSettings settings = {};
    };
    HttpRequest timeout = HttpRequest::Get(server.Url("/slow"));
    timeout.timeout = 200ms;
    HttpRequest injected = HttpRequest::Get(server.Url("/echo"));
    injected.headers = {{"X-Token", "a\r\nX-Evil: 1"}};
    HttpRequest badName = HttpRequest::Get(server.Url("/echo"));
    badName.headers = {{"X Token", "a"}};
    engine::HttpClientSettings smallAnswers;
    smallAnswers.maxResponseBytes = 1000;
    const Case cases[] = {
        {"refused",
         HttpRequest::Get("http://127.0.0.1:" + std::to_string(testing_support::UnusedLocalPort()) + "/"),
         HttpError::ConnectionFailed},
        {"total time-out", timeout, HttpError::Timeout},
        {"too many redirects", HttpRequest::Get(server.Url("/redirect/6")), HttpError::TooManyRedirects},
        {"redirect off the web", HttpRequest::Get(server.Url("/to-file")), HttpError::InvalidRequest},
        {"other scheme", HttpRequest::Get("ftp://127.0.0.1/x"), HttpError::InvalidRequest},
        {"malformed url", HttpRequest::Get("http://"), HttpError::InvalidRequest},
        {"header injection", injected, HttpError::InvalidRequest},
        {"bad header name", badName, HttpError::InvalidRequest},
        {"answer too large", HttpRequest::Get(server.Url("/big")), HttpError::ResponseTooLarge, smallAnswers},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        client.Configure(c.settings);
        const int answersBefore = server.AnswerCount();
        const HttpResponse r = Run(c.request);
        EXPECT_EQ(r.error, c.error) << HttpErrorName(r.error) << ": " << r.errorMessage;
        EXPECT_FALSE(r.HasAnswer());
        EXPECT_FALSE(r.Ok());
        EXPECT_EQ(r.status, 0);
        EXPECT_TRUE(r.body.empty());
        EXPECT_TRUE(r.headers.empty());
        EXPECT_FALSE(r.ErrorText().empty());
        if (c.error == HttpError::InvalidRequest && !c.request.headers.empty()) {
            EXPECT_EQ(server.AnswerCount(), answersBefore) << "a rejected request reached the server";
        }
    }
}

TEST_F(HttpClientTest, AbortedRequestsNeverCallBack) {
    int callbacks = 0;
    const auto id = client.Send(
        HttpRequest::Get(server.Url("/slow")), [&](HttpResponse) { ++callbacks; },
        [&](const HttpProgress&) { ++callbacks; });
    ASSERT_TRUE(PumpUntil(client, [&] { return slowStarted > 0; }));
    callbacks = 0;
    EXPECT_TRUE(client.IsActive(id));
    EXPECT_TRUE(client.Abort(id));
    EXPECT_FALSE(client.Abort(id));
    EXPECT_FALSE(client.IsActive(id));
    EXPECT_FALSE(client.Progress(id).has_value());
    EXPECT_FALSE(client.Abort(12345));

    // A request that fails in Send can be aborted before its failure is delivered, too.
    HttpRequest bad = HttpRequest::Get(server.Url("/echo"));
    bad.headers = {{"X", "\n"}};
    EXPECT_TRUE(client.Abort(client.Send(bad, [&](HttpResponse) { ++callbacks; })));

    for (int i = 0; i < 20; ++i) {
        client.Pump();
        client.WaitForActivity(5ms);
    }
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(client.ActiveCount(), 0u);
}

TEST_F(HttpClientTest, CallbacksRunOnlyInsidePumpOnItsThread) {
    bool insidePump = false;
    int outside = 0, wrongThread = 0, progressCalls = 0;
    std::optional<HttpResponse> big, bad;
    const auto self = std::this_thread::get_id();
    const auto where = [&] {
        if (!insidePump) ++outside;
        if (std::this_thread::get_id() != self) ++wrongThread;
    };
    client.Send(
        HttpRequest::Get(server.Url("/big")),
        [&](HttpResponse r) {
            where();
            big = std::move(r);
        },
        [&](const HttpProgress&) {
            where();
            ++progressCalls;
        });
    // Even a request that cannot be sent answers only in a later pump.
    HttpRequest invalid = HttpRequest::Get(server.Url("/echo"));
    invalid.headers = {{"", "x"}};
    client.Send(invalid, [&](HttpResponse r) {
        where();
        bad = std::move(r);
    });

    // Without pumping nothing moves: no background thread talks to the server.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(server.AnswerCount(), 0);
    EXPECT_FALSE(big || bad);

    const auto pump = [&] {
        insidePump = true;
        client.Pump();
        insidePump = false;
    };
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!(big && bad) && std::chrono::steady_clock::now() < deadline) {
        pump();
        client.WaitForActivity(10ms);
    }
    ASSERT_TRUE(big && bad);
    EXPECT_TRUE(big->Ok());
    EXPECT_EQ(bad->error, HttpError::InvalidRequest);
    EXPECT_GT(progressCalls, 0);
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(wrongThread, 0);
}

TEST_F(HttpClientTest, CallbacksMaySendAndAbort) {
    // A's completion aborts B and sends C; B answers at most once, and never after a successful abort.
    int bAnswers = 0;
    bool bAborted = false;
    std::optional<HttpResponse> c;
    engine::HttpRequestId b = engine::NoHttpRequest;
    client.Send(HttpRequest::Get(server.Url("/echo")), [&](HttpResponse) {
        bAborted = client.Abort(b);
        client.Send(HttpRequest::Get(server.Url("/bytes")), [&](HttpResponse r) { c = std::move(r); });
    });
    b = client.Send(HttpRequest::Get(server.Url("/echo")), [&](HttpResponse) { ++bAnswers; });

    // A progress callback that aborts its own request ends it silently.
    int selfAnswers = 0;
    engine::HttpRequestId self = engine::NoHttpRequest;
    self = client.Send(
        HttpRequest::Get(server.Url("/big")), [&](HttpResponse) { ++selfAnswers; },
        [&](const HttpProgress&) { client.Abort(self); });

    ASSERT_TRUE(PumpUntil(client, [&] { return c.has_value() && !client.IsActive(self); }));
    EXPECT_TRUE(c->Ok());
    EXPECT_EQ(bAnswers + (bAborted ? 1 : 0), 1);
    EXPECT_EQ(selfAnswers, 0);
}

TEST_F(HttpClientTest, LogsNeitherQueriesNorHeadersNorBodies) {
    const std::string base = "http://user:SECRET1@127.0.0.1:" + std::to_string(server.Port()) + "/echo";
    HttpRequest get = HttpRequest::Get(base + "?token=SECRET2#SECRET3");
    get.headers = {{"Authorization", "Bearer SECRET4"}, {"X-Token", "SECRET5"}};
    HttpRequest post = HttpRequest::Post(server.Url("/echo?key=SECRET6"), "password=SECRET7");
    post.headers = {{"Cookie", "session=SECRET8"}};
    EXPECT_TRUE(Run(get).Ok());
    EXPECT_TRUE(Run(post).Ok());
    HttpRequest bad = HttpRequest::Get(server.Url("/echo?SECRET9"));
    bad.headers = {{"X-Token", "SECRET10\n"}};
    EXPECT_FALSE(Run(bad).Ok());

    EXPECT_EQ(log.Count("SECRET"), 0);
    const std::string url = "http://127.0.0.1:" + std::to_string(server.Port()) + "/echo";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Debug, "[Http] GET " + url + " 200"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Debug, "[Http] POST " + url + " 201"));
}

// The client as an engine system: pumped by frames, and silenced when the engine goes.
class HttpClientEngineTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        AddRoutes(server, slowStarted);
        ASSERT_TRUE(server.Start());
    }
    std::atomic<int> slowStarted{0};
    TestHttpServer server;
};

TEST_F(HttpClientEngineTest, FramesPumpAndShutdownAbortsSilently) {
    HttpClient& client = engine->GetOrAddSystem<HttpClient>();
    EXPECT_EQ(&client, &engine->GetOrAddSystem<HttpClient>());

    std::optional<HttpResponse> answer;
    client.Send(HttpRequest::Get(server.Url("/echo")), [&](HttpResponse r) { answer = std::move(r); });
    ASSERT_TRUE(testing_support::TickUntil(*engine, client, [&] { return answer.has_value(); }));
    EXPECT_EQ(answer->status, 200);

    int lateCallbacks = 0;
    client.Send(
        HttpRequest::Get(server.Url("/slow")), [&](HttpResponse) { ++lateCallbacks; },
        [&](const HttpProgress&) { ++lateCallbacks; });
    ASSERT_TRUE(testing_support::TickUntil(*engine, client, [&] { return slowStarted > 0; }));
    lateCallbacks = 0;
    engine.reset();
    EXPECT_EQ(lateCallbacks, 0);
}

}  // namespace
