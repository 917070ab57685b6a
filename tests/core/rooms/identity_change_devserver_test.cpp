/*
 * Checks how a replaced cross-signing identity surfaces, first for a peer and then for our own
 * account. The fixture drives the peer process with JSON commands and compares its answers with
 * the crypto machine and the room's cached timeline. In both tests a key is marked verified before
 * it is replaced, and each has a quiet check in between, so what follows can be put down to the
 * replacement. Restarts are played by resetting the room service or by making a new
 * SecurityAlertService.
 */
#include "core/security/security_alert_service.h"
#include "platform/matrix/client_encryption.h"
#include "tests/core/rooms/encrypted_peer_room.h"
#include "tests/support/await_ceiling.h"
#include "tests/support/next_signal.h"

#include <functional>

namespace tessaly::core {
namespace {

using platform::matrix::ClientEncryption;

// A matrix-js-sdk peer we verified replaces its cross-signing identity: the
// room we share shows it, and our room keys wait until we acknowledge it.
class IdentityChangeDevserverTest : public EncryptedPeerRoomTest {
protected:
    IdentityChangeDevserverTest() : EncryptedPeerRoomTest(testing::PeerProgram::jsSdk) {}

    void SetUp() override
    {
        // GTEST_SKIP returns from here, so the base fixture is not set up when the peer program
        // cannot run.
        if (const auto reason = testing::peerUnavailable(testing::PeerProgram::jsSdk))
            GTEST_SKIP() << *reason;
        EncryptedPeerRoomTest::SetUp();
    }

    ClientEncryption& encryption() { return *client().encryption(); }

    // Asks for the peer's keys after each sync until done() holds.
    bool peerKeysUntil(const std::function<bool()>& done)
    {
        return testing::retryUntil(&client(), &platform::matrix::MatrixClient::synced, [&] {
            // Checked before the request, to save it when the keys are already there, and again
            // after it, so that a successful refresh need not wait for another sync.
            if (done())
                return true;
            awaitTask(encryption().refreshDeviceKeys({peerId_}));
            return done();
        }, 10s);
    }

    bool peerDevicesCrossSigned()
    {
        const auto devices = encryption().machine().devices(peerId_);
        // The emptiness check must come before front(). Only the first device is looked at, which
        // is enough for a peer that logs in once.
        return encryption().machine().masterKey(peerId_) && !devices.empty()
               && encryption().machine().isDeviceCrossSigned(peerId_, devices.front().deviceId);
    }

    // The room's identity change notices, as emitted now.
    std::vector<TimelineMessage> notices(const QString& roomId)
    {
        // Refreshed first so that the cached messages read below reflect the current crypto state.
        rooms().refreshTimeline(roomId);
        std::vector<TimelineMessage> out;
        for (const TimelineMessage& message : rooms().getCachedMessages(roomId))
            if (message.systemNoticeKind == SystemNoticeKind::identityChange)
                out.push_back(message);
        return out;
    }

    void send(const QString& roomId, const char* body) { awaitTask(rooms().sendTextMessage(roomId, body)); }

    // The peer waits for a message of ours in the room; the body stays empty for commands that
    // have no text to compare.
    Json peerExpects(const QString& roomId, const char* command, const char* body = "")
    {
        return peer_.run({{"command", command}, {"room_id", roomId.toStdString()},
                          {"sender", client().userId().value_or("")}, {"body", body}, {"timeout", testing::kAwaitCeilingSeconds}});
    }
};

TEST_F(IdentityChangeDevserverTest, TheChangeIsShownAndOurKeysWaitForItsAcknowledgement)
{
    const QString roomId = encryptedRoomWithPeer("js-identity", "Danh tính");
    rooms().retainRoomTimeline(roomId);
    ASSERT_TRUE(rooms().getOrCreateTimeline(roomId));
    ASSERT_TRUE(testing::ok(peer_.run({{"command", "bootstrap_cross_signing"}, {"password", kPeerPassword}})));
    // The peer set up cross-signing only after joining, so the keys we fetched earlier cannot
    // include it.
    ASSERT_TRUE(peerKeysUntil([&] { return peerDevicesCrossSigned(); }));
    // The dereference relies on the wait above, which succeeds only once a master key is known.
    const auto verifiedKey = encryption().machine().masterKey(peerId_)->publicKey;
    ASSERT_TRUE(encryption().machine().setMasterKeyVerified(peerId_, verifiedKey));

    // The state before the change: the peer can read our message and the room has no notice.
    send(roomId, "Trước khi đổi");
    EXPECT_TRUE(testing::ok(peerExpects(roomId, "expect", "Trước khi đổi")));
    EXPECT_TRUE(notices(roomId).empty());

    // Listening starts before the reset, because the signal could come while the command is still
    // running and would then be missed.
    auto changed = testing::nextValue<std::string>(&encryption(), &ClientEncryption::identityChanged);
    ASSERT_TRUE(testing::ok(peer_.run({{"command", "reset_cross_signing"}, {"password", kPeerPassword}})));
    ASSERT_EQ(awaitTask(std::move(changed)), peerId_);
    std::vector<TimelineMessage> shown = notices(roomId);
    // An assertion and not an expectation, since the lines below index the first element.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].senderId.toStdString(), peerId_);
    EXPECT_TRUE(shown[0].isSystemNotice);
    EXPECT_EQ(shown[0].body, QStringLiteral("Danh tính của ") + shown[0].senderName + QStringLiteral(" đã thay đổi"));
    EXPECT_FALSE(shown[0].senderName.isEmpty());
    EXPECT_TRUE(shown[0].awaitsAcknowledgement);

    // The send itself goes through; what the peer gets in place of the room key is a withheld
    // notice with a code.
    send(roomId, "Chưa xác nhận");
    const Json withheld = peerExpects(roomId, "expect_withheld");
    ASSERT_TRUE(testing::ok(withheld));
    EXPECT_EQ(withheld.value("code", ""), "m.unverified");

    // Started afresh, as after a restart, the service finds the change the crypto store kept.
    rooms().resetForNewAccount();
    rooms().retainRoomTimeline(roomId);
    ASSERT_TRUE(rooms().getOrCreateTimeline(roomId));
    // Nothing was verified or acknowledged again since the reset, so the notice has to come from
    // stored state, still waiting.
    shown = notices(roomId);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].awaitsAcknowledgement);

    // Acknowledging keeps the notice in the room and clears only its waiting flag; the next
    // message is readable to the peer again.
    rooms().acknowledgeIdentityChange(QString::fromStdString(peerId_));
    shown = notices(roomId);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_FALSE(shown[0].awaitsAcknowledgement);
    send(roomId, "Đã xác nhận");
    EXPECT_TRUE(testing::ok(peerExpects(roomId, "expect", "Đã xác nhận")));
}

// Another device of ours, or the server, replaces our cross-signing
// identity: one security alert until seen, never a room's row, and nothing
// that takes the new identity as ours.
TEST_F(IdentityChangeDevserverTest, OurOwnNewIdentityIsOneAlertAndNoRoomRow)
{
    const QString roomId = encryptedRoomWithPeer("js-own-identity", "Danh tính riêng");
    rooms().retainRoomTimeline(roomId);
    ASSERT_TRUE(rooms().getOrCreateTimeline(roomId));
    const std::string own = client().userId().value_or("");
    QTemporaryDir otherDir;
    // Logs in to our own account a second time. The substr cuts the localpart out of the user id:
    // for "@ab:localhost" the colon is at 3, so two characters from position 1 give "ab".
    const auto other =
        testing::loggedInClient(server_.url(), otherDir, own.substr(1, own.find(':') - 1), "pw-room-service", "");
    const std::string first = testing::uploadFreshCrossSigningKeys(*other, "pw-room-service");
    // The upload came from the other client, so this one must first list the key before it can be
    // marked verified.
    ASSERT_TRUE(testing::masterKeyListed(client(), own, first));
    ASSERT_TRUE(encryption().machine().setMasterKeyVerified(own, first));
    SecurityAlertService alerts;
    // The first check finds a verified identity and nothing pending, so the alert below can only
    // stem from the second upload.
    awaitTask(alerts.checkNewDevices(client()));
    EXPECT_FALSE(alerts.pendingOwnIdentityChange());

    // Connected before the upload. No further checkNewDevices call follows, so the service has to
    // notice the change by itself.
    auto raised = testing::nextEmission(&alerts, &SecurityAlertService::ownIdentityChanged);
    const std::string replaced = testing::uploadFreshCrossSigningKeys(*other, "pw-room-service");
    ASSERT_TRUE(testing::masterKeyListed(client(), own, replaced));
    ASSERT_TRUE(awaitTask(std::move(raised)));
    const std::optional<OwnIdentityChange> pending = alerts.pendingOwnIdentityChange();
    ASSERT_TRUE(pending);
    EXPECT_EQ(pending->masterKey.toStdString(), replaced);
    EXPECT_TRUE(notices(roomId).empty());

    // Acknowledging through the room service must not work for our own id: the change stays open
    // and the new key stays unverified.
    rooms().acknowledgeIdentityChange(QString::fromStdString(own));
    EXPECT_TRUE(encryption().machine().identityChanged(own));
    EXPECT_FALSE(encryption().machine().masterKey(own)->verified);

    // Started afresh, as after a restart: alerted again until it was on screen, then never.
    const struct {
        const char* name;
        bool shown;
    } restarts[] = {{"not shown yet", false}, {"shown before", true}};
    for (const auto& restart : restarts) {
        SCOPED_TRACE(restart.name);
        SecurityAlertService restarted;
        awaitTask(restarted.checkNewDevices(client()));
        const std::optional<OwnIdentityChange> again = restarted.pendingOwnIdentityChange();
        ASSERT_EQ(again.has_value(), !restart.shown);
        if (again) {
            // The claim comes before the mark and the release after it. The service is destroyed
            // at the end of the pass, so the next one can know of the mark only from what was
            // stored.
            ASSERT_TRUE(restarted.claimOwnIdentityPresentation(*again));
            restarted.markOwnIdentityPresented(*again);
            restarted.releaseOwnIdentityPresentation(*again);
        }
    }
    // The own change is still unacknowledged here, and even a timeline built anew must not show it
    // as a notice.
    rooms().resetForNewAccount();
    rooms().retainRoomTimeline(roomId);
    ASSERT_TRUE(rooms().getOrCreateTimeline(roomId));
    EXPECT_TRUE(notices(roomId).empty());
}

} // namespace
} // namespace tessaly::core
