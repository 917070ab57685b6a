// A call between two connections of this process that may only meet through
// a TURN relay (coturn on loopback) whose credentials come from the homeserver.
#include "core/services/app_log_service.h"
#include "core/voip/turn_credentials_service.h"
#include "platform/matrix/matrix_client.h"
#include "tests/core/voip/coturn_relay.h"
#include "tests/platform/matrix/devserver_client.h"
#include "tests/platform/matrix/test_homeserver.h"
#include "tests/platform/plugins/webrtc_loopback.h"
#include "tests/support/await_task.h"
#include "tests/support/environment_scope.h"
#include "tests/support/next_signal.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using testing::awaitTask;
using testing::Coturn;
using testing::kRelayPort;
using testing::LoopbackSide;

// The type field of an ICE candidate line names its kind, so host and reflexive candidates give
// false. It serves both as the forwarding filter and as the check on what was gathered.
bool isRelay(const plugins::IceCandidate& candidate)
{
    return candidate.candidate.contains(QLatin1String(" typ relay"));
}

TEST(TurnRelayDevserverTest, ACallWhoseOnlyCandidatesAreRelayedConnectsThroughCoturn)
{
    if (!Coturn::installed())
        GTEST_SKIP() << "coturn is not installed";
    const std::unique_ptr<plugins::WebRtcPlugin> engine = testing::loadedWebRtcEngine();
    if (!engine->isAvailable())
        GTEST_SKIP() << "GStreamer with webrtcbin is not installed";
    testing::EnvironmentScope testMedia("TESSALY_CALL_TEST_MEDIA", "1");
    // Cleared so that the password search at the end covers this call alone.
    AppLogService::clear();

    // Must come before the relay is constructed, which takes the port itself.
    if (!Coturn::portFree(kRelayPort))
        GTEST_SKIP() << "another program holds the relay port " << kRelayPort;
    Coturn relay(kRelayPort);
    ASSERT_TRUE(relay.ready());
    // A REST user name: its expiry, a colon, the user; it needs encoding in webrtcbin's URI.
    const QString username = QStringLiteral("%1:@an:tessaly.test").arg(QDateTime::currentSecsSinceEpoch() + 3600);
    // The password belongs to this exact user name; a changed name needs a new one.
    const QString password = Coturn::passwordFor(username);
    testing::TestHomeserver server({QStringLiteral("--turn-uri"), relay.uri(), QStringLiteral("--turn-username"),
                                    username, QStringLiteral("--turn-password"), password});
    ASSERT_FALSE(server.url().isEmpty()) << server.error().toStdString();
    const std::string name = testing::uniqueLocalpart("relay");
    ASSERT_TRUE(testing::registerDevserverAccount(server.url(), name, "pw-relay-123"));
    QTemporaryDir dir;
    const auto client = testing::loggedInClient(server.url(), dir, name, "pw-relay-123", "relay test");

    auto& turn = TurnCredentialsService::instance();
    // The service is shared by the process, and a usable answer kept from another test also has
    // the source "matrix". Without the reset it could stand in for a failed request here.
    turn.reset();
    // With every host on loopback, the STUN entries reach no outside server.
    turn.setHosts({QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.1"),
                   QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.1")});
    turn.setClientSource([&client] { return client.get(); });
    const TurnCredentials credentials = awaitTask(turn.getCredentials());
    // The source refers to the local client, so it is removed as soon as the credentials are in.
    turn.setClientSource(nullptr);
    ASSERT_EQ(credentials.source, QStringLiteral("matrix"));
    // The fixed STUN entries come first; the homeserver's entry, the one with credentials, is
    // added last.
    nlohmann::ordered_json servers = turn.hosts().fixedIceServers();
    servers.push_back(credentials.toIceServer());
    const nlohmann::ordered_json configuration{
        {"iceServers", servers}, {"sdpSemantics", "unified-plan"}, {"iceCandidatePoolSize", 10}};

    LoopbackSide caller;
    LoopbackSide callee;
    // On one machine the sides could connect directly through host candidates. Passing on only
    // relayed ones makes arriving media proof that the relay works, so the filter is set before
    // either side is prepared.
    caller.forwards = callee.forwards = isRelay;
    // Both sides are prepared with the same configuration before negotiation starts between them.
    awaitTask(testing::prepareSide(*engine, caller, callee, configuration));
    awaitTask(testing::prepareSide(*engine, callee, caller, configuration));
    awaitTask(testing::negotiate(caller, callee));
    for (LoopbackSide* side : {&caller, &callee}) {
        EXPECT_TRUE(side->awaitsMedia(QSize(640, 480))) << side->describe();
        // Checks the side's own gathering, apart from what the other side sent it.
        EXPECT_TRUE(std::any_of(side->gathered.begin(), side->gathered.end(), isRelay));
        awaitTask(side->connection->close());
    }

    for (const LogEntry& entry : AppLogService::logs())
        EXPECT_FALSE(entry.message().contains(password)) << entry.message().toStdString();
    // Leaves no credentials from this relay, which ends with the test, in the shared service.
    turn.reset();
    turn.setHosts(IceHosts::fromEnvironment());
}

} // namespace
} // namespace tessaly::core
