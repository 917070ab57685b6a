// The TURN credentials service against the development homeserver.
#include "core/services/app_log_service.h"
#include "core/voip/turn_credentials_service.h"
#include "platform/matrix/matrix_client.h"
#include "tests/platform/matrix/devserver_client.h"
#include "tests/platform/matrix/test_homeserver.h"
#include "tests/support/await_task.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace tessaly::core {
namespace {

using testing::awaitTask;

// Shared by the servers in these tests, so that TearDown() can search the log for one known text.
const QString kPassword = QStringLiteral("turn-secret-4f9a");

// The five hosts all differ, so an expected URI shows which setting it was built from.
IceHosts testHosts()
{
    return {QStringLiteral("relay.tessaly.test"), QStringLiteral("legacy.tessaly.test"),
            QStringLiteral("stun-a.public.test"), QStringLiteral("stun-b.public.test"),
            QStringLiteral("stun-c.public.test")};
}

// A devserver handing out the given TURN answer, and a client signed in there.
class TurnServer {
public:
    // A constructor cannot return a result, so a failed step just leaves client() null. Tests
    // therefore assert client() before using it and print error().
    explicit TurnServer(const QStringList& flags)
    {
        server_.emplace(QStringList{QStringLiteral("--turn-password"), kPassword} + flags);
        if (server_->url().isEmpty())
            return;
        const std::string name = testing::uniqueLocalpart("turn");
        if (!testing::registerDevserverAccount(server_->url(), name, "pw-turn-123"))
            return;
        client_ = testing::loggedInClient(server_->url(), dir_, name, "pw-turn-123", "turn test");
    }

    platform::matrix::MatrixClient* client() const { return client_.get(); }
    // Gives an empty string after stop(), because the server object is gone by then.
    QString error() const { return server_ ? server_->error() : QString(); }
    // The client stays signed in; its requests now fail.
    void stop() { server_.reset(); }

private:
    // Optional so that stop() can destroy the server while the client lives on. Members are
    // destroyed in reverse order: the client goes before the directory it was given, and the
    // server goes last.
    std::optional<testing::TestHomeserver> server_;
    QTemporaryDir dir_;
    std::unique_ptr<platform::matrix::MatrixClient> client_;
};

// The service is one instance shared by these tests, so SetUp() and TearDown() both reset it. The
// password check sits in TearDown() so that each test gets it without asking.
class TurnCredentialsDevserverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        service.reset();
        service.setHosts(testHosts());
        AppLogService::clear();
    }

    void TearDown() override
    {
        // The source set by fetchFrom() refers to a TurnServer local to the test body, which no
        // longer exists here. It has to be dropped before anything asks for credentials again.
        service.setClientSource(nullptr);
        service.reset();
        service.setHosts(IceHosts::fromEnvironment());
        for (const LogEntry& entry : AppLogService::logs())
            EXPECT_FALSE(entry.message().contains(kPassword) || entry.details().value_or(QString()).contains(kPassword))
                << "the TURN password was logged: " << entry.message().toStdString();
    }

    // Credentials through the server's signed-in client.
    TurnCredentials fetchFrom(TurnServer& server)
    {
        // The source holds a reference and stays installed after the return, so later
        // getCredentials() calls still go to this server's client. The TurnServer must live until
        // the source is replaced or the last request is done.
        service.setClientSource([&server] { return server.client(); });
        return awaitTask(service.getCredentials());
    }

    TurnCredentialsService& service = TurnCredentialsService::instance();
};

TEST_F(TurnCredentialsDevserverTest, ExpiryIsTheTtlOrTheEarlierMomentTheUserNameNames)
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    struct Case {
        const char* name;
        QString username;
        int ttl;
        std::optional<qint64> expiresAt; // none: now + ttl
    };
    // With a ttl of 86400, a prefix of now + 3600 comes first and sets the expiry, while now +
    // 90000 lies beyond now + 86400, so the ttl decides. A name with no number, a zero or nothing
    // before the colon leaves the ttl in charge too.
    const std::vector<Case> cases{
        {"epoch prefix earlier than the ttl", QStringLiteral("%1:@an:localhost").arg(now + 3600), 86400, now + 3600},
        {"epoch prefix later than the ttl", QStringLiteral("%1:@an:localhost").arg(now + 90000), 86400, std::nullopt},
        {"no prefix", QStringLiteral("an"), 86400, std::nullopt},
        {"zero prefix", QStringLiteral("0:an"), 86400, std::nullopt},
        {"colon first", QStringLiteral(":1:an"), 600, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TurnServer server({QStringLiteral("--turn-username"), c.username, QStringLiteral("--turn-ttl"),
                           QString::number(c.ttl)});
        ASSERT_TRUE(server.client()) << server.error().toStdString();
        // The service reads the clock at some moment between these two readings, so a ttl expiry
        // can only be bounded. With before = 1000, after = 1002 and a ttl of 600, anything from
        // 1600 to 1602 passes.
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        const TurnCredentials credentials = fetchFrom(server);
        const qint64 after = QDateTime::currentSecsSinceEpoch();
        EXPECT_EQ(credentials.source, QStringLiteral("matrix"));
        // The service is not reset between cases, and the user names all differ, so this also
        // rules out an answer kept from the case before.
        EXPECT_EQ(credentials.username, c.username);
        EXPECT_EQ(credentials.credential, kPassword);
        if (c.expiresAt) {
            // The prefix is an absolute time, so no allowance for a passing clock is needed.
            EXPECT_EQ(credentials.expiresAt.toSecsSinceEpoch(), *c.expiresAt);
        } else {
            EXPECT_GE(credentials.expiresAt.toSecsSinceEpoch(), before + c.ttl);
            EXPECT_LE(credentials.expiresAt.toSecsSinceEpoch(), after + c.ttl);
        }
    }
}

TEST_F(TurnCredentialsDevserverTest, TheRelayUrisAreAppendedOnlyWhereMissing)
{
    const QStringList relays = testHosts().relayUris();
    struct Case {
        const char* name;
        QStringList served;
        QStringList expected;
    };
    // Served URIs keep their order and come first; the missing relay URIs follow in relayUris()
    // order. With only relays[1] served, the result is relays[1], relays[0], relays[2]. The cases
    // index up to 2, so relayUris() must give at least three entries.
    const std::vector<Case> cases{
        {"none of them", {QStringLiteral("turn:127.0.0.1:3478?transport=udp")},
         QStringList{QStringLiteral("turn:127.0.0.1:3478?transport=udp")} + relays},
        {"all of them in another order", {relays[2], relays[0], relays[1]}, {relays[2], relays[0], relays[1]}},
        {"one of them", {relays[1]}, {relays[1], relays[0], relays[2]}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The flag is repeated once for each URI.
        QStringList flags;
        for (const QString& uri : c.served)
            flags << QStringLiteral("--turn-uri") << uri;
        TurnServer server(flags);
        ASSERT_TRUE(server.client()) << server.error().toStdString();
        const TurnCredentials credentials = fetchFrom(server);
        EXPECT_EQ(credentials.urls, c.expected);
        const nlohmann::ordered_json entry = credentials.toIceServer();
        // A full answer has three fields, whereas a STUN-only one has just "urls".
        EXPECT_EQ(entry.size(), 3u);
        EXPECT_EQ(entry["urls"].size(), std::size_t(c.expected.size()));
        EXPECT_EQ(entry["credential"], kPassword.toStdString());
    }
}

TEST_F(TurnCredentialsDevserverTest, SignedOutTheServiceGivesStunOnly)
{
    // A null client stands for nobody being signed in. Nothing was fetched earlier in this test,
    // so there is no cached answer to fall back on.
    service.setClientSource([] { return nullptr; });
    const TurnCredentials credentials = awaitTask(service.getCredentials());
    EXPECT_EQ(credentials.source, QStringLiteral("stun_only"));
    EXPECT_EQ(credentials.urls, testHosts().stunOnlyUris());
}

TEST_F(TurnCredentialsDevserverTest, AFailedRequestFallsBackToUsableCachedCredentialsThenToStunOnly)
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    TurnServer lasting({QStringLiteral("--turn-username"), QStringLiteral("lasting")});
    ASSERT_TRUE(lasting.client()) << lasting.error().toStdString();
    // This successful fetch fills the cache that the attempts below rely on.
    ASSERT_EQ(fetchFrom(lasting).username, QStringLiteral("lasting"));
    // The server goes away; the answer still has a day to run, for every call.
    lasting.stop();
    // Two attempts show that falling back does not use up the cached answer.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        const TurnCredentials cached = awaitTask(service.getCredentials());
        EXPECT_EQ(cached.source, QStringLiteral("matrix"));
        EXPECT_EQ(cached.username, QStringLiteral("lasting"));
        EXPECT_EQ(cached.credential, kPassword);
    }

    // An answer with less than 300 s left is used once, never from the cache.
    const QString shortLived = QStringLiteral("%1:short").arg(now + 200);
    // The time left starts at 200 s at most and only shrinks, so a slow run cannot lift it over
    // the 300 s limit.
    TurnServer brief({QStringLiteral("--turn-username"), shortLived});
    ASSERT_TRUE(brief.client()) << brief.error().toStdString();
    ASSERT_EQ(fetchFrom(brief).username, shortLived);
    brief.stop();
    // This also shows that the older "lasting" answer does not come back once the short-lived one
    // has been fetched.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        const TurnCredentials fallback = awaitTask(service.getCredentials());
        EXPECT_EQ(fallback.source, QStringLiteral("stun_only"));
        EXPECT_EQ(fallback.urls, testHosts().stunOnlyUris());
        EXPECT_TRUE(fallback.username.isEmpty());
        EXPECT_TRUE(fallback.credential.isEmpty());
        // The fallback carries an expiry of its own, at least 600 s after the request.
        EXPECT_GE(fallback.expiresAt.toSecsSinceEpoch(), before + 600);
        // Empty user name and credential are left out of the entry altogether.
        EXPECT_EQ(fallback.toIceServer(), (nlohmann::ordered_json{{"urls", {"stun:stun-a.public.test:19302",
                                                                             "stun:stun-b.public.test:19302"}}}));
    }
}

TEST_F(TurnCredentialsDevserverTest, AnAnswerLateByTheRequestLimitGivesStunOnly)
{
    // Only the TURN request is held, so signing in still works. The fetch then lasts until the
    // service gives up by itself, with nothing cached to use instead.
    TurnServer server({QStringLiteral("--hold-path"), QStringLiteral("voip/turnServer")});
    ASSERT_TRUE(server.client()) << server.error().toStdString();
    const TurnCredentials credentials = fetchFrom(server);
    EXPECT_EQ(credentials.source, QStringLiteral("stun_only"));
}

TEST_F(TurnCredentialsDevserverTest, TheFixedIceServersComeFromTheHostSettings)
{
    // The order is relay, legacy, then the public hosts. The first two public hosts use port
    // 19302, the other three entries 3478. Each inner pair of braces makes an object and the outer
    // list an array.
    EXPECT_EQ(testHosts().fixedIceServers(),
              (nlohmann::ordered_json{{{"urls", "stun:relay.tessaly.test:3478"}},
                                      {{"urls", "stun:legacy.tessaly.test:3478"}},
                                      {{"urls", "stun:stun-a.public.test:19302"}},
                                      {{"urls", "stun:stun-b.public.test:19302"}},
                                      {{"urls", "stun:stun-c.public.test:3478"}}}));
    // A deployment without a relay of its own: no entry points at a host nobody named.
    const IceHosts publicOnly{{}, {}, QStringLiteral("stun-a.public.test"), QStringLiteral("stun-b.public.test"), {}};
    // The three empty hosts drop out, leaving two entries of five.
    EXPECT_EQ(publicOnly.fixedIceServers(), (nlohmann::ordered_json{{{"urls", "stun:stun-a.public.test:19302"}},
                                                                    {{"urls", "stun:stun-b.public.test:19302"}}}));
    // Relay URIs are built from the relay host, so an empty one gives an empty list rather than
    // URIs without a host.
    EXPECT_TRUE(publicOnly.relayUris().isEmpty());
}

} // namespace
} // namespace tessaly::core
