// A call between the test process and the call peer program with the
// homeserver's TURN credentials for coturn on loopback.
#include "core/utils/debug_console.h"
#include "core/voip/turn_credentials_service.h"
#include "tests/core/voip/call_peers_fixture.h"
#include "tests/core/voip/coturn_relay.h"

namespace tessaly::core {
namespace {

using testing::Coturn;
using testing::EnvironmentScope;
using testing::kRelayPort;

// The relay, and the organisation's hosts pointing at it, before the
// homeserver and the peer program that read them start.
struct RelayFirst {
    // The relay stays empty when coturn is missing or the port is taken. SetUp() tells the two
    // cases apart and skips the test.
    RelayFirst()
    {
        if (Coturn::installed() && Coturn::portFree(kRelayPort))
            relay.emplace(kRelayPort);
    }
    // Called while TurnCallTest is being constructed. Without a relay the URI flag carries an
    // empty string, which no call uses because SetUp() skips.
    QStringList devserverFlags() const
    {
        return {QStringLiteral("--turn-uri"), relay ? relay->uri() : QString(), QStringLiteral("--turn-username"),
                username, QStringLiteral("--turn-password"), password, QStringLiteral("--turn-ttl"),
                QStringLiteral("86400")};
    }

    std::optional<Coturn> relay;
    // A REST user name: its expiry, a colon, the user.
    const QString username = QStringLiteral("%1:@caller:tessaly.test").arg(QDateTime::currentSecsSinceEpoch() + 3600);
    // Computed from username, so it must stay declared after it: members are initialised in
    // declaration order.
    const QString password = Coturn::passwordFor(username);
    EnvironmentScope relayHost{"TESSALY_TURN_RELAY_HOST", "127.0.0.1"};
    EnvironmentScope legacyStun{"TESSALY_STUN_LEGACY_HOST", "127.0.0.1"};
    EnvironmentScope publicStun1{"TESSALY_STUN_PUBLIC_HOST_1", "127.0.0.1"};
    EnvironmentScope publicStun2{"TESSALY_STUN_PUBLIC_HOST_2", "127.0.0.1"};
    EnvironmentScope publicStun3{"TESSALY_STUN_PUBLIC_HOST_3", "127.0.0.1"};
};

// Bases are built in the order listed, so RelayFirst must come first: CallPeersTest takes flags
// read from its relay, user name and password. Destruction runs the other way, so the relay
// outlives the call fixture.
class TurnCallTest : protected RelayFirst, public CallPeersTest {
protected:
    TurnCallTest() : CallPeersTest(devserverFlags()) {}

    void SetUp() override
    {
        if (!Coturn::installed())
            GTEST_SKIP() << "coturn is not installed";
        if (!relay)
            GTEST_SKIP() << "another program holds the relay port " << kRelayPort;
        ASSERT_TRUE(relay->ready());
        // The service instance is shared by the whole process, so its hosts are kept before they
        // are replaced.
        previousHosts_ = TurnCredentialsService::instance().hosts();
        TurnCredentialsService::instance().setHosts(IceHosts::fromEnvironment());
        CallPeersTest::SetUp();
    }
    void TearDown() override
    {
        CallPeersTest::TearDown();
        TurnCredentialsService::instance().setHosts(previousHosts_);
    }

    // Matches within a single line, and an empty list gives false.
    bool logged(const QString& text, const QStringList& lines) const
    {
        return std::any_of(lines.begin(), lines.end(), [&](const QString& line) { return line.contains(text); });
    }

    IceHosts previousHosts_;
};

TEST_F(TurnCallTest, BothSidesGatherRelayCandidatesAndTheCallConnectsWithoutLoggingThePassword)
{
    // Capturing starts before the call, so the notes made while candidates are gathered are
    // included.
    DebugConsoleCapture console;
    awaitTask(calls().startVideoCall(roomId_, QString::fromStdString(peerId_)));
    ASSERT_TRUE(peer_.reaches(VeskaCallState::incoming));
    // The peer can answer only once it has seen the incoming call, hence the wait above.
    peer_.must({{"command", "answer"}, {"video", true}});
    ASSERT_TRUE(reaches(VeskaCallState::connected));
    ASSERT_TRUE(peer_.reaches(VeskaCallState::connected));
    EXPECT_TRUE(awaitTask(endpoint_->receivesFrames(5)));
    // A reply without "received" counts as false and fails the check.
    EXPECT_TRUE(peer_.must({{"command", "frames"}, {"count", 5}}).value("received", false));

    const QString relayNote = QStringLiteral("Relay candidate gathered: TURN works");
    EXPECT_TRUE(logged(relayNote, console.lines())) << console.lines().join(u'\n').toStdString();
    EXPECT_TRUE(QString::fromStdString(peer_.must({{"command", "debug_lines"}}).value("lines", "")).contains(relayNote));

    // Hanging up first lets the log checks below cover the end of the call too.
    calls().hangUp();
    ASSERT_TRUE(reaches(VeskaCallState::idle));
    QStringList ours;
    // Message and details are joined, so a password in either one is found.
    for (const LogEntry& entry : AppLogService::logs())
        ours.push_back(entry.message() + u' ' + entry.details().value_or(QString()));
    QStringList theirs;
    // Here "lines" is an array of strings, while the debug_lines reply holds one string.
    for (const std::string& line : peer_.must({{"command", "app_log"}}).value("lines", std::vector<std::string>()))
        theirs.push_back(QString::fromStdString(line));
    // The password check on an empty log would pass without proving anything.
    EXPECT_FALSE(ours.isEmpty());
    EXPECT_FALSE(logged(password, ours));
    EXPECT_FALSE(logged(password, theirs));
    EXPECT_FALSE(logged(password, console.lines()));
}

} // namespace
} // namespace tessaly::core
