/*
 * Checks the new device alert and the alert about a replaced own identity against a running
 * devserver. The fixture signs in one client through the session, and each test then signs in a
 * second client to the same account and waits for the alert to open. From there the tests answer
 * through the controllers and check the route, the server's device list or the client's encryption
 * state. The device alert must be open before it can be answered, and it holds back the identity
 * alert until then.
 */
#include "core/security/security_alert_service.h"
#include "app/l10n_object.h"
#include "core/l10n/app_localizations.h"
#include "features/home/overlays/new_device_alert_controller.h"
#include "features/home/overlays/own_identity_alert_controller.h"
#include "platform/matrix/client_encryption.h"
#include "tests/features/home/overlays/signed_in_overlay_fixture.h"
#include "tests/platform/matrix/devserver_client.h"
#include "tests/support/view_shots.h"

#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace tessaly::features::home {
namespace {

using tessaly::testing::awaitTask;

// A second device signs in to the signed-in account while the window shows
// the in-app notification listener; any QML warning fails.
class NewDeviceAlertDevserverTest : public testing::SignedInOverlayTest {
protected:
    void SetUp() override
    {
        SignedInOverlayTest::SetUp();
        // Run while the account has just its first device, so the device that signs in later is
        // the new one.
        awaitTask(core::SecurityAlertService::instance().checkNewDevices(session().client()));
        // A failed ASSERT inside show only leaves show itself; the macro makes SetUp stop too,
        // before scene_ is used.
        ASSERT_NO_FATAL_FAILURE(show("InAppNotificationListener"));
        alerts_ = scene_->findChild<NewDeviceAlertController*>(QStringLiteral("newDeviceAlerts"));
        ASSERT_NE(alerts_, nullptr);
    }
    // The dialog of the device that just signed in.
    bool deviceSignsIn()
    {
        // The alert may open during the awaits below, so the loop asks isOpen before it waits. A
        // change can also arrive with the alert still closed, hence the loop; a full ceiling
        // without any change gives false.
        QSignalSpy changed(alerts_, &NewDeviceAlertController::changed);
        other_ = tessaly::testing::loggedInClient(QUrl(url_), otherDir_, "overlay-an", "pw-overlay", "");
        awaitTask(other_->encryption()->sendOutgoingRequests());
        while (!alerts_->isOpen())
            if (!changed.wait(tessaly::testing::kAwaitCeilingMs))
                return false;
        return true;
    }
    // Valid only after deviceSignsIn has succeeded: before that there is no second client to ask.
    QString otherId() const { return QString::fromStdString(*other_->deviceId()); }
    QString textOf(const char* name)
    {
        return tessaly::testing::findOverlayItem(view_, QString::fromLatin1(name))->property("text").toString();
    }

    NewDeviceAlertController* alerts_ = nullptr;
    // Declared before the client that keeps its data there, so the client is destroyed first and
    // the directory removed after it.
    QTemporaryDir otherDir_;
    std::unique_ptr<platform::matrix::MatrixClient> other_;
};

TEST_F(NewDeviceAlertDevserverTest, ANewDeviceAsksWhetherItWasTheUserAndItWasOpensItsVerification)
{
    ASSERT_TRUE(deviceSignsIn());
    // This is the label with the device's name, not the dialog itself; it becomes visible together
    // with the dialog.
    QQuickItem* dialog = tessaly::testing::findOverlayItem(view_, QStringLiteral("newDeviceName"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->isVisible(); }, tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(textOf("newDeviceName"), QStringLiteral("Thiết bị mới"));
    // The time of the last activity stands in the middle and varies between runs, so only the
    // start and the end, which holds the device id, are compared.
    EXPECT_TRUE(textOf("newDeviceDetail").startsWith(QStringLiteral("Chưa xác thực · Hoạt động cuối ")));
    EXPECT_TRUE(textOf("newDeviceDetail").endsWith(QStringLiteral(" · ") + otherId()));
    tessaly::testing::saveViewShot(view_.window(), QStringLiteral("new_device_alert"));

    QSignalSpy navigate(alerts_, &NewDeviceAlertController::navigate);
    alerts_->itWasMe();
    ASSERT_EQ(navigate.size(), 1);
    EXPECT_EQ(navigate.front().at(0).toString(),
              QStringLiteral("/verify-device/") + QString::fromLatin1(QUrl::toPercentEncoding(otherId())));
    EXPECT_FALSE(alerts_->isOpen());
    EXPECT_TRUE(core::SecurityAlertService::instance().pendingAlerts().isEmpty()) << "shown once, never again";
    // The answer lets the device have room keys from now on.
    const auto confirmed = [&] {
        // Looks among the user's own devices in the session client's encryption state, not on the
        // server. It is polled, because the flag may be set after itWasMe has returned.
        auto& client = session().client();
        for (const auto& device : client.encryption()->machine().devices(*client.userId()))
            if (device.deviceId == other_->deviceId() && device.ownerConfirmed)
                return true;
        return false;
    };
    EXPECT_TRUE(QTest::qWaitFor(confirmed, tessaly::testing::kAwaitCeilingMs));
}

TEST_F(NewDeviceAlertDevserverTest, NotMeSignsTheDeviceOutAfterTheConfirmation)
{
    ASSERT_TRUE(deviceSignsIn());
    // This only moves the alert to its confirmation step; the sign-out starts with signOutDevice,
    // which takes the account's password.
    alerts_->notMe();
    EXPECT_TRUE(alerts_->confirming());
    QQuickItem* password = tessaly::testing::findOverlayItem(view_, QStringLiteral("newDevicePassword"));
    ASSERT_NE(password, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return password->isVisible(); }, tessaly::testing::kAwaitCeilingMs));
    tessaly::testing::saveViewShot(view_.window(), QStringLiteral("new_device_sign_out"));
    QSignalSpy reported(alerts_, &NewDeviceAlertController::reported);
    alerts_->signOutDevice(QStringLiteral("pw-overlay"));
    ASSERT_TRUE(reported.wait(tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(reported.front().at(0).toString(), QStringLiteral("✅ Đã ngắt kết nối thiết bị lạ thành công!"));
    QStringList devices;
    // Asks the server afresh, so the test does not rest on what the alert itself reports.
    for (const auto& device : awaitTask(session().client().getDevices()))
        devices << QString::fromStdString(device.deviceId);
    EXPECT_FALSE(devices.contains(otherId()));
    EXPECT_FALSE(alerts_->isOpen());
}

// Our identity replaced from the other device: said after the device alert
// left the screen, once, leading to the verification of this device.
TEST_F(NewDeviceAlertDevserverTest, AReplacedOwnIdentityIsSaidOnceAfterTheDeviceAlert)
{
    // The device alert stays open through the whole key exchange below, which is what lets the
    // test see the identity alert being held back.
    ASSERT_TRUE(deviceSignsIn());
    auto* identity = scene_->findChild<OwnIdentityAlertController*>(QStringLiteral("ownIdentityAlert"));
    ASSERT_NE(identity, nullptr);
    platform::matrix::MatrixClient& client = session().client();
    const std::string own = client.userId().value_or("");
    // The order makes the change count: the first master key is uploaded, seen by this client and
    // marked as verified, and only then is it replaced. The client must have seen each key before
    // the next step, since the change is judged against the verified one.
    const std::string first = tessaly::testing::uploadFreshCrossSigningKeys(*other_, "pw-overlay");
    ASSERT_TRUE(tessaly::testing::masterKeyListed(client, own, first));
    ASSERT_TRUE(client.encryption()->machine().setMasterKeyVerified(own, first));
    const std::string replaced = tessaly::testing::uploadFreshCrossSigningKeys(*other_, "pw-overlay");
    ASSERT_TRUE(tessaly::testing::masterKeyListed(client, own, replaced));
    ASSERT_TRUE(client.encryption()->machine().identityChanged(own));
    EXPECT_FALSE(identity->isOpen()) << "one alert on screen at a time";

    alerts_->itWasMe();
    QSignalSpy changed(identity, &OwnIdentityAlertController::changed);
    // The spy starts after itWasMe, so an alert opened within that call would send no further
    // signal; isOpen is asked first for that case.
    ASSERT_TRUE(identity->isOpen() || changed.wait(tessaly::testing::kAwaitCeilingMs));
    ASSERT_TRUE(identity->isOpen());
    QQuickItem* title = tessaly::testing::findOverlayItem(view_, QStringLiteral("ownIdentityTitle"));
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return title->isVisible(); }, tessaly::testing::kAwaitCeilingMs));
    // The expected words come from the labels the item itself uses, so the comparison holds in
    // whichever language the window shows.
    const core::L10n* labels = app::L10nObject::of(title);
    ASSERT_NE(labels, nullptr);
    EXPECT_EQ(textOf("ownIdentityTitle"), labels->text(core::l10n::Label::ownIdentityChanged));
    EXPECT_EQ(textOf("ownIdentityVerify"), labels->text(core::l10n::Label::verifyThisDevice));
    tessaly::testing::saveViewShot(view_.window(), QStringLiteral("own_identity_alert"));

    QSignalSpy navigate(identity, &OwnIdentityAlertController::navigate);
    identity->verify();
    ASSERT_EQ(navigate.size(), 1);
    EXPECT_EQ(navigate.front().at(0).toString(), QStringLiteral("/security/device-verification"));
    EXPECT_FALSE(identity->isOpen());
    EXPECT_FALSE(core::SecurityAlertService::instance().pendingOwnIdentityChange()) << "shown once, never again";
    EXPECT_TRUE(client.encryption()->machine().identityChanged(own)) << "only a verification makes it ours";
}

} // namespace
} // namespace tessaly::features::home
