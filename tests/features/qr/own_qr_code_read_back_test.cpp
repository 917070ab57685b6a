/*
 * Draws the user's own QR code on the real profile screen, saves the drawn square as a picture,
 * and compares what ZXingReader and zbarimg read in it with the exact expected text, first for the
 * contact card and then for the permalink. The permalink picture then goes to the scanner scene
 * through the scripted file selector, so the app's drawing and its scanning are checked against
 * each other as well.
 */
#include "tests/features/profile/fake_qr_profile_session.h"
#include "tests/features/qr/qr_scanner_scene.h"
#include "tests/support/environment_scope.h"
#include "tests/support/process_runner.h"

#include <QPainter>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace tessaly::features::qr {
namespace {

const QString kUserId = u"@anh.duong:hs.example"_s;
// The expected card carries this name unchanged, so a broken encoding of the Vietnamese letters or
// an escape added to the comma or semicolon fails the comparison.
const QString kUserName = u"Nguyễn Thị Ánh Dương - NV07 - Phòng Kỹ thuật, Hà Nội; Việt Nam"_s;

// The own QR code as the screen draws it, read back by two independent
// readers, then shown to the app's own scanner as a picture file.
class OwnQrCodeReadBackTest : public QrScannerScene {
protected:
    // The white square the screen draws the code on, inside a margin as the
    // card round it leaves one, saved as a picture.
    QString saveDrawnCode(const QString& name)
    {
        settle();
        QQuickItem* square = item(u"qrCode"_s)->parentItem();
        // The scene position may be fractional, and toAlignedRect grows to whole pixels so no edge
        // is cut: a 200 wide square at x 10.5 gives x 10 and width 201.
        const QRect area = square->mapRectToScene(QRectF(0, 0, square->width(), square->height())).toAlignedRect();
        const QImage drawn = view_.window().grabWindow().copy(area);
        // The extra 48 pixels are two margins of 24, which is why the drawing starts at 24, 24.
        // Readers need a quiet zone round the code to find it.
        QImage picture(drawn.width() + 48, drawn.height() + 48, QImage::Format_RGB32);
        picture.fill(Qt::white);
        // The painter is a temporary that ends with this statement, so painting is finished before
        // the picture is saved.
        QPainter(&picture).drawImage(24, 24, drawn);
        const QString path = dir_.filePath(name);
        EXPECT_TRUE(picture.save(path));
        return path;
    }

    // What each reader reads in the picture, as UTF-8 text.
    static QStringList readBack(const QString& path)
    {
        QStringList read;
        const testing::ProcessResult zxing = testing::runProcess({.program = u"ZXingReader"_s,
                                                                  .arguments = {u"-format"_s, u"QRCode"_s,
                                                                                u"-bytes"_s, path}});
        EXPECT_EQ(zxing.exitCode, 0) << zxing.standardError.toStdString();
        read << QString::fromUtf8(zxing.standardOutput);
        const testing::ProcessResult zbar = testing::runProcess(
            {.program = u"zbarimg"_s, .arguments = {u"--raw"_s, u"-q"_s, u"-Sbinary"_s, path}});
        EXPECT_EQ(zbar.exitCode, 0) << zbar.standardError.toStdString();
        read << QString::fromUtf8(zbar.standardOutput);
        return read;
    }

    QTemporaryDir dir_;
    // A member rather than a local, so the setting is in place before the test body starts and
    // holds until the fixture goes. The URL line of the expected card depends on it.
    const testing::EnvironmentScope site_{"TESSALY_ORGANISATION_WEBSITE_URL", "https://orvex.example"};
};

TEST_F(OwnQrCodeReadBackTest, TheDrawnCodeReadsBackExactlyAndTheScannerOpensThatUser)
{
    for (const QString& tool : {u"ZXingReader"_s, u"zbarimg"_s}) {
        if (QStandardPaths::findExecutable(tool).isEmpty())
            GTEST_SKIP() << tool.toStdString() << " is not installed";
    }
    const profile::FakeQrProfileSession session(kUserId,
                                                platform::matrix::UserProfile{kUserName.toStdString(), std::nullopt});
    show(u"import Tessaly.Profile\nSnackBarHost { QrCodeProfileScreen { objectName: \"page\"; anchors.fill: parent } }"_s);
    // The card contains the name, so the picture is taken only once the screen shows it.
    ASSERT_TRUE(until([&] { return text(u"qrDisplayName"_s) == kUserName; }));

    const QString card = u"BEGIN:VCARD\nVERSION:3.0\nFN:"_s + kUserName
        + u"\nORG:Công ty Cổ phần Orvex\nNOTE:Tessaly Matrix ID: "_s + kUserId
        + u"\nURL:https://orvex.example\nEND:VCARD"_s;
    // At most one closing newline is forgiven, since a command line reader may end its output with
    // one. Any other extra or missing character fails.
    for (const QString& read : readBack(saveDrawnCode(u"card.png"_s)))
        EXPECT_EQ(read.chopped(read.endsWith(u'\n') ? 1 : 0), card);

    click(item(u"qrKindMatrix"_s));
    const QString permalink = u"https://matrix.to/#/"_s + kUserId;
    const QString linkPicture = saveDrawnCode(u"link.png"_s);
    for (const QString& read : readBack(linkPicture))
        EXPECT_EQ(read.chopped(read.endsWith(u'\n') ? 1 : 0), permalink);

    // The profile page has to go before the scanner is shown, and the pointer is cleared so
    // nothing can reach the deleted scene.
    delete scene_;
    scene_ = nullptr;
    showScanner(false);
    files_->answer = {linkPicture};
    click(item(u"qrPickPicture"_s));
    EXPECT_EQ(openedProfile(), kUserId);
}

} // namespace
} // namespace tessaly::features::qr
