/*
 * Loads a small QML surface where a drop zone feeds an attachment intake, hands three local files
 * to the zone's own intake object, and reads the outcome back from properties on the root item.
 * The zone checks each size against the bound limit and forwards the rest, and the intake then
 * splits media from documents and words the toast. Both refusal signals append to one list, so a
 * file refused twice would show up there.
 */
#include "features/social/utils/post_attachment_intake.h"
#include "features/social/utils/social_paste_drop_intake.h"
#include "tests/support/qml_test_window.h"

#include <QDir>
#include <QFile>
#include <QQmlComponent>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tessaly::features::social {
namespace {

using namespace Qt::StringLiterals;

// A surface as the composer and the editor wire it: its zone takes the
// intake's limit and hands what it receives to the intake.
TEST(PostAttachmentIntakeViewTest, ADropReachesTheIntakeThroughTheZoneAndAFileOverTheLimitIsNamed)
{
    testing::QmlTestWindow view;
    QQmlComponent component(&view.engine());
    component.setData(R"(
import QtQuick
import Tessaly.Social
Item {
    property string toast
    property string firstName
    property bool firstIsVideo
    property int documents: -1
    property var refusals: []
    PostAttachmentIntake {
        id: intake
        objectName: "intake"
        surface: PostAttachmentIntake.Editor
        limitBytes: 1024
        onTaken: (media, files, text) => {
            toast = text
            firstName = media[0].name
            firstIsVideo = intake.isVideo(media[0])
            documents = files.length
        }
        onRefused: text => refusals = refusals.concat([text])
    }
    SocialPasteDropZone {
        limitBytes: intake.limitBytes
        onFilesReceived: files => intake.takeFiles(files)
        onFileRefused: text => refusals = refusals.concat([text])
    }
}
)",
                      QUrl(u"qrc:/test/PostAttachmentSurface.qml"_s));
    ASSERT_FALSE(component.isError()) << component.errorString().toStdString();
    std::unique_ptr<QObject> root(component.create());
    ASSERT_NE(root, nullptr);

    QTemporaryDir folder;
    // The QFile closes when the lambda returns, so the bytes are on disk before takeUrls looks at
    // the file.
    const auto fileWith = [&](const QString& name, const QByteArray& bytes) {
        QFile file(QDir(folder.path()).filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return QUrl::fromLocalFile(file.fileName());
    };
    auto* zoneIntake = root->findChild<SocialPasteDropIntake*>();
    ASSERT_NE(zoneIntake, nullptr);
    EXPECT_EQ(zoneIntake->limitBytes(), 1024);
    // With a limit of 1024, the 3-byte clip and the 3-byte text pass and the 2048-byte PDF does
    // not. The call still returns true for such a mixed drop.
    EXPECT_TRUE(zoneIntake->takeUrls(
        {fileWith(u"clip.mov"_s, "mov"), fileWith(u"lớn.pdf"_s, QByteArray(2048, 'p')), fileWith(u"ghi chú.txt"_s, "txt")}));
    EXPECT_EQ(root->property("refusals").toStringList(),
              QStringList{u"lớn.pdf: Tệp quá lớn so với giới hạn của máy chủ"_s});
    EXPECT_EQ(root->property("toast").toString(), u"Đã thêm 2 tệp đính kèm"_s);
    EXPECT_EQ(root->property("firstName").toString(), u"clip.mov"_s);
    EXPECT_TRUE(root->property("firstIsVideo").toBool());
    // The property starts at -1, so 1 proves that onTaken ran and counted the text file alone.
    EXPECT_EQ(root->property("documents").toInt(), 1);
    EXPECT_TRUE(view.warnings().isEmpty()) << view.warnings().join(u'\n').toStdString();
}

} // namespace
} // namespace tessaly::features::social
