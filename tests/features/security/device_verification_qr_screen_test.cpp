/*
 * Drives the QR verification screen against a homeserver and a second device of the same account,
 * watching the screen's controller and the state on both sides. SetUp brings the two devices to
 * the point where a method is chosen and wraps our side in a coordinator, which openQrScreen hands
 * to the route. From there one test scans the other device's code, one lets that device scan ours,
 * and one opens the route without a coordinator. What one side does shows on the other after a
 * sync, so steps and waits alternate and their order matters.
 */
#include "core/security/verification_coordinator.h"
#include "features/security/screens/device_verification_qr_controller.h"
#include "features/security/widgets/verification_qr_scanner_controller.h"
#include "platform/matrix/client_encryption.h"
#include "platform/matrix/verification_manager.h"
#include "shared/widgets/scanner/qr_barcode_reader.h"
#include "tests/features/security/security_screen_fixture.h"
#include "tests/platform/matrix/verifying_device.h"
#include "tests/support/photographed_qr.h"

#include <QDateTime>
#include <QVariantMap>

namespace tessaly::testing {
namespace {

using features::security::DeviceVerificationQrController;
using features::security::VerificationQrScannerController;
using platform::matrix::KeyVerification;
using State = platform::matrix::verification::VerificationState;
using Coordinator = std::shared_ptr<core::VerificationCoordinator>;

// Used for the app's sign-in and for the second device, as both log in to one account.
const QString kQrPassword = QStringLiteral("qr-screen-pw-1");

// What the camera reads off the other device's screen: their code drawn,
// photographed with a quiet zone and decoded.
QVariantList detectionOf(const std::vector<std::uint8_t>& code)
{
    // The length goes along with the pointer because the code is binary: a zero byte inside it
    // must not end the array.
    return widgets::detection(
        widgets::readQrCodes(testing::photographedQr(QByteArray(reinterpret_cast<const char*>(code.data()), qsizetype(code.size())))));
}

// The app's session asks another device of the account, one of our own
// library with QR codes, which answers ready.
class DeviceVerificationQrScreenTest : public SecurityScreenTest {
protected:
    void SetUp() override
    {
        SecurityScreenTest::SetUp();
        // The time in milliseconds gives each set-up its own account name, unless two start within
        // the same millisecond.
        const QString user = QStringLiteral("qrscreen") + QString::number(QDateTime::currentMSecsSinceEpoch());
        signIn(user, kQrPassword);
        old_ = std::make_unique<VerifyingDevice>(server_.url(), user.toStdString(), kQrPassword.toStdString());
        // A fatal assertion inside a helper leaves just that helper; the macro makes SetUp stop as
        // well.
        ASSERT_NO_FATAL_FAILURE(dismissNewDeviceAlerts());
        ASSERT_TRUE(old_->bootstrapCrossSigning());
        const std::string userId = service().userId()->toStdString();
        auto& machine = service().client().encryption()->machine();
        // Matrix QR codes carry the account's master key, so our side has to hold the one that
        // old_ has just created before a code can be made or checked.
        ASSERT_TRUE(syncUntil([&] { return machine.masterKey(userId).has_value(); }));
        awaitTask(core::MatrixCryptoService::instance().refreshOwnDeviceKeys());
        // Knowledge is needed in both directions: old_ must have our device in its list before our
        // request reaches it.
        ASSERT_TRUE(old_->syncUntil([&] { return old_->knowsDevice(userId, *service().client().deviceId()); }));
        ours_ = awaitTask(service().client().verification()->requestOwnDevices(old_->deviceId()));
        // incoming() is null until a sync delivers the request, so theirs_ is taken after this
        // wait.
        ASSERT_TRUE(old_->syncUntil([&] { return old_->incoming() != nullptr; }));
        theirs_ = old_->incoming();
        awaitTask(theirs_->accept());
        ASSERT_TRUE(syncUntil([&] { return ours_->state() == State::askChoice; }));
        coordinator_ = std::make_shared<core::VerificationCoordinator>(ours_);
    }

    // Our client syncs until the check holds.
    bool syncUntil(const std::function<bool()>& done)
    {
        return waitUntil(&service().client(), &platform::matrix::MatrixClient::synced, done);
    }

    // Finds the controller by object name once the pushed page has settled. The lookup can give
    // null, so callers assert on it first. The route gets a copy of the shared pointer and the
    // test keeps its own.
    DeviceVerificationQrController* openQrScreen()
    {
        router_->push(QStringLiteral("/security/verify-qr"), QVariant::fromValue(coordinator_));
        settle();
        return child<DeviceVerificationQrController>(QStringLiteral("qrVerificationController"));
    }

    std::unique_ptr<VerifyingDevice> old_;
    // Neither check is owned here: ours_ comes from the app client's verification manager, theirs_
    // from old_, and both are plain pointers that must not be used after their source is gone.
    KeyVerification* ours_ = nullptr;
    KeyVerification* theirs_ = nullptr;
    Coordinator coordinator_;
};

// One verification goes through a refusal and then a success, which shows that a bad code does not
// use it up.
TEST_F(DeviceVerificationQrScreenTest, ScanningTheirCodeSucceedsAndABadCodeSaysSo)
{
    auto* controller = openQrScreen();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->page(), QStringLiteral("tabs"));
    ASSERT_FALSE(controller->qrCode().isEmpty());
    EXPECT_EQ(text(QStringLiteral("qrOtherDevice")), QString::fromStdString(old_->deviceId()));
    shot(QStringLiteral("verification-qr-my-code"));

    // A code cut short is refused: the page says so and stays.
    std::vector<std::uint8_t> wrong = *theirs_->qrCode();
    // Twenty bytes keep the genuine start of the code: the fixed header takes 10, leaving 10 for
    // all the rest, while the two keys alone need 64.
    wrong.resize(20);
    controller->scanned(QByteArray(reinterpret_cast<const char*>(wrong.data()), qsizetype(wrong.size())));
    ASSERT_TRUE(waitUntil(controller, &DeviceVerificationQrController::changed,
                          [&] { return !controller->errorText().isEmpty(); }));
    EXPECT_EQ(controller->errorText(), QStringLiteral("Không thể quét mã QR. Vui lòng thử lại."));
    EXPECT_EQ(controller->page(), QStringLiteral("tabs"));

    // Their real code, as the camera decodes it, goes through the scanner's rules.
    clickAnywhere(QStringLiteral("qrTab_scanCamera"));
    settle();
    // The scanner is looked up after the tab has been clicked and has settled, as it belongs to
    // that tab.
    auto* scanner = child<VerificationQrScannerController>(QStringLiteral("qrScannerController"));
    ASSERT_NE(scanner, nullptr);
    const QVariantList detection = detectionOf(*theirs_->qrCode());
    ASSERT_EQ(detection.size(), 1);
    scanner->handleDetect(detection);
    ASSERT_TRUE(waitUntil(controller, &DeviceVerificationQrController::changed,
                          [&] { return controller->page() == QStringLiteral("success"); }))
        << ours_->qrScanError();
    // The text left by the refused code has to be gone once a scan succeeds.
    EXPECT_TRUE(controller->errorText().isEmpty());
    // Our side is not done yet: the other device still has to confirm that it was scanned, which
    // the last steps do.
    EXPECT_EQ(ours_->state(), State::showQRSuccess);
    settle();
    shot(QStringLiteral("verification-qr-success"));

    ASSERT_TRUE(reaches(*old_, theirs_, State::confirmQRScan));
    awaitTask(theirs_->confirmQrScan());
    EXPECT_TRUE(syncUntil([&] { return ours_->state() == State::done; }));
}

TEST_F(DeviceVerificationQrScreenTest, TheirScanOfOurCodeIsConfirmedHere)
{
    auto* controller = openQrScreen();
    ASSERT_NE(controller, nullptr);
    const QByteArray ourCode = controller->qrCode();
    ASSERT_FALSE(ourCode.isEmpty());
    // The other device scans the bytes our screen shows, taken from the controller without a
    // picture in between.
    awaitTask(theirs_->scanQrCode(std::vector<std::uint8_t>(ourCode.begin(), ourCode.end())));
    ASSERT_TRUE(waitUntil(controller, &DeviceVerificationQrController::changed,
                          [&] { return controller->page() == QStringLiteral("confirmation"); }));
    settle();
    shot(QStringLiteral("verification-qr-confirm"));
    click(QStringLiteral("qrConfirm"));
    ASSERT_TRUE(waitUntil(controller, &DeviceVerificationQrController::changed,
                          [&] { return controller->page() == QStringLiteral("success"); }));
    // Here the success page goes with a finished verification, unlike after our own scan, because
    // the confirmation was ours to give.
    EXPECT_EQ(ours_->state(), State::done);
    EXPECT_TRUE(reaches(*old_, theirs_, State::done));
}

TEST_F(DeviceVerificationQrScreenTest, WithoutACoordinatorItLeadsToTheDeviceList)
{
    // The route receives a string where it expects a coordinator. The one made in SetUp exists but
    // is not passed, so the controller has to cope with the wrong type.
    router_->push(QStringLiteral("/security/verify-qr"), QVariant::fromValue(QStringLiteral("DEVICE")));
    settle();
    auto* controller = child<DeviceVerificationQrController>(QStringLiteral("qrVerificationController"));
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->page(), QStringLiteral("noCoordinator"));
    EXPECT_TRUE(shown(QStringLiteral("qrToDeviceList")));
}

} // namespace
} // namespace tessaly::testing
