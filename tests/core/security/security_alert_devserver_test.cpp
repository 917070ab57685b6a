/*
 * Follows the alert for a new device of the signed-in account against a test homeserver, from the
 * login that raises it to the user signing that device out or confirming it. The fixture signs in
 * through the process-wide services, then logs a second client in to the same account and waits
 * for the alert. The first device check has to be over before that second login, or the device
 * would not be new to it. Alert services built inside a test play the app after a restart, next to
 * the shared one.
 */
#include "core/matrix/matrix_service.h"
#include "core/security/matrix_crypto_service.h"
#include "core/security/security_alert_service.h"
#include "core/utils/debug_console.h"
#include "core/utils/lossless_key_text.h"
#include "platform/matrix/client_encryption.h"
#include "platform/matrix/matrix_store.h"
#include "tests/core/security/session_sandbox.h"
#include "tests/platform/matrix/devserver_client.h"
#include "tests/platform/matrix/test_homeserver.h"
#include "tests/support/await_task.h"
#include "tests/support/next_signal.h"

#include <gtest/gtest.h>

#include <functional>

namespace tessaly::core {
namespace {

using namespace std::chrono_literals;
using platform::matrix::Json;
using testing::awaitTask;

// The session core signed in against the devserver, and a second device of
// the same account signed in through the client library.
class SecurityAlertDevserverTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so nothing runs against an
    // empty URL and the server's own error is printed.
    void SetUp() override { ASSERT_FALSE(server_.url().isEmpty()) << server_.error().toStdString(); }

    static MatrixService& service() { return MatrixService::instance(); }
    static SecurityAlertService& alerts() { return SecurityAlertService::instance(); }
    // Derived from the localpart so that registering, logging in and signing a device out agree
    // without passing a password around: "binh" gives "pw-binh".
    static QString password(const QString& localpart) { return QStringLiteral("pw-") + localpart; }

    // Signs in through the session core and waits until its first device check is over.
    void signIn(const QString& localpart, bool registering)
    {
        // Taken before the login starts: the check may be over by the time the login task returns,
        // and a later listener would miss its signal.
        auto checked = testing::nextEmission(&service(), &MatrixService::ownDeviceChecked);
        awaitTask(service().initialize());
        const QString homeserver = server_.url().toString();
        if (registering)
            awaitTask(service().registerAccount(homeserver, localpart, password(localpart)));
        else
            awaitTask(service().loginWithPassword(homeserver, localpart, password(localpart)));
        ASSERT_TRUE(awaitTask(std::move(checked)));
        // The signal above belongs to the session service. This check goes through the alert
        // service, so the devices present now are dealt with before a test adds another.
        awaitTask(alerts().checkNewDevices(service().client()));
    }

    // A device without a name signs in to the account; the alert the session core raises for it.
    NewDeviceAlert newDeviceOf(const QString& localpart)
    {
        // Listens before the login below, which may raise the alert while it is still being
        // awaited.
        auto raised = testing::nextValue<NewDeviceAlert>(&alerts(), &SecurityAlertService::newDeviceAlert);
        // The empty last argument is the missing device name; the first test compares the text the
        // alert shows in its place.
        other_ = testing::loggedInClient(server_.url(), otherDir_, localpart.toStdString(),
                                         password(localpart).toStdString(), "");
        // Its keys reach the server, which reports the change of the own device list.
        awaitTask(other_->encryption()->sendOutgoingRequests());
        const std::optional<NewDeviceAlert> alert = awaitTask(std::move(raised));
        if (!alert) {
            // A fatal assertion needs a void function, so the failure is recorded and null
            // returned. Callers assert the alert before they dereference it.
            ADD_FAILURE() << "no alert";
            return nullptr;
        }
        // Lets a check still running end.
        awaitTask(alerts().checkNewDevices(service().client()));
        return *alert;
    }

    // Valid only after newDeviceOf, which creates the other client.
    QString otherId() const { return QString::fromStdString(*other_->deviceId()); }

    static QStringList serverDevices()
    {
        QStringList ids;
        for (const auto& device : awaitTask(service().client().getDevices()))
            ids << QString::fromStdString(device.deviceId);
        return ids;
    }

    // The alerts a check of this service publishes.
    static QList<NewDeviceAlert> published(SecurityAlertService& service)
    {
        QList<NewDeviceAlert> alerts;
        // The lambda writes to a local list by reference, so the connection has to end before this
        // function returns. Only alerts raised while the check is awaited are collected.
        const auto connection = QObject::connect(&service, &SecurityAlertService::newDeviceAlert,
                                                 [&alerts](const NewDeviceAlert& alert) { alerts << alert; });
        awaitTask(service.checkNewDevices(MatrixService::instance().client()));
        QObject::disconnect(connection);
        return alerts;
    }

    // An encrypted text from the session core's device; its event id.
    static std::string sendEncrypted(const std::string& roomId, const std::string& body, const std::string& txn)
    {
        // encrypt returns the content of the encrypted event, so it is sent as m.room.encrypted
        // and not as m.room.message. Each message needs its own txn: a homeserver takes a repeated
        // one from the same device for a retry and sends nothing new.
        auto& client = service().client();
        const Json content =
            awaitTask(client.encryption()->encrypt(roomId, "m.room.message", {{"msgtype", "m.text"}, {"body", body}}));
        return awaitTask(client.api()->sendMessageEvent(roomId, "m.room.encrypted", txn, content));
    }

    // The body the other device reads for the event, decrypted or the reason it is not.
    std::string readByOther(const std::string& roomId, const std::string& eventId) const
    {
        // Decrypts again on every call, so a test that polls sees the text change once a key, or
        // the notice that it was withheld, arrives.
        for (const platform::matrix::StoredEvent& event : other_->database().timeline(roomId, 50))
            if (event.eventId == eventId)
                return other_->encryption()->decrypt(roomId, event).content.value("body", std::string());
        // Empty while the event has not reached this device, which matches none of the texts the
        // tests wait for.
        return {};
    }

    bool otherReadsUntil(const std::function<bool()>& done)
    {
        return testing::waitUntil(other_.get(), &platform::matrix::MatrixClient::synced, done);
    }

    // Members are destroyed in reverse order: the other client goes before the folder with its
    // data, and the server goes last.
    testing::TestHomeserver server_;
    testing::SessionSandbox sandbox_;
    QTemporaryDir otherDir_;
    std::unique_ptr<platform::matrix::MatrixClient> other_;
};

TEST_F(SecurityAlertDevserverTest, ANewDeviceIsAlertedOnceAndUntilShownAlsoAfterARestart)
{
    const QString an = QString::fromStdString(testing::uniqueLocalpart("an"));
    signIn(an, true);
    // The device that has just signed in raises no alert about itself.
    EXPECT_TRUE(alerts().pendingAlerts().isEmpty());

    const NewDeviceAlert alert = newDeviceOf(an);
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->deviceId, otherId());
    EXPECT_EQ(alert->displayName, QStringLiteral("Thiết bị mới"));
    EXPECT_EQ(alert->lastSeenIp, QStringLiteral("127.0.0.1"));
    ASSERT_EQ(alerts().pendingAlerts(), QList<NewDeviceAlert>{alert});

    // The app restarts before the alert was shown: it is raised again, and shown.
    {
        // A separate instance plays the restarted app, while the shared service and the session
        // carry on beside it.
        SecurityAlertService restarted;
        const QList<NewDeviceAlert> again = published(restarted);
        ASSERT_EQ(again.size(), 1);
        EXPECT_EQ(again.front()->deviceId, otherId());
        ASSERT_TRUE(restarted.claimPresentation(again.front()));
        EXPECT_TRUE(restarted.pendingAlerts().isEmpty());
        // The order is claim, mark, release. A mark without a claim has no effect, and a release
        // without a mark puts the alert back in the pending list; the next test shows both.
        restarted.markPresented(again.front());
        restarted.releasePresentation(again.front());
    }
    // Once shown it is never raised again.
    SecurityAlertService restartedAgain;
    EXPECT_TRUE(published(restartedAgain).isEmpty());
    EXPECT_TRUE(restartedAgain.pendingAlerts().isEmpty());

    // Another account signs in: the first one's alert is no longer shown.
    signIn(QString::fromStdString(testing::uniqueLocalpart("an-2")), true);
    // The test still holds the old alert, as a dialog opened late would. After the change of
    // account it is neither current nor open to a claim.
    EXPECT_FALSE(alerts().isCurrentAlert(alert));
    EXPECT_FALSE(alerts().claimPresentation(alert));
    EXPECT_TRUE(alerts().pendingAlerts().isEmpty());
}

TEST_F(SecurityAlertDevserverTest, SigningTheNewDeviceOutFromTheAlertAnswersThePasswordStage)
{
    const QString binh = QString::fromStdString(testing::uniqueLocalpart("binh"));
    signIn(binh, true);
    const NewDeviceAlert alert = newDeviceOf(binh);
    ASSERT_TRUE(alert);
    auto& client = service().client();
    // Shown only once claimed, and one alert on screen at a time.
    alerts().markPresented(alert);
    EXPECT_EQ(alerts().pendingAlerts(), QList<NewDeviceAlert>{alert});
    ASSERT_TRUE(alerts().claimPresentation(alert));
    EXPECT_FALSE(alerts().claimPresentation(alert));
    // Released without having been marked, so the alert counts as not shown and is pending again.
    alerts().releasePresentation(alert);
    EXPECT_EQ(alerts().pendingAlerts(), QList<NewDeviceAlert>{alert});

    // The server removes a device only after the password stage. A wrong password ends in false
    // and leaves the device signed in.
    EXPECT_FALSE(awaitTask(alerts().kickDevice(client, alert->deviceId, QStringLiteral("wrong"))));
    EXPECT_TRUE(serverDevices().contains(otherId()));
    // Starts after the failed attempt, so the message found below can only come from the second
    // one.
    DebugConsoleCapture console;
    EXPECT_TRUE(awaitTask(alerts().kickDevice(client, alert->deviceId, password(binh))));
    EXPECT_FALSE(serverDevices().contains(otherId()));
    EXPECT_TRUE(console.contains(QStringLiteral("✅ Successfully logged out unauthorized device: ") + otherId()));
}

TEST_F(SecurityAlertDevserverTest, AKnownListThatCannotBeReadTakesNoDeviceAsKnown)
{
    // The account is registered without the session core, so its stored list can be spoiled before
    // the app's first check reads it.
    const std::string chi = testing::uniqueLocalpart("chi");
    const auto userId = testing::registerDevserverAccount(server_.url(), chi, password(QString::fromStdString(chi)).toStdString());
    ASSERT_TRUE(userId);
    const QString user = QString::fromStdString(*userId);
    // Has to match the key the alert service reads; under another key the broken value would go
    // unnoticed and the test would prove nothing.
    const QString key = QStringLiteral("veska_known_devices_") + losslessKeyText(user);
    auto& prefs = platform::PreferencesStore::instance();
    prefs.setString(key, QStringLiteral("{not json"));

    // Captures from before the sign-in, because the device check runs as part of it.
    DebugConsoleCapture console;
    signIn(QString::fromStdString(chi), false);
    EXPECT_TRUE(console.contains(QStringLiteral("Security device check unavailable")));
    // The unreadable value stays as it was: the check neither replaces it with a new list nor
    // writes one under the other key.
    EXPECT_EQ(prefs.getString(key), QStringLiteral("{not json"));
    EXPECT_FALSE(prefs.contains(QStringLiteral("known_devices_") + user));
    EXPECT_TRUE(alerts().pendingAlerts().isEmpty());
}

TEST_F(SecurityAlertDevserverTest, ANewDeviceOurIdentityDoesNotSignReadsOnlyWhatIsSentAfterTheUserSaysItIsOurs)
{
    const QString dung = QString::fromStdString(testing::uniqueLocalpart("dung"));
    signIn(dung, true);
    // Gives the account the identity that the new device will lack a signature from.
    awaitTask(MatrixCryptoService::instance().bootstrapSecretStorage(password(dung)));
    // Sent as initial state, so the room is encrypted from its creation on.
    const Json encryption{{"type", "m.room.encryption"}, {"state_key", ""},
                          {"content", {{"algorithm", "m.megolm.v1.aes-sha2"}}}};
    const std::string roomId =
        awaitTask(service().client().api()->createRoom({{"name", "Riêng"}, {"initial_state", {encryption}}}));
    const NewDeviceAlert alert = newDeviceOf(dung);
    ASSERT_TRUE(alert);
    // The other device looks messages up in its own timeline, so it has to have the room first.
    ASSERT_TRUE(otherReadsUntil([&] { return other_->database().room(roomId).has_value(); }));
    // The session's device knows the new device's keys before it sends.
    awaitTask(MatrixCryptoService::instance().refreshOwnDeviceKeys());

    const std::string before = sendEncrypted(roomId, "Trước khi xác nhận", "alert-txn-1");
    // m.unverified is the Matrix code for a room key withheld from an unverified device. It shows
    // up in the reason for the failed decryption, which is what readByOther returns here.
    EXPECT_TRUE(otherReadsUntil([&] { return readByOther(roomId, before).find("m.unverified") != std::string::npos; }))
        << readByOther(roomId, before);

    awaitTask(alerts().confirmOwnDevice(alert));
    const std::string after = sendEncrypted(roomId, "Sau khi xác nhận", "alert-txn-2");
    EXPECT_TRUE(otherReadsUntil([&] { return readByOther(roomId, after) == "Sau khi xác nhận"; }))
        << readByOther(roomId, after);
    // Checked after the second message was read, when the other device does hold a key: that key
    // must not open what was sent before the confirmation.
    EXPECT_NE(readByOther(roomId, before), "Trước khi xác nhận");
}

} // namespace
} // namespace tessaly::core
