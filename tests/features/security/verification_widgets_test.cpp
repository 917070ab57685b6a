/*
 * Checks the parts behind the device verification screens: state text becoming a screen phase,
 * device names becoming icons, QR codes being read and drawn, and a scanned code being handed on.
 * The phase and icon tests are plain tables of input and expected result. The rest share
 * matrixCode(), so a change to its layout or length affects the reader, drawing and controller
 * tests together. The reader test goes the whole way from bytes to picture to payload, while the
 * controller test feeds ready-made barcode maps and needs no image.
 */
#include "core/security/matrix_qr_payload.h"
#include "features/security/models/device_icons.h"
#include "features/security/models/verification_screen_phase.h"
#include "features/security/widgets/verification_qr_code.h"
#include "features/security/widgets/verification_qr_scanner_controller.h"
#include "shared/widgets/scanner/qr_barcode_reader.h"
#include "tests/support/photographed_qr.h"

#include <QSignalSpy>
#include <QVariantMap>
#include <gtest/gtest.h>

namespace tessaly::features::security {
namespace {

using Phase = VerificationScreenPhase;
using widgets::readQrCodes;

// Words are looked for anywhere in the text and the order of the checks matters: "done error"
// holds two known words and gives success, so "done" is tried before "error". Text without a known
// word, such as an empty string or "DONE", falls back to waitingPeer, not to failed.
TEST(VerificationScreenPhaseTest, FirstWordFoundDecides)
{
    const std::vector<std::pair<QString, Phase>> cases{
        {QString(), Phase::waitingPeer},
        {QStringLiteral("VerificationState.unknownState"), Phase::waitingPeer},
        {QStringLiteral("VerificationState.waitingAccept"), Phase::waitingPeer},
        {QStringLiteral("VerificationState.waitingKeys"), Phase::waitingPeer},
        {QStringLiteral("VerificationState.askAccept"), Phase::incomingRequest},
        {QStringLiteral("VerificationState.askChoice"), Phase::choosingMethod},
        {QStringLiteral("VerificationState.askSSSS"), Phase::needRecoveryKey},
        {QStringLiteral("VerificationState.askSas"), Phase::comparing},
        {QStringLiteral("VerificationState.showQRSuccess"), Phase::success},
        {QStringLiteral("VerificationState.confirmQRScan"), Phase::confirmQRScan},
        {QStringLiteral("VerificationState.waitingSas"), Phase::finishing},
        {QStringLiteral("VerificationState.done"), Phase::success},
        {QStringLiteral("VerificationState.error"), Phase::failed},
        // Before "done", although it holds it.
        {QStringLiteral("VerificationState.waitDone"), Phase::finishing},
        {QStringLiteral("done error"), Phase::success},
        {QStringLiteral("showSas"), Phase::comparing},
        {QStringLiteral("cancelled"), Phase::failed},
        {QStringLiteral("invalid"), Phase::failed},
        // The test is case-sensitive.
        {QStringLiteral("DONE"), Phase::waitingPeer},
        {QStringLiteral("Other.prefix.askSas"), Phase::comparing},
    };
    for (const auto& [text, phase] : cases)
        EXPECT_EQ(verificationScreenPhaseFromState(text), phase) << text.toStdString();
}

// A name can fit several groups, and the first one wins: "Edge on ANDROID" gives laptop although
// it also names a phone system. A name that fits none, or an empty one, gives "devices".
TEST(DeviceIconsTest, VerificationListGroupsAreTriedInOrder)
{
    const std::vector<std::pair<QString, QString>> cases{
        {QStringLiteral("Edge on ANDROID"), QStringLiteral("laptop")},
        {QStringLiteral("My iPhone"), QStringLiteral("phone_android")},
        {QStringLiteral("Tessaly Windows"), QStringLiteral("desktop_windows")},
        {QString(), QStringLiteral("devices")},
        {QStringLiteral("Thiết bị không tên"), QStringLiteral("devices")},
    };
    for (const auto& [name, icon] : cases)
        EXPECT_EQ(verificationDeviceIcon(name), icon) << name.toStdString();
    // Written in lower case here and as "iPhone" in the table: letter case must not change the
    // result.
    EXPECT_TRUE(isPhoneIcon(verificationDeviceIcon(QStringLiteral("iphone"))));
    EXPECT_FALSE(isPhoneIcon(verificationDeviceIcon(QStringLiteral("linux"))));
}

TEST(DeviceIconsTest, SessionListReadsNameAndId)
{
    // These rules differ from the verification list's: "Tessaly Windows" is a laptop here and
    // desktop_windows there. The id counts too: "Điện thoại" gets phone_iphone only through
    // "IPAD1".
    const std::vector<std::tuple<QString, QString, QString>> cases{
        {QStringLiteral("Chrome on Android"), QStringLiteral("ABC"), QStringLiteral("language")},
        {QStringLiteral("Tessaly Windows"), QStringLiteral("ABC"), QStringLiteral("laptop")},
        {QStringLiteral("Điện thoại"), QStringLiteral("IPAD1"), QStringLiteral("phone_iphone")},
        {QStringLiteral("Element"), QStringLiteral("XYZ"), QStringLiteral("phone_android")},
        {QStringLiteral("Máy cũ"), QStringLiteral("QWERTY"), QStringLiteral("devices")},
    };
    for (const auto& [name, id, icon] : cases)
        EXPECT_EQ(sessionDeviceIcon(name, id), icon) << name.toStdString();
}

// A verification code's bytes: "MATRIX", version 2, the mode, the
// transaction id, two keys and the shared secret, with every byte value.
QByteArray matrixCode(char mode)
{
    // The result is 104 bytes long whatever the mode: 6 + 1 + 1 for the header, 2 + 14 for the
    // transaction, 64 for the keys and 16 for the secret. The drawing test relies on that equal
    // length.
    QByteArray bytes("MATRIX");
    bytes.append(char(0x02)).append(mode);
    const QByteArray transaction("txn-0123456789");
    // The length takes two bytes, high byte first: 14 is written as 0x00 0x0E. A transaction id
    // over 255 bytes would not fit this shortcut.
    bytes.append(char(0)).append(char(transaction.size())).append(transaction);
    // 37 is odd, so the 64 values differ from each other modulo 256. Mode 0 starts 0, 37, 74 and
    // mode 1 starts 11, 48, 85, so codes of different modes differ in their keys as well.
    for (int i = 0; i < 64; ++i)
        bytes.append(char((i * 37 + mode * 11) & 0xFF));
    // The run 0xF0 to 0xFF is not valid UTF-8, so a reader that passed the bytes through text
    // would change them and fail the comparison.
    for (int i = 0; i < 16; ++i)
        bytes.append(char(0xF0 + i));
    return bytes;
}

TEST(QrBarcodeReaderTest, ReadsTheBytesOfEachModeUnchanged)
{
    for (const char mode : {char(0x00), char(0x01), char(0x02)}) {
        const QByteArray bytes = matrixCode(mode);
        // Checked before any picture is made, so that a mistake in matrixCode() is not taken for a
        // reading error. The mode is printed as a number because the character itself is
        // unprintable.
        ASSERT_TRUE(core::MatrixQrPayload::isValidMatrixQrBytes(bytes)) << int(mode);
        const auto codes = readQrCodes(testing::photographedQr(bytes));
        ASSERT_EQ(codes.size(), 1u) << int(mode);
        EXPECT_EQ(codes.front().bytes, bytes) << int(mode);
        // The last step of the trip: the payload built from the scanner's result must hold the
        // same bytes that were drawn.
        const auto payload = core::MatrixQrPayload::fromScannerBytes(codes.front().bytes, codes.front().text);
        ASSERT_TRUE(payload);
        EXPECT_EQ(payload->bytes(), bytes);
    }
}

TEST(QrBarcodeReaderTest, APictureWithoutCodeGivesNothing)
{
    QImage blank(200, 200, QImage::Format_RGB32);
    blank.fill(Qt::white);
    EXPECT_TRUE(readQrCodes(blank).empty());
    // A null image has no pixels at all and must also end in an empty list.
    EXPECT_TRUE(readQrCodes(QImage()).empty());
}

TEST(VerificationQrCodeTest, DrawsAtLevelLOrSaysWhyNot)
{
    // One object takes all the payloads in turn, so each setPayload() has to replace the size and
    // error left by the one before.
    VerificationQrCode code;
    code.setPayload(matrixCode(0x00));
    EXPECT_TRUE(code.errorText().isEmpty());
    // A byte segment at level L: the same length always needs the same version.
    const int modules = code.modules();
    code.setPayload(matrixCode(0x02));
    EXPECT_EQ(code.modules(), modules);
    // A QR code of version v is 17 + 4v modules wide, so the width less 17 divides by 4. Version
    // 40 gives 17 + 160 = 177, the width expected below.
    EXPECT_EQ((modules - 17) % 4, 0);

    // Version 40 at level L holds 2953 bytes.
    code.setPayload(QByteArray(2954, 'x'));
    EXPECT_FALSE(code.errorText().isEmpty());
    // A payload that cannot be drawn leaves no old code behind: the size drops to 0 along with the
    // error text.
    EXPECT_EQ(code.modules(), 0);
    code.setPayload(QByteArray(2953, 'x'));
    // One byte less fits, and the earlier error must be gone.
    EXPECT_TRUE(code.errorText().isEmpty());
    EXPECT_EQ(code.modules(), 177);
}

// Builds one detected code in the map form handleDetect() takes. Leaving out the text stands for a
// code that delivers bytes only.
QVariantMap barcode(const QByteArray& bytes, const QString& text = QString())
{
    return {{QStringLiteral("bytes"), bytes}, {QStringLiteral("text"), text}};
}

TEST(VerificationQrScannerControllerTest, OnlyRawBytesReachTheVerificationAndOnlyOnce)
{
    VerificationQrScannerController scanner;
    QSignalSpy payloads(&scanner, &VerificationQrScannerController::payload);

    // The first code has no bytes: the message shows and the second is not read.
    scanner.handleDetect({barcode({}, QStringLiteral("MATRIX text")), barcode(matrixCode(0x00))});
    EXPECT_EQ(scanner.errorText(), QStringLiteral("Thiết bị không cung cấp bytes QR chuẩn Matrix"));
    EXPECT_EQ(payloads.count(), 0);
    // A code without bytes does not use up the scanner, so the user can try again.
    EXPECT_FALSE(scanner.handled());

    scanner.handleDetect({});
    EXPECT_EQ(payloads.count(), 0);

    scanner.handleDetect({barcode(matrixCode(0x01))});
    ASSERT_EQ(payloads.count(), 1);
    EXPECT_EQ(payloads.front().front().toByteArray(), matrixCode(0x01));
    // A good code clears the message left by the failed attempt and closes the scanner to further
    // codes.
    EXPECT_TRUE(scanner.errorText().isEmpty());
    EXPECT_TRUE(scanner.handled());

    // A different valid code arriving later must not emit a second payload.
    scanner.handleDetect({barcode(matrixCode(0x02))});
    EXPECT_EQ(payloads.count(), 1);
}

} // namespace
} // namespace tessaly::features::security
