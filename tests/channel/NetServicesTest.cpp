/*
 * Runs the HTTP side of the SDK against servers started in the test process: server info, the
 * client address and its area, settings files, plain requests and TLS trust. The server info
 * lookup tries three endpoints in turn, and the fixture hosts them on one server with a status and
 * body that a test can change. The config resource names the hosts, so it is written after the
 * server has started. Answers arrive while the engine ticks. A found address is kept in static
 * state of HttpApi and reused by later lookups.
 */
#include <atomic>
#include <optional>

#include <gtest/gtest.h>

#include "channel/sdk/TolvoSdk.h"
#include "channel/web/AreaLookup.h"
#include "channel/web/HttpApi.h"
#include "channel/web/XHttpClient.h"
#include "tests/channel/support/ChannelFixture.h"
#include "tests/engine/net/support/TestCertificates.h"
#include "tests/engine/net/support/TestHttpServer.h"

namespace {

using testing_support::TestHttpServer;

void Answer(httplib::Response& res, int status, const std::string& body) {
    res.status = status;
    res.set_content(body, "application/json");
}

class NetServicesTest : public testing_support::ChannelFixture {
protected:
    void SetUp() override {
        ChannelFixture::SetUp();
        server.Routes().Get(HttpApi::kMiniGamePath, [this](const httplib::Request&, httplib::Response& res) {
            ++miniHits;
            Answer(res, miniStatus, miniBody);
        });
        server.Routes().Get(HttpApi::kAppPath, [this](const httplib::Request&, httplib::Response& res) {
            ++appHits;
            Answer(res, appStatus, appBody);
        });
        server.Routes().Get(HttpApi::kOldPath, [this](const httplib::Request&, httplib::Response& res) {
            Answer(res, oldStatus, oldBody);
        });
        server.Routes().Get("/json", [this](const httplib::Request& req, httplib::Response& res) {
            ++areaHits;
            areaQuery = req.get_param_value("ip");
            // ip is a number here where text is expected; the area test relies on that.
            Answer(res, 200, R"({"country":"中国","city":"杭州","code":200,"ip":7})");
        });
        ASSERT_TRUE(server.Start());
        const std::string base = server.Url("");
        WriteConfig({{"NET",
                      {{"MINI_GAME_SERVICE", base},
                       {"APP_USER_SERVICE", base},
                       {"PUBLISHER_API", base},
                       {"AREA_LOOKUP", base}}}});
    }
    void TearDown() override {
        engine.reset();
        server.Stop();
        ChannelFixture::TearDown();
    }

    // Holds whichever of the two callbacks ran; Done() ends the wait on either, so a failure shows
    // up as an error instead of a time-out.
    struct Outcome {
        std::optional<HttpApi::ServerInfo> info;
        std::optional<std::string> error;
        bool Done() const { return info || error; }
    };
    Outcome ServerInfo() {
        // The callbacks write into this local by reference, so the helper ticks until one of them
        // has run before it returns.
        Outcome o;
        HttpApi::GetServerInfo([&](const HttpApi::ServerInfo& i) { o.info = i; },
                               [&](const std::string& e) { o.error = e; });
        EXPECT_TRUE(TickUntilDone([&] { return o.Done(); }));
        return o;
    }

    TestHttpServer server;
    std::atomic<int> miniHits{0}, appHits{0}, areaHits{0};
    int miniStatus = 200, appStatus = 200, oldStatus = 200;
    // Succeeds but carries no data, so by default the first endpoint is passed over and the second
    // one answers.
    std::string miniBody = R"({"succeed":true,"code":0})";
    std::string appBody =
        R"({"code":0,"data":{"clientIp":"1.2.3.4","serverTimeSeconds":100,"serverTimeMillis":100000}})";
    std::string oldBody;
    std::string areaQuery;
};

TEST_F(NetServicesTest, AnAnswerWithoutDataFallsThroughToTheNextEndpoint) {
    const Outcome o = ServerInfo();
    ASSERT_TRUE(o.info) << o.error.value_or("");
    EXPECT_EQ(o.info->clientIp, "1.2.3.4");
    EXPECT_EQ(o.info->serverTimeSeconds, 100);
    EXPECT_EQ(miniHits, 1);
    EXPECT_EQ(appHits, 1);
    // A found address is also cached, which is what saves the request at the end of the address
    // lookup test.
    EXPECT_TRUE(HttpApi::hasCacheIp);
    EXPECT_EQ(HttpApi::ip, "1.2.3.4");
}

TEST_F(NetServicesTest, WhenEveryEndpointFailsTheLastErrorIsReported) {
    // Three different failures in order: HTTP 500, a body with code 1, HTTP 404. Only the last
    // reaches the caller, and no address may be cached.
    miniStatus = 500;
    appBody = R"({"code":1})";
    oldStatus = 404;
    const Outcome o = ServerInfo();
    ASSERT_TRUE(o.error);
    EXPECT_EQ(*o.error, "HTTP 404");
    EXPECT_FALSE(HttpApi::hasCacheIp);
}

TEST_F(NetServicesTest, TheOldEndpointAnswersAddressAndSeconds) {
    miniBody.clear();
    appBody.clear();
    oldBody = "5.6.7.8|100.5";
    const Outcome o = ServerInfo();
    ASSERT_TRUE(o.info) << o.error.value_or("");
    EXPECT_EQ(o.info->clientIp, "5.6.7.8");
    // 100.5 s is cut to 100 whole seconds, while the millisecond value keeps the fraction as
    // 100500.
    EXPECT_EQ(o.info->serverTimeSeconds, 100);
    EXPECT_EQ(o.info->serverTimeMillis, 100500);
}

TEST_F(NetServicesTest, UnsetHostsAreSkipped) {
    // PUBLISHER_API isn't named here, and the old endpoint is still expected to answer, so the
    // value from SetUp has to carry over. Only when it is blanked as well is no host left to ask.
    WriteConfig({{"NET", {{"MINI_GAME_SERVICE", ""}, {"APP_USER_SERVICE", ""}}}});
    oldBody = "5.6.7.8|1";
    EXPECT_TRUE(ServerInfo().info);
    EXPECT_EQ(miniHits, 0);
    WriteConfig({{"NET", {{"MINI_GAME_SERVICE", ""}, {"APP_USER_SERVICE", ""}, {"PUBLISHER_API", ""}}}});
    EXPECT_EQ(ServerInfo().error, "server info host not configured");
}

TEST(HttpApiParse, OldAnswers) {
    // Address, a bar, then seconds. An empty address and a trailing newline are accepted; a
    // missing bar, text, a negative number and nan are refused. nan has its own row because number
    // parsers such as strtod accept it.
    const struct {
        const char* body;
        bool ok;
        const char* ip;
        std::int64_t seconds, millis;
    } cases[] = {{"1.1.1.1|100.5", true, "1.1.1.1", 100, 100500},
                 {"|7", true, "", 7, 7000},
                 {"1.1.1.1|1690000000\n", true, "1.1.1.1", 1690000000, 1690000000000},
                 {"1.1.1.1", false, "", 0, 0},
                 {"1.1.1.1|abc", false, "", 0, 0},
                 {"1.1.1.1|-5", false, "", 0, 0},
                 {"1.1.1.1|nan", false, "", 0, 0}};
    for (const auto& c : cases) {
        const auto info = HttpApi::ParseOldAnswer(c.body);
        ASSERT_EQ(info.has_value(), c.ok) << c.body;
        if (!info) continue;
        EXPECT_EQ(info->clientIp, c.ip);
        EXPECT_EQ(info->serverTimeSeconds, c.seconds);
        EXPECT_EQ(info->serverTimeMillis, c.millis);
    }
}

TEST(HttpApiParse, HttpDates) {
    EXPECT_EQ(HttpApi::ParseHttpDate("Sun, 06 Nov 1994 08:49:37 GMT"), 784111777);
    EXPECT_EQ(HttpApi::ParseHttpDate("Thu, 01 Jan 1970 00:00:01 GMT"), 1);
    // Only GMT is accepted, and an unknown month name is refused; neither may turn into a wrong
    // time.
    EXPECT_FALSE(HttpApi::ParseHttpDate("Sun, 06 Nov 1994 08:49:37 PST"));
    EXPECT_FALSE(HttpApi::ParseHttpDate("yesterday"));
    EXPECT_FALSE(HttpApi::ParseHttpDate("Sun, 06 Foo 1994 08:49:37 GMT"));
}

TEST_F(NetServicesTest, OverseasTimeComesFromTheDateHeaderOfTheFirstSiteThatSendsOne) {
    // Stops the fixture's server, so the time can only come from the two sites below.
    server.Stop();
    TestHttpServer sites;
    sites.Routes().Get("/plain", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("x", "text/plain");
    });
    sites.Routes().Get("/dated", [](const httplib::Request&, httplib::Response& res) {
        // 1 minute 40 seconds after the epoch, which makes the expected 100.
        res.set_header("Date", "Thu, 01 Jan 1970 00:01:40 GMT");
        res.set_content("x", "text/plain");
    });
    ASSERT_TRUE(sites.Start());
    WriteConfig({{"CHANNEL", "Google"},
                 {"NET", {{"OVERSEAS_TIME_SITES", {sites.Url("/plain"), sites.Url("/dated")}}}}});
    std::optional<std::int64_t> seconds;
    TolvoSdk::Instance()->GetNTP([&](std::int64_t s) { seconds = s; },
                                 [](const std::string& e) { FAIL() << e; });
    ASSERT_TRUE(TickUntilDone([&] { return seconds.has_value(); }));
    EXPECT_EQ(*seconds, 100);
    engine.reset();
    sites.Stop();
}

TEST_F(NetServicesTest, AddressLookupCachesAndDefaults) {
    // An empty address gives the loopback default, which isn't cached: the next lookup asks the
    // server again and gets 8.8.4.4.
    appBody = R"({"code":0,"data":{"clientIp":"","serverTimeSeconds":1}})";
    std::optional<std::string> address;
    TolvoSdk* sdk = TolvoSdk::Instance();
    sdk->GetIp([&](const std::string& a) { address = a; }, nullptr);
    ASSERT_TRUE(TickUntilDone([&] { return address.has_value(); }));
    EXPECT_EQ(*address, "127.0.0.1");

    appBody = R"({"code":0,"data":{"clientIp":"8.8.4.4"}})";
    address.reset();
    sdk->GetIp([&](const std::string& a) { address = a; }, nullptr);
    ASSERT_TRUE(TickUntilDone([&] { return address.has_value(); }));
    EXPECT_EQ(*address, "8.8.4.4");

    // Cached now: no request at all.
    const int hits = appHits;
    address.reset();
    sdk->GetIp([&](const std::string& a) { address = a; }, nullptr);
    // Checked without ticking, as a cached address is handed over inside the call.
    EXPECT_EQ(address, "8.8.4.4");
    EXPECT_EQ(appHits, hits);
}

TEST_F(NetServicesTest, AreaOfTheClientAddress) {
    appBody = R"({"code":0,"data":{"clientIp":"2001:db8::1"}})";
    std::optional<AreaData> area;
    TolvoSdk::Instance()->GetArea([&](const AreaData& a) { area = a; },
                                  [](const std::string& e) { FAIL() << e; });
    ASSERT_TRUE(TickUntilDone([&] { return area.has_value(); }));
    EXPECT_EQ(areaQuery, "2001:db8::1");
    EXPECT_EQ(area->country, "中国");
    EXPECT_EQ(area->city, "杭州");
    EXPECT_EQ(area->code, 200);
    EXPECT_FALSE(area->ip);  // a member of the wrong kind stays absent
}

TEST_F(NetServicesTest, AnAddressThatIsNoIpAddressIsNotPutInTheQuery) {
    // Put into the query as it stands, this address would add a second ip parameter. The lookup
    // ends with an error before an area request is made.
    appBody = R"({"code":0,"data":{"clientIp":"1.2.3.4&ip=6.6.6.6"}})";
    std::optional<std::string> error;
    TolvoSdk::Instance()->GetArea([](const AreaData&) { FAIL(); }, [&](const std::string& e) { error = e; });
    ASSERT_TRUE(TickUntilDone([&] { return error.has_value(); }));
    EXPECT_EQ(areaHits, 0);
}

TEST(AreaLookupAddress, OnlyLiteralAddresses) {
    for (const char* ok : {"1.2.3.4", "255.255.255.255", "::1", "2001:db8::8a2e:370:7334"})
        EXPECT_TRUE(AreaLookup::IsIpAddress(ok)) << ok;
    // Near misses: nothing at all, too few parts, a trailing space, a host name, extra URL text
    // and a part above 255.
    for (const char* bad : {"", "1.2.3", "1.2.3.4 ", "example.test", "1.2.3.4/x", "1.2.3.4?a=b", "999.1.1.1"})
        EXPECT_FALSE(AreaLookup::IsIpAddress(bad)) << bad;
}

TEST_F(NetServicesTest, CdnSettingsAreFetchedWithTheSuffixAndAlwaysAnswer) {
    // Declared before cdn, since the handler writes to it and the server is destroyed first.
    std::string target;
    TestHttpServer cdn;
    cdn.Routes().Get("/cfg.json", [&](const httplib::Request& req, httplib::Response& res) {
        target = req.target;
        res.set_content(R"({"switch":true,"n":3})", "application/json");
    });
    cdn.Routes().Get("/list.json", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("[1,2]", "application/json");
    });
    ASSERT_TRUE(cdn.Start());
    TolvoSdk::LOG_MODE = true;
    TolvoSdk* sdk = TolvoSdk::Instance();
    std::vector<engine::Json> results;
    auto keep = [&](const engine::Json& j) { results.push_back(j); };
    sdk->LoadCdnConfig(cdn.Url("/cfg.json"), keep);
    // The missing file and the array both end as an empty result, not as silence: the callback has
    // to run three times for three loads.
    sdk->LoadCdnConfig(cdn.Url("/missing.json"), keep, 5);
    sdk->LoadCdnConfig(cdn.Url("/list.json"), keep);
    ASSERT_TRUE(TickUntilDone([&] { return results.size() == 3; }));
    EXPECT_EQ(target.rfind("/cfg.json?=", 0), 0u);
    int filled = 0, empty = 0;
    // Counted rather than compared by position, because the three answers may arrive in any order.
    for (const auto& r : results) (r.empty() ? empty : filled)++;
    EXPECT_EQ(filled, 1);
    EXPECT_EQ(empty, 2);
    EXPECT_EQ(log.Count("load config error"), 2);
    EXPECT_EQ(log.Count("load config done"), 1);
    engine.reset();
    cdn.Stop();
}

TEST(CdnSettingsRequest, AlwaysHasATimeOut) {
    // A time limit of -1 or 0 is replaced by 10 s; 5 is taken as given.
    for (int given : {-1, 0})
        EXPECT_EQ(TolvoSdk::CdnRequest("http://h/c.json", given).timeout, std::chrono::seconds(10));
    EXPECT_EQ(TolvoSdk::CdnRequest("http://h/c.json", 5).timeout, std::chrono::seconds(5));
}

TEST(XHttpClientRequest, TimeOutsAndContentTypes) {
    const struct {
        int timeOut;
        long seconds;
    } timeOuts[] = {{-1, 0}, {0, 0}, {1, 1}, {60, 60}};
    for (const auto& t : timeOuts) {
        const auto r = XHttpClient::MakeRequest(engine::HttpMethod::Get, "http://h/", "", {}, t.timeOut);
        EXPECT_EQ(r.timeout, std::chrono::seconds(t.seconds)) << t.timeOut;
    }
    // Without a header the content type is picked from the body: {} is sent as JSON, a=1 as plain
    // text. A content type given by the caller, even spelled in lower case, leaves this field
    // empty.
    EXPECT_EQ(XHttpClient::MakeRequest(engine::HttpMethod::Post, "u", "{}", {}, 0).contentType,
              "application/json");
    EXPECT_EQ(XHttpClient::MakeRequest(engine::HttpMethod::Post, "u", "a=1", {}, 0).contentType,
              "text/plain; charset=utf-8");
    EXPECT_EQ(XHttpClient::MakeRequest(engine::HttpMethod::Post, "u", "{}", {{"content-type", "x/y"}}, 0)
                  .contentType,
              "");
}

TEST_F(NetServicesTest, ClientAnswersWithBodyHeadersAndStatus) {
    server.Routes().Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
        res.set_header("X-Seen", req.get_header_value("X-Mine"));
        res.set_content(req.body, "text/plain");
    });
    XHttpClient* client = XHttpClient::CreateInstance();
    std::optional<HttpPostSuccessResult> posted;
    std::optional<std::string> notFound;
    client->Post(
        server.Url("/echo"), "体", [&](const HttpPostSuccessResult& r) { posted = r; }, nullptr,
        {{"X-Mine", "v"}}, 10);
    client->Get(
        server.Url("/nothing"), [](const HttpGetSuccessResult&) { FAIL(); },
        [&](const std::string& e) { notFound = e; }, {}, 10);
    ASSERT_TRUE(TickUntilDone([&] { return posted && notFound; }));
    EXPECT_EQ(posted->Data, "体");
    EXPECT_EQ(posted->StateCode, 200);
    EXPECT_EQ(posted->Header.at("x-seen"), "v");
    EXPECT_EQ(*notFound, "HTTP 404");
}

TEST_F(NetServicesTest, ATimeOutEndsASlowRequest) {
    server.Routes().Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
        // The server would take 5 s and the limit is 1 s, so the error comes from the client. The
        // sleep can end early when the server stops, so teardown needn't wait it out.
        server.SleepUnlessStopping(std::chrono::seconds(5));
        res.set_content("late", "text/plain");
    });
    std::optional<std::string> error;
    XHttpClient::CreateInstance()->Get(
        server.Url("/slow"), [](const HttpGetSuccessResult&) { FAIL(); },
        [&](const std::string& e) { error = e; }, {}, 1);
    ASSERT_TRUE(TickUntilDone([&] { return error.has_value(); }));
    EXPECT_FALSE(error->empty());
}

TEST_F(NetServicesTest, RequestTracesHideTokensAndHeaderValues) {
    server.Routes().Post("/archive", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("{}", "application/json");
    });
    TolvoSdk::LOG_MODE = true;
    bool done = false;
    // The token is placed in the URL query, the body and a header, three places where a trace
    // could give it away.
    TolvoSdk::Instance()->HttpPost(
        server.Url("/archive?user_token=q1w2e3"), R"({"user_id":7,"user_token":"q1w2e3","data":{"key":"k"}})",
        [&](const HttpPostSuccessResult&) { done = true; }, nullptr, {{"Authorization", "Bearer q1w2e3"}});
    ASSERT_TRUE(TickUntilDone([&] { return done; }));
    // First make sure a trace was written at all; without it, the absence of the token would prove
    // nothing. The body stays partly readable: user_id is shown, the value of key is masked.
    EXPECT_TRUE(log.Contains("[BaseSdk] HttpPost url:"));
    EXPECT_FALSE(log.Contains("q1w2e3"));
    EXPECT_TRUE(log.Contains(R"("user_id":7)"));
    EXPECT_TRUE(log.Contains(R"("key":"***")"));
}

TEST_F(NetServicesTest, AnUntrustedCertificateIsRefusedUntilTheTestCaIsConfigured) {
    const auto dir = tempDir / "tls";
    std::filesystem::create_directories(dir);
    testing_support::TestCertificateAuthority authority(dir);
    TestHttpServer secure(authority.Issue("local"));
    secure.Routes().Get("/hello", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("hello", "text/plain");
    });
    ASSERT_TRUE(secure.Start());

    // The same client makes both requests, so the added certificate authority has to take effect
    // for a client that already exists. The refusal is checked first because the config change
    // would hide it.
    XHttpClient* client = XHttpClient::CreateInstance();
    std::optional<std::string> refused;
    client->Get(
        secure.Url("/hello"), [](const HttpGetSuccessResult&) { FAIL(); },
        [&](const std::string& e) { refused = e; }, {}, 10);
    ASSERT_TRUE(TickUntilDone([&] { return refused.has_value(); }));

    WriteConfig({{"NET", {{"EXTRA_CA_FILE", authority.CaFile().string()}}}});
    std::optional<std::string> body;
    client->Get(
        secure.Url("/hello"), [&](const HttpGetSuccessResult& r) { body = r.Data; },
        [](const std::string& e) { FAIL() << e; }, {}, 10);
    ASSERT_TRUE(TickUntilDone([&] { return body.has_value(); }));
    EXPECT_EQ(*body, "hello");
    engine.reset();
    secure.Stop();
}

}  // namespace
