#include "core/matrix/homeserver_capability_service.h"
#include "core/utils/debug_console.h"
#include "platform/http/http_client.h"
#include "tests/support/await_task.h"
#include "stub_http_server.h"

#include <QMap>
#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using tessaly::testing::awaitTask;
using tessaly::testing::StubHttpServer;
using tessaly::testing::StubRequest;
using tessaly::testing::StubResponse;
using Json = nlohmann::ordered_json;
using namespace std::chrono_literals;

const QByteArray registerPath = "/_matrix/client/v3/register";
const QByteArray loginPath = "/_matrix/client/v3/login";
const QByteArray capabilitiesPath = "/_matrix/client/v3/capabilities";
const QByteArray metadataPath = "/_matrix/client/v1/auth_metadata";

StubResponse json(int status, const char* body)
{
    return StubResponse{status, QByteArray(body)};
}

// A homeserver whose four probe answers each test sets; an unset answer is
// left hanging (the probe times out).
class HomeserverCapabilityServiceTest : public ::testing::Test {
protected:
    HomeserverCapabilityServiceTest()
        : server_([this](const StubRequest& request) -> std::optional<StubResponse> {
              const QByteArray path = request.target.mid(prefix_.size());
              if (!request.target.startsWith(prefix_) || !answers_.contains(path))
                  return std::nullopt;
              return answers_.value(path);
          }),
          service_(std::make_unique<platform::http::HttpClient>(), [this] { return now_; }, 300ms)
    {
        answers_[registerPath] = json(401, R"({"session":"s","flows":[{"stages":["m.login.dummy"]}]})");
        answers_[loginPath] = json(200, R"({"flows":[{"type":"m.login.password"},{"type":"m.login.token"}]})");
        answers_[capabilitiesPath] = json(200, R"({"capabilities":{}})");
        answers_[metadataPath] = json(200, R"({"issuer":"https://auth.example/"})");
    }

    QUrl homeserver() const { return server_.url().resolved(QUrl(QString::fromLatin1(prefix_))); }

    HomeserverCapabilities discover(const QString& requester, bool forceRefresh = false,
                                    std::optional<QString> token = std::nullopt)
    {
        return awaitTask(service_.discover(homeserver(), requester, forceRefresh, std::move(token)));
    }

    qsizetype requestsTo(const QByteArray& path) const
    {
        qsizetype count = 0;
        for (const StubRequest& request : server_.requests())
            count += request.target == prefix_ + path ? 1 : 0;
        return count;
    }

    QMap<QByteArray, StubResponse> answers_;
    QByteArray prefix_;
    QDateTime now_ = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
    StubHttpServer server_;
    HomeserverCapabilityService service_;
    const QString anonymous = QStringLiteral("anonymous");
    const QString alice = QStringLiteral("@alice:hs");
};

TEST_F(HomeserverCapabilityServiceTest, MergesTheFourProbesAndSendsTheTokenOnlyForCapabilities)
{
    const HomeserverCapabilities result = discover(alice, false, QStringLiteral("tok-1"));

    EXPECT_EQ(result.registrationEnabled, true);
    ASSERT_EQ(result.registrationFlows.size(), 1u);
    EXPECT_EQ(result.registrationFlows[0], Json::parse(R"({"stages":["m.login.dummy"]})"));
    EXPECT_EQ(result.loginFlowsAvailable, true);
    EXPECT_EQ(result.passwordLoginSupported, true);
    // A token login counts as single sign-on.
    EXPECT_EQ(result.ssoLoginSupported, true);
    EXPECT_EQ(result.changePasswordEnabled, true);
    EXPECT_EQ(result.threePidChangesEnabled, true);
    EXPECT_EQ(result.authMetadataSupported, true);
    EXPECT_EQ(result.authMetadata, Json::parse(R"({"issuer":"https://auth.example/"})"));
    EXPECT_FALSE(result.authMetadataProbeFailed);

    ASSERT_EQ(server_.requests().size(), 4);
    for (const StubRequest& request : server_.requests()) {
        SCOPED_TRACE(request.target.toStdString());
        EXPECT_EQ(request.headers.value("accept"), "application/json");
        const bool isCapabilities = request.target == capabilitiesPath;
        EXPECT_EQ(request.headers.value("authorization"), isCapabilities ? "Bearer tok-1" : QByteArray());
        if (request.target == registerPath) {
            EXPECT_EQ(request.method, "POST");
            EXPECT_EQ(request.body, "{}");
            EXPECT_EQ(request.headers.value("content-type"), "application/json");
        } else {
            EXPECT_EQ(request.method, "GET");
        }
    }
}

TEST_F(HomeserverCapabilityServiceTest, ProbesStayUnderTheHomeserversPathPrefix)
{
    prefix_ = "/matrix/base";
    const HomeserverCapabilities result = discover(anonymous);
    EXPECT_EQ(result.registrationEnabled, true);
    EXPECT_EQ(requestsTo(registerPath), 1);
    EXPECT_EQ(requestsTo(metadataPath), 1);
}

TEST_F(HomeserverCapabilityServiceTest, CachesForFifteenMinutesPerRequester)
{
    discover(anonymous);
    now_ = now_.addSecs(900);
    discover(anonymous);
    EXPECT_EQ(requestsTo(registerPath), 1) << "exactly 900 s is still fresh";

    discover(anonymous, true);
    EXPECT_EQ(requestsTo(registerPath), 2) << "force refresh probes again";

    discover(alice);
    EXPECT_EQ(requestsTo(registerPath), 3) << "another requester has its own entry";

    now_ = now_.addMSecs(900001);
    discover(anonymous);
    EXPECT_EQ(requestsTo(registerPath), 4);
}

TEST_F(HomeserverCapabilityServiceTest, ConcurrentCallsShareOneProbeEvenWithForceRefresh)
{
    const auto together = [](QCoro::Task<HomeserverCapabilities> a, QCoro::Task<HomeserverCapabilities> b,
                             QCoro::Task<HomeserverCapabilities> c) -> QCoro::Task<int> {
        const HomeserverCapabilities first = co_await std::move(a);
        const HomeserverCapabilities second = co_await std::move(b);
        const HomeserverCapabilities third = co_await std::move(c);
        co_return int(first.registrationEnabled.value_or(false)) + int(second.registrationEnabled.value_or(false))
            + int(third.registrationEnabled.value_or(false));
    };
    const QUrl url = homeserver();
    EXPECT_EQ(awaitTask(together(service_.discover(url, anonymous, false), service_.discover(url, anonymous, false),
                                  service_.discover(url, anonymous, true))),
              3);
    EXPECT_EQ(server_.requests().size(), 4);
}

TEST_F(HomeserverCapabilityServiceTest, JoinedCallersAndCacheHitsGetTheWholeAnswer)
{
    const QUrl url = homeserver();
    auto first = service_.discover(url, anonymous, false);
    auto joined = service_.discover(url, anonymous, false);
    const HomeserverCapabilities answers[] = {awaitTask(std::move(first)), awaitTask(std::move(joined)),
                                              discover(anonymous), discover(anonymous)};
    for (const HomeserverCapabilities& answer : answers) {
        EXPECT_EQ(answer.registrationFlows.size(), 1u);
        EXPECT_EQ(answer.authMetadata, Json::parse(R"({"issuer":"https://auth.example/"})"));
    }
    EXPECT_EQ(requestsTo(registerPath), 1);
}

TEST_F(HomeserverCapabilityServiceTest, RegistrationAnswersAreRead)
{
    const struct {
        const char* name;
        StubResponse answer;
        std::optional<bool> enabled;
        std::optional<QString> error;
        std::optional<std::chrono::milliseconds> retryAfter;
        bool cached;
    } cases[] = {
        {"forbidden", json(403, R"({"errcode":"M_FORBIDDEN","error":"Registration is disabled"})"), false,
         QStringLiteral("Registration is disabled"), std::nullopt, true},
        {"empty stages", json(401, R"({"session":"s","flows":[{"stages":[""]}]})"), std::nullopt, std::nullopt,
         std::nullopt, true},
        {"429 with retry_after_ms", json(429, R"({"errcode":"M_LIMIT_EXCEEDED","retry_after_ms":2500})"),
         std::nullopt, std::nullopt, 2500ms, false},
        {"429 with retry-after header", StubResponse{429, "{}", "application/json", {{"Retry-After", "7"}}},
         std::nullopt, std::nullopt, 7s, false},
        {"429 without a hint", json(429, "not json"), std::nullopt, std::nullopt, 0ms, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        service_.invalidateAll();
        answers_[registerPath] = c.answer;
        const qsizetype before = requestsTo(registerPath);

        const HomeserverCapabilities result = discover(anonymous);
        EXPECT_EQ(result.registrationEnabled, c.enabled);
        EXPECT_EQ(result.registrationError, c.error);
        EXPECT_EQ(result.retryAfter, c.retryAfter);

        discover(anonymous);
        EXPECT_EQ(requestsTo(registerPath) - before, c.cached ? 1 : 2);
    }
}

TEST_F(HomeserverCapabilityServiceTest, UnrecognisedEndpointsAreKnownToBeMissing)
{
    answers_[loginPath] = json(404, R"({"errcode":"M_UNRECOGNIZED"})");
    answers_[metadataPath] = json(404, R"({"errcode":"M_UNRECOGNIZED"})");
    const HomeserverCapabilities result = discover(anonymous);
    EXPECT_EQ(result.loginFlowsAvailable, false);
    EXPECT_EQ(result.passwordLoginSupported, false);
    EXPECT_EQ(result.ssoLoginSupported, false);
    EXPECT_EQ(result.authMetadataSupported, false);
    EXPECT_FALSE(result.authMetadataProbeFailed);
    EXPECT_FALSE(result.authMetadata);
}

TEST_F(HomeserverCapabilityServiceTest, AccountCapabilityFlags)
{
    const struct {
        const char* body;
        std::optional<bool> changePassword;
        std::optional<bool> threePidChanges;
    } cases[] = {
        {R"({"capabilities":{"m.change_password":{"enabled":false},"m.3pid_changes":{"enabled":true}}})", false,
         true},
        {R"({"capabilities":{"m.change_password":true,"m.3pid_changes":{"enabled":"no"}}})", std::nullopt, true},
        {R"({"capabilities":[]})", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        answers_[capabilitiesPath] = json(200, c.body);
        const HomeserverCapabilities result = discover(anonymous, true);
        EXPECT_EQ(result.changePasswordEnabled, c.changePassword);
        EXPECT_EQ(result.threePidChangesEnabled, c.threePidChanges);
    }
}

TEST_F(HomeserverCapabilityServiceTest, ATimedOutMetadataProbeIsReturnedButNotCached)
{
    answers_.remove(metadataPath);
    DebugConsoleCapture console;

    const HomeserverCapabilities result = discover(anonymous);
    EXPECT_TRUE(result.authMetadataProbeFailed);
    EXPECT_EQ(result.registrationEnabled, true);
    EXPECT_TRUE(console.contains(
        QStringLiteral("⚠️ [HomeserverCapability] probe /_matrix/client/v1/auth_metadata thất bại: HttpError(TimedOut)")));

    answers_[metadataPath] = json(500, "{}");
    EXPECT_TRUE(discover(anonymous).authMetadataProbeFailed) << "an error status fails the metadata probe too";
    EXPECT_EQ(requestsTo(registerPath), 2);
}

TEST_F(HomeserverCapabilityServiceTest, ALogoutDuringAProbeKeepsItsResultOutOfTheCache)
{
    const QUrl url = homeserver();
    auto running = service_.discover(url, alice, false);
    service_.invalidate(alice);
    EXPECT_EQ(awaitTask(std::move(running)).registrationEnabled, true);

    discover(alice);
    EXPECT_EQ(requestsTo(registerPath), 2);
    discover(alice);
    EXPECT_EQ(requestsTo(registerPath), 2) << "the new probe was cached";
}

TEST_F(HomeserverCapabilityServiceTest, InvalidateForgetsOnlyThatRequester)
{
    discover(alice);
    discover(anonymous);
    service_.invalidate(alice);
    discover(anonymous);
    EXPECT_EQ(requestsTo(registerPath), 2);
    discover(alice);
    EXPECT_EQ(requestsTo(registerPath), 3);

    service_.invalidateAll();
    discover(anonymous);
    EXPECT_EQ(requestsTo(registerPath), 4);
}

TEST_F(HomeserverCapabilityServiceTest, ABodyInvalidInItsDeclaredCharsetFailsTheCallAndCachesNothing)
{
    answers_[registerPath] = StubResponse{401, "{\"error\":\"\xff\xfe\"}", "application/json; charset=utf-8"};
    EXPECT_ANY_THROW(discover(anonymous));

    answers_[registerPath] = json(403, R"({"errcode":"M_FORBIDDEN"})");
    EXPECT_EQ(discover(anonymous).registrationEnabled, false);
    EXPECT_EQ(requestsTo(registerPath), 2);
}

TEST(HomeserverCapabilityAddressTest, NormalisedAddressesAndCacheKeys)
{
    const struct {
        const char* given;
        const char* normalised;
    } cases[] = {
        {"hs.example", "https://hs.example/"},
        {"https://hs.example/", "https://hs.example/"},
        {"//hs.example", "https://hs.example/"},
        {"http://hs.example:8008/base///", "http://hs.example:8008/base/"},
        {"matrix.example:8448", "https://matrix.example:8448/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        const QUrl given(QString::fromLatin1(c.given));
        EXPECT_EQ(HomeserverCapabilityService::normalize(given).toString(), QString::fromLatin1(c.normalised));
        EXPECT_EQ(HomeserverCapabilityService::cacheKey(given, QStringLiteral("anonymous")),
                  QString::fromLatin1(c.normalised) + QStringLiteral("|anonymous"));
    }
}

TEST(HomeserverCapabilityAddressTest, BearerTokensGoOnlyOverHttpsOrToLoopback)
{
    const struct {
        const char* address;
        bool allowed;
    } cases[] = {
        {"https://hs.example/", true},      {"http://hs.example/", false},     {"http://127.0.0.5:8008/", true},
        {"http://localhost/", true},        {"http://[::1]:8008/", true},      {"http://127.attacker.net/", false},
        {"http://128.0.0.1/", false},       {"ftp://127.0.0.1/", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(HomeserverCapabilityService::canSendBearerToken(QUrl(QString::fromLatin1(c.address))), c.allowed);
    }
}

} // namespace
} // namespace tessaly::core
