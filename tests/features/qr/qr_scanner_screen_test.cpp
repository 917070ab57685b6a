#include "tests/features/qr/qr_scanner_scene.h"
#include "tests/support/photographed_qr.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tessaly::features::qr {
namespace {

using namespace Qt::StringLiterals;

using QrScannerScreenTest = QrScannerScene;

TEST_F(QrScannerScreenTest, AValidUserClosesTheScannerAndOpensTheirProfile)
{
    showScanner(true);
    ASSERT_TRUE(cameraRunning());
    scan(u"https://matrix.to/#/@alice:example.org?via=example.org"_s);
    // Both conditions are awaited, since the stack can already have dropped the page while its
    // item still exists.
    ASSERT_TRUE(until([&] { return depth() == 1 && find(u"qrScannerScreen"_s, scene_) == nullptr; }));
    EXPECT_EQ(openedProfile(), u"@alice:example.org"_s);
    EXPECT_TRUE(snackText().isEmpty());
}

TEST_F(QrScannerScreenTest, ASignInRequestIsRefusedAndScanningResumesAfterIt)
{
    showScanner(true);
    scan(u"{\"i\":\"id\",\"k\":\"key\",\"v\":1}"_s);
    // The dialog is looked up before it has finished opening, hence the wait on its opened
    // property. The camera and the progress display are checked only after that.
    QObject* dialog = popup(u"qrSignInDialog"_s, item(u"qrScannerScreen"_s));
    ASSERT_TRUE(until([&] { return dialog->property("opened").toBool(); }));
    EXPECT_EQ(text(u"qrSignInTitle"_s), u"Liên kết thiết bị chưa khả dụng"_s);
    EXPECT_TRUE(shown(item(u"qrProcessing"_s)));
    EXPECT_FALSE(cameraRunning());
    // One code at a time: what the camera sees meanwhile is dropped.
    scan(u"@alice:example.org"_s);
    // Had the second code been taken, this valid user would have closed the scanner and brought
    // the depth to 1.
    EXPECT_EQ(depth(), 2);

    click(item(u"qrSignInUnderstood"_s));
    ASSERT_TRUE(until([&] { return !dialog->property("visible").toBool(); }));
    EXPECT_TRUE(cameraRunning());
    EXPECT_TRUE(shown(item(u"qrScanHint"_s)));
    EXPECT_EQ(depth(), 2);
}

TEST_F(QrScannerScreenTest, TextsNamingNoValidUserShowTheErrorAndScanningResumes)
{
    showScanner(true);
    const QString notOurs = u"Lỗi: Đây không phải mã QR của Tessaly"_s;
    struct Case {
        QString code;
        QString snack;
    };
    // The first four texts are either no JSON or no JSON object and share one message. The last is
    // an object whose "k" is null, so it is reported as an invalid code instead.
    for (const Case& c : {Case{u"@x"_s, notOurs}, Case{u"@a b:hs"_s, notOurs}, Case{u"BEGIN:VCARD"_s, notOurs},
                          Case{u"[1,2]"_s, notOurs},
                          Case{u"{\"i\":\"id\",\"k\":null,\"v\":1}"_s, u"Lỗi: Mã QR không hợp lệ"_s}}) {
        SCOPED_TRACE(c.code.toStdString());
        scan(c.code);
        EXPECT_EQ(snackText(), c.snack);
        EXPECT_TRUE(cameraRunning());
        EXPECT_FALSE(shown(item(u"qrProcessing"_s)));
        EXPECT_EQ(depth(), 2);
        // Several cases in a row expect the same message, so it is hidden each time. Otherwise a
        // case could pass on the message of the one before, and the check after the blank scan
        // could not expect an empty one.
        QMetaObject::invokeMethod(scene_, "hideCurrent");
    }
    // Spaces alone are no code: nothing happens.
    scan(u"   "_s);
    EXPECT_TRUE(snackText().isEmpty());
    EXPECT_TRUE(cameraRunning());
}

TEST_F(QrScannerScreenTest, WithoutACameraTheCodeIsReadFromAPicture)
{
    showScanner(false);
    EXPECT_EQ(text(u"fakeSourceText"_s),
              u"Không tìm thấy camera trên máy này. Bạn có thể đọc mã QR từ một tệp ảnh."_s);
    EXPECT_FALSE(shown(item(u"qrScanHint"_s)));

    QTemporaryDir dir;
    const QString blank = dir.filePath(u"blank.png"_s);
    // A readable picture without a code, so the error comes from the search for a code and not
    // from loading the file.
    QImage white(120, 120, QImage::Format_RGB32);
    white.fill(Qt::white);
    ASSERT_TRUE(white.save(blank));
    files_->answer = {blank};
    click(item(u"qrPickPicture"_s));
    ASSERT_TRUE(until([&] { return !snackText().isEmpty(); }));
    EXPECT_EQ(snackText(), u"Lỗi: Không tìm thấy mã QR trong ảnh"_s);
    // A single title also shows that the chooser was opened just once so far.
    EXPECT_EQ(files_->titles, QStringList{u"Chọn ảnh mã QR"_s});
    // The wait for a message above would otherwise leave the old error showing while the second
    // picture is read.
    QMetaObject::invokeMethod(scene_, "hideCurrent");

    const QString code = dir.filePath(u"code.png"_s);
    ASSERT_TRUE(testing::photographedQr("matrix:u/bob:example.org?action=chat").save(code));
    files_->answer = {code};
    click(item(u"qrPickPicture"_s));
    EXPECT_EQ(openedProfile(), u"@bob:example.org"_s);
    EXPECT_EQ(depth(), 1);
}

TEST_F(QrScannerScreenTest, TheCameraSourceSaysWhenTheMachineHasNoCamera)
{
    // No scanSource is given here, so the screen loads its own source, which is reached through
    // the item property.
    show(u"import Tessaly.Qr\nSnackBarMessenger { QrScannerScreen { anchors.fill: parent } }"_s);
    QQuickItem* source = item(u"qrScanSource"_s)->property("item").value<QQuickItem*>();
    ASSERT_NE(source, nullptr);
    // The text and the torch state checked below hold only without a camera, so the test is
    // skipped where there is one.
    if (source->property("hasCamera").toBool())
        GTEST_SKIP() << "this machine has a camera";
    EXPECT_EQ(text(u"cameraUnavailable"_s),
              u"Không tìm thấy camera trên máy này. Bạn có thể đọc mã QR từ một tệp ảnh."_s);
    EXPECT_TRUE(shown(item(u"qrPickPicture"_s)));
    EXPECT_EQ(source->property("torchState").toString(), u"unavailable"_s);
    // What the machine's sound server says of the media devices, not the view.
    view_.forgetWarnings(u"PulseAudioService"_s);
}

} // namespace
} // namespace tessaly::features::qr
