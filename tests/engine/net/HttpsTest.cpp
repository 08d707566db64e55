/*
 * Runs the HTTP client against real TLS servers on the loopback address and checks which
 * certificates it accepts and which redirects it follows. The suite creates one temporary CA with
 * two server certificates and shares them between tests, while each test gets its own client and
 * log capture. A test picks a certificate, adds routes, starts the server, then passes requests
 * through Run, which drives the client until the answer arrives. Client trust is changed only
 * through Configure, so the order of Configure and Run decides what each request should see.
 */
#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "tests/engine/net/support/TestCertificates.h"
#include "tests/engine/net/support/TestHttpServer.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::HttpClient;
using engine::HttpError;
using engine::HttpRequest;
using engine::HttpResponse;
using testing_support::TestHttpServer;

engine::HttpClientSettings Trust(const std::filesystem::path& caFile) {
    engine::HttpClientSettings s;
    s.extraCaFile = caFile.string();
    return s;
}

// A throwaway CA and two server certificates: one for this machine, one for another name.
struct TlsFiles {
    // Declaration order matters here: the directory must exist before the authority writes to it,
    // and the authority must exist before it issues.
    std::filesystem::path dir = testing_support::MakeTempDir("net-tls");
    testing_support::TestCertificateAuthority authority{dir};
    testing_support::TestServerCertificate local = authority.Issue("local");
    testing_support::TestServerCertificate elsewhere = authority.Issue("elsewhere", {"other.test"}, {});
    ~TlsFiles() {
        // The error_code overload keeps a failed removal from throwing out of the destructor,
        // which would end the process.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

class HttpsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { files = std::make_unique<TlsFiles>(); }
    static void TearDownTestSuite() { files.reset(); }
    static engine::HttpClientSettings TrustTestCa() { return Trust(files->authority.CaFile()); }

    // One above Error puts even error messages below the console threshold. The log capture still
    // has to see them, as UnreadableCaFileTrustsNothingExtra looks for one.
    void SetUp() override { engine::Log::SetConsoleLevel(static_cast<int>(engine::LogLevel::Error) + 1); }

    static void AddRoutes(TestHttpServer& server) {
        server.Routes().Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello", "text/plain");
        });
        server.Routes().Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.body, "text/plain");
        });
    }

    // Turns the callback interface into a blocking call. If the pump limit passes first, the
    // expectation fails and a default response comes back, so the caller's own checks still run.
    HttpResponse Run(HttpRequest request) {
        std::optional<HttpResponse> result;
        client.Send(std::move(request), [&](HttpResponse r) { result = std::move(r); });
        EXPECT_TRUE(testing_support::PumpUntil(client, [&] { return result.has_value(); }));
        return result.value_or(HttpResponse{});
    }

    static inline std::unique_ptr<TlsFiles> files;
    HttpClient client;
    engine::LogCapture log;
};

TEST_F(HttpsTest, UnknownCaIsRefusedUntilConfigured) {
    TestHttpServer server(files->local);
    AddRoutes(server);
    ASSERT_TRUE(server.Start());

    const HttpResponse refused = Run(HttpRequest::Get(server.Url("/hello")));
    EXPECT_EQ(refused.error, HttpError::TlsFailure) << refused.errorMessage;
    // Status stays 0 because the handshake fails before any HTTP answer exists.
    EXPECT_EQ(refused.status, 0);

    ASSERT_TRUE(client.Configure(TrustTestCa()));
    for (const char* host : {"127.0.0.1", "localhost"}) {
        SCOPED_TRACE(host);
        const HttpResponse ok = Run(HttpRequest::Get(server.Url("/hello", host)));
        EXPECT_TRUE(ok.Ok()) << ok.ErrorText();
        EXPECT_EQ(ok.body, "hello");
    }
    const HttpResponse posted = Run(HttpRequest::Post(server.Url("/echo"), "over tls", "text/plain"));
    EXPECT_EQ(posted.body, "over tls");

    // Back to the system CAs only: the throwaway CA is no longer trusted.
    ASSERT_TRUE(client.Configure({}));
    // Holds only if Configure replaces the earlier CA instead of adding to it. The server closes
    // each connection after its answer, so this request needs a new handshake.
    EXPECT_EQ(Run(HttpRequest::Get(server.Url("/hello"))).error, HttpError::TlsFailure);
}

TEST_F(HttpsTest, HostNameIsVerified) {
    TestHttpServer server(files->elsewhere);
    AddRoutes(server);
    ASSERT_TRUE(server.Start());
    ASSERT_TRUE(client.Configure(TrustTestCa()));

    // The CA is trusted by now, which leaves the name mismatch as the reason for refusal.
    const HttpResponse r = Run(HttpRequest::Get(server.Url("/hello")));
    EXPECT_EQ(r.error, HttpError::TlsFailure) << r.errorMessage;
    EXPECT_EQ(server.AnswerCount(), 0);
}

TEST_F(HttpsTest, UnreadableCaFileTrustsNothingExtra) {
    TestHttpServer server(files->local);
    AddRoutes(server);
    ASSERT_TRUE(server.Start());
    const auto garbage = files->dir / "garbage.pem";
    // The temporary stream is closed at the end of this statement, so the content is on disk
    // before Configure reads it.
    std::ofstream(garbage) << "-----BEGIN CERTIFICATE-----\nnot base64\n-----END CERTIFICATE-----\n";

    for (const auto& path : {garbage, files->dir / "missing.pem"}) {
        SCOPED_TRACE(path.string());
        // Without this, the message logged for the first path would satisfy the check for the
        // second.
        log.Clear();
        EXPECT_FALSE(client.Configure(Trust(path)));
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no CA certificate"));
        EXPECT_EQ(Run(HttpRequest::Get(server.Url("/hello"))).error, HttpError::TlsFailure);
    }
}

}  // namespace

namespace {

// A secure request never follows a redirect to plain http; one to https is followed.
TEST_F(HttpsTest, RedirectFromHttpsToHttpIsRefused) {
    TestHttpServer plain;
    // Atomic because the handler increments it on a server thread while the test reads it.
    std::atomic<int> plainHits{0};
    plain.Routes().Get("/landing", [&](const httplib::Request&, httplib::Response& res) {
        ++plainHits;
        res.set_content("plain", "text/plain");
    });
    ASSERT_TRUE(plain.Start());
    TestHttpServer server(files->local);
    AddRoutes(server);
    // The port is known only after Start has bound it, so the plain server must be running before
    // this URL is built.
    const std::string down = plain.Url("/landing");
    server.Routes().Get("/down",
                        [&](const httplib::Request&, httplib::Response& res) { res.set_redirect(down); });
    server.Routes().Get("/same",
                        [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
    ASSERT_TRUE(server.Start());
    ASSERT_TRUE(client.Configure(TrustTestCa()));

    const HttpResponse refused = Run(HttpRequest::Get(server.Url("/down")));
    // InvalidRequest, not TlsFailure: the handshake with the first server succeeds and it is the
    // redirect target that is refused.
    EXPECT_EQ(refused.error, HttpError::InvalidRequest) << refused.errorMessage;
    EXPECT_EQ(plainHits.load(), 0);
    // The Location here is the relative path /hello, which resolves against the https URL and so
    // stays on TLS.
    const HttpResponse followed = Run(HttpRequest::Get(server.Url("/same")));
    EXPECT_TRUE(followed.Ok()) << followed.ErrorText();
    EXPECT_EQ(followed.body, "hello");
}

}  // namespace
