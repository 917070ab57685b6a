/*
 * Loads the chat's media widgets from short QML snippets into a real window and checks their
 * sizes, picture states, pixels and taps. Picture bytes come from the static ChatImageBytes cache,
 * which SetUp fills before a scene exists, so a widget either finds its event there or ends in a
 * failure. A test calls show() to build the scene, item() to reach a part by name and
 * awaitSettled() before it judges a picture. The upload bubble is fed a map that pendingRow()
 * reads out of a TimelineListModel instead. TearDown drops the scene and then turns collected QML
 * warnings into a failure.
 */
#include "app/app_root.h"
#include "core/media/pending_media_message.h"
#include "features/chat/media/chat_image_bytes.h"
#include "features/chat/room_shell/timeline_list_model.h"
#include "platform/state/provider_container.h"
#include "tests/core/temporary_preferences.h"
#include "tests/support/next_signal.h"
#include "tests/support/png_bytes.h"
#include "tests/support/qml_test_window.h"

#include <QQmlComponent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace tessaly::features::chat {
namespace {

using core::MediaUploadFailureReason;
using core::MediaUploadJob;
using core::MediaUploadKind;

// One flat colour, so scaling or cropping the picture leaves its inner pixels unchanged and a
// grabbed pixel can be compared for equality.
const QColor kPictureColour(0x22, 0x88, 0xdd);

// The views run without a room service, as before the session has one: only
// pictures already in memory can show.
class MediaBubblesViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app::AppRoot::setInstance(&root_);
        // The cache is static and outlives a test, so it is emptied here as well as in TearDown:
        // entries left by another test in the same process would otherwise let "$missing" or
        // "$gone" load.
        ChatImageBytes::clearStaticCacheForTesting();
        // The stored file is 400 × 200, a ratio of 2:1, and the expected picture sizes below
        // follow from it. Inside this namespace testing:: means tessaly::testing, which is why the
        // fixture's base class is written ::testing::Test.
        ChatImageBytes::saveToStaticCache(ChatImageBytes::staticKey(QStringLiteral("$picture")),
                                          testing::pngBytes({400, 200}, kPictureColour));
        ASSERT_TRUE(view_.showAndWaitExposed());
    }
    void TearDown() override
    {
        // The scene goes before the warnings are read, so that warnings raised while its bindings
        // are torn down count too, and while the engine in view_ and the AppRoot instance still
        // exist.
        scene_.reset();
        ChatImageBytes::clearStaticCacheForTesting();
        EXPECT_TRUE(view_.warnings().isEmpty()) << view_.warnings().join(u'\n').toStdString();
        // root_ is a member of the fixture and dies with it, so the static pointer must not
        // outlast this test.
        app::AppRoot::setInstance(nullptr);
    }

    // Wraps the body in an Item with the id scene, which lets a snippet declare properties and
    // write to them as scene.asked. scene_ owns the result and the returned pointer is borrowed; a
    // further call destroys the earlier scene. A failed load is recorded with the QML errors and
    // gives null, so callers wrap the call in ASSERT_TRUE.
    QQuickItem* show(const QString& body)
    {
        QQmlComponent component(&view_.engine());
        const QString scene = QStringLiteral("import QtQuick\nimport Tessaly.Chat\nItem {\nid: scene\n") + body +
                              QStringLiteral("\n}\n");
        // The text is compiled from memory; the URL is the base for relative names and the file
        // name that appears in QML errors.
        component.setData(scene.toUtf8(), QUrl(QStringLiteral("qrc:/tests/MediaBubblesScene.qml")));
        scene_.reset(qobject_cast<QQuickItem*>(component.create()));
        EXPECT_NE(scene_, nullptr) << component.errorString().toStdString();
        if (!scene_)
            return nullptr;
        // This sets the visual parent, without which nothing is drawn or clickable. Ownership
        // stays with scene_.
        scene_->setParentItem(view_.window().contentItem());
        scene_->setSize(view_.window().size());
        return scene_.get();
    }
    // A missing item is reported by name with EXPECT, since gtest's ASSERT macros return without a
    // value and so cannot be used in a function that returns one.
    QQuickItem* item(const QString& name)
    {
        QQuickItem* found = view_.findItem(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    // Waits for a picture item to settle on a shown picture or a failure.
    void awaitSettled(QQuickItem* picture)
    {
        // 2 is the status the tests expect of a shown picture, which leaves 3 for the failure.
        // These are the picture item's own numbers, not those of QML's Image, where 2 means
        // loading.
        const auto settled = [picture] {
            const int status = picture->property("status").toInt();
            return status == 2 || status == 3;
        };
        // An item that has already settled is not waited for, since no further signal would come.
        // Otherwise up to four status changes are followed. No change is lost between the check
        // and the new spy, because the event loop only runs inside wait().
        for (int i = 0; i < 4 && !settled(); ++i) {
            ASSERT_TRUE(QSignalSpy(picture, SIGNAL(statusChanged())).wait(tessaly::testing::kAwaitCeilingMs));
        }
    }
    // Grabs the whole window and reads the pixel at the item's local point mapped to the scene.
    // Scene coordinates serve directly as pixel indexes, which presumes a device pixel ratio of 1.
    QColor colourAt(QQuickItem* item, QPointF local)
    {
        const QImage frame = view_.window().grabWindow();
        const QPointF at = item->mapToScene(local);
        return frame.pixelColor(at.toPoint());
    }

    // The order of these members matters: root_ is built from providers_, and members are
    // destroyed in reverse, so scene_ would go before the engine in view_ even if TearDown had not
    // reset it.
    tessaly::testing::TemporaryPreferences prefs_;
    platform::ProviderContainer providers_;
    app::AppRoot root_{providers_};
    tessaly::testing::QmlTestWindow view_;
    std::unique_ptr<QQuickItem> scene_;
};

TEST_F(MediaBubblesViewTest, AnImageBubbleShowsItsPictureAtTheSizingRuleAndAsksForTheViewerOnATap)
{
    // The handler stores its arguments in a property of the scene, where the C++ side can read
    // them back after the tap.
    ASSERT_TRUE(show(QStringLiteral(R"(
    property var asked: []
    MatrixImageWidget {
        objectName: "bubble"
        roomId: "!r:hs"
        eventId: "$picture"
        fileName: "ảnh.png"
        mediaWidth: 1920
        mediaHeight: 1080
        onViewerRequested: (eventId, roomId, name) => scene.asked = [eventId, roomId, name]
    })")));
    QQuickItem* bubble = item(QStringLiteral("bubble"));
    QQuickItem* picture = item(QStringLiteral("matrixImagePicture"));
    // The frame follows the declared 1920 × 1080 and not the 400 × 200 file: 280 × 1080 / 1920 =
    // 157.5, where the file's ratio would give 140. It needs no loaded picture, so it is checked
    // before the wait.
    EXPECT_DOUBLE_EQ(bubble->width(), 280);
    EXPECT_DOUBLE_EQ(bubble->height(), 157.5);
    awaitSettled(picture);
    EXPECT_EQ(picture->property("status").toInt(), 2);
    // Decoded at 2.5 times the drawn width, never wider than the file.
    EXPECT_EQ(picture->property("pictureSize").toSize(), QSize(400, 200));
    EXPECT_FALSE(item(QStringLiteral("matrixImagePlaceholder"))->isVisible());
    EXPECT_FALSE(item(QStringLiteral("matrixImageRetry"))->isVisible());
    // (140, 78) is about the middle of the 280 × 157.5 bubble, so the point lies on the picture
    // however it is fitted into the frame.
    EXPECT_EQ(colourAt(picture, {140, 78}), kPictureColour);

    QTest::mouseClick(&view_.window(), Qt::LeftButton, {}, bubble->mapToScene({140, 78}).toPoint());
    EXPECT_EQ(scene_->property("asked").toStringList(),
              (QStringList{QStringLiteral("$picture"), QStringLiteral("!r:hs"), QStringLiteral("ảnh.png")}));
}

TEST_F(MediaBubblesViewTest, AnImageBubbleBoundsItsSizeAndOffersARetryWhenNothingCouldBeLoaded)
{
    // "$missing" has no bytes in the cache and there is no room service to fetch them, so the load
    // has to fail.
    ASSERT_TRUE(show(QStringLiteral(R"(
    MatrixImageWidget { objectName: "bubble"; roomId: "!r:hs"; eventId: "$missing"; maxWidth: 200; maxHeight: 100 })")));
    QQuickItem* bubble = item(QStringLiteral("bubble"));
    // 280 × 210.5 without a stored size, narrowed to 200 and then lowered to 100.
    EXPECT_NEAR(bubble->width(), 133, 0.01);
    EXPECT_DOUBLE_EQ(bubble->height(), 100);
    awaitSettled(item(QStringLiteral("matrixImagePicture")));
    // The same pointer is used again after the tap, so the tile has to be hidden on success rather
    // than destroyed.
    QQuickItem* retry = item(QStringLiteral("matrixImageRetry"));
    EXPECT_TRUE(retry->isVisible());
    EXPECT_FALSE(item(QStringLiteral("matrixImagePlaceholder"))->isVisible());

    // Once the bytes are there a tap on the tile shows them.
    ChatImageBytes::saveToStaticCache(ChatImageBytes::staticKey(QStringLiteral("$missing")),
                                      testing::pngBytes({100, 75}, kPictureColour));
    QTest::mouseClick(&view_.window(), Qt::LeftButton, {}, retry->mapToScene({20, 20}).toPoint());
    // awaitSettled() returns at once while the status is still 3, so this relies on the tap having
    // moved the status on by the time mouseClick returns.
    awaitSettled(item(QStringLiteral("matrixImagePicture")));
    EXPECT_FALSE(retry->isVisible());
    // The bubble is 133 wide, which would ask for more than 100 pixels, so the file's own size is
    // the limit here.
    EXPECT_EQ(item(QStringLiteral("matrixImagePicture"))->property("pictureSize").toSize(), QSize(100, 75));
}

TEST_F(MediaBubblesViewTest, AReplyThumbnailCropsItsPictureAndMarksAVideo)
{
    ASSERT_TRUE(show(QStringLiteral(R"(
    Row {
        ReplyMediaThumbnail { objectName: "image"; roomId: "!r:hs"; eventId: "$picture"; size: 36 }
        ReplyMediaThumbnail { objectName: "video"; roomId: "!r:hs"; eventId: "$picture"; size: 36; isVideo: true }
        ReplyMediaThumbnail { objectName: "unknownVideo"; roomId: "!r:hs"; eventId: "$gone"; size: 36; isVideo: true }
    })")));
    // The three thumbnails contain parts with the same names, so the search has to start at one
    // thumbnail instead of at the window.
    const auto part = [this](const char* thumbnail, const char* name) {
        return testing::findItem(item(QString::fromLatin1(thumbnail)), QString::fromLatin1(name));
    };
    for (const char* thumbnail : {"image", "video", "unknownVideo"})
        awaitSettled(part(thumbnail, "replyMediaThumbnailPicture"));
    // Twice its side: 72 pixels wide.
    EXPECT_EQ(part("image", "replyMediaThumbnailPicture")->property("pictureSize").toSize(), QSize(72, 36));
    // "image" and "video" show the same event and differ only in isVideo, so the play mark comes
    // from that flag and not from the bytes.
    EXPECT_FALSE(part("image", "replyMediaThumbnailPlay")->isVisible());
    EXPECT_TRUE(part("video", "replyMediaThumbnailPlay")->isVisible());
    // Covering the square: the corner of the square is picture too.
    EXPECT_EQ(colourAt(item(QStringLiteral("image")), {10, 10}), kPictureColour);
    // Without a picture the play mark stays away even for a video, and the icon for its kind takes
    // the tile instead.
    EXPECT_FALSE(part("unknownVideo", "replyMediaThumbnailPlay")->isVisible());
    QQuickItem* icon = part("unknownVideo", "replyMediaThumbnailIcon");
    EXPECT_TRUE(icon->isVisible());
    EXPECT_EQ(icon->property("name").toString(), QStringLiteral("videocam"));
}

// A freshly queued job that the cases move on to later stages. The id "j1" ends up in the row key
// "veska.pending.j1", and 400 × 200 fixes the 2:1 ratio of the bubble's frame, so changing either
// breaks the expectations below.
MediaUploadJob job(MediaUploadKind kind)
{
    return MediaUploadJob::queued({.id = QStringLiteral("j1"),
                                   .roomId = QStringLiteral("!r:hs"),
                                   .kind = kind,
                                   .fileName = QStringLiteral("tệp"),
                                   .mimeType = QStringLiteral("application/octet-stream"),
                                   .sizeBytes = 1000,
                                   .width = 400,
                                   .height = 200,
                                   .createdAt = QDateTime::currentDateTime()});
}

// The bubble's map as the room's list model gives it for the job.
QVariantMap pendingRow(const MediaUploadJob& job)
{
    // Going through the real model keeps the map's keys and values those the bubble gets in a
    // room. The key is read from row.pending, so pending has to be set first. The map is returned
    // by value and outlives the local model.
    TimelineRow row;
    row.kind = TimelineRowKind::pending;
    row.pending = core::PendingMediaMessage(job);
    row.key = row.pending->localId();
    TimelineListModel model;
    model.setRows({row});
    return model.data(model.index(0), TimelineListModel::PendingRole).toMap();
}

TEST_F(MediaBubblesViewTest, APendingMediaBubbleFollowsItsUploadStage)
{
    // red is judged by the card's border width, veil covers both the veil and the progress item,
    // and a null cancel means that the button is hidden.
    struct Case {
        const char* name;
        MediaUploadJob job;
        const char* icon;
        const char* status;
        bool red;
        bool veil;
        bool retry;
        const char* cancel;
    };
    // A waiting job can be cancelled, a failed one removed, and one already in its sending step
    // offers neither. Of the two failures only the network one offers a retry. The click check at
    // the end uses cases[2], so the order of these rows matters.
    const Case cases[] = {
        {"audio", job(MediaUploadKind::audio), "music_note", "Đang chờ gửi", false, true, false, "Huỷ"},
        {"too large", job(MediaUploadKind::video).markFailed({MediaUploadFailureReason::tooLarge, std::nullopt}),
         "videocam", "Tệp quá lớn so với giới hạn của máy chủ", true, false, false, "Xoá"},
        {"network", job(MediaUploadKind::file).markFailed({MediaUploadFailureReason::network, std::nullopt}),
         "insert_drive_file", "Mất kết nối, hãy thử lại", true, false, true, "Xoá"},
        {"sending", job(MediaUploadKind::file).startUploading().startSending(QStringLiteral("mxc://hs/a")),
         "insert_drive_file", "Đang gửi", false, true, false, nullptr},
    };
    // The bubble starts with an empty map, which must not raise QML warnings either. concat()
    // makes a new array, so that assigning it updates the property. The bubble is 400 wide, but
    // its frame stays at 280.
    ASSERT_TRUE(show(QStringLiteral(R"(
    property var pending: ({})
    property var asked: []
    PendingMediaBubble {
        objectName: "bubble"
        width: 400
        rowKey: "veska.pending.j1"
        pending: scene.pending
        onRetryRequested: key => scene.asked = scene.asked.concat(["retry " + key])
        onCancelRequested: key => scene.asked = scene.asked.concat(["cancel " + key])
    })")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One bubble goes through the stages in turn, so a part left over from the stage before
        // would be noticed.
        scene_->setProperty("pending", pendingRow(c.job));
        QCoreApplication::processEvents();
        EXPECT_EQ(item(QStringLiteral("pendingMediaKindIcon"))->property("name").toString(), QString::fromUtf8(c.icon));
        EXPECT_TRUE(item(QStringLiteral("pendingMediaKindIcon"))->isVisible());
        EXPECT_EQ(item(QStringLiteral("pendingMediaStatus"))->property("text").toString(), QString::fromUtf8(c.status));
        // border is a grouped property, reached as an object of its own; a width above 1 marks the
        // failed card.
        EXPECT_EQ(item(QStringLiteral("pendingMediaCard"))->property("border").value<QObject*>()->property("width")
                      .toDouble() > 1,
                  c.red);
        EXPECT_EQ(item(QStringLiteral("pendingMediaVeil"))->isVisible(), c.veil);
        EXPECT_EQ(item(QStringLiteral("pendingMediaProgress"))->isVisible(), c.veil);
        EXPECT_EQ(item(QStringLiteral("pendingMediaRetry"))->isVisible(), c.retry);
        EXPECT_EQ(item(QStringLiteral("pendingMediaCancel"))->isVisible(), c.cancel != nullptr);
        if (c.cancel) {
            EXPECT_EQ(item(QStringLiteral("pendingMediaCancel"))->property("text").toString(),
                      QString::fromUtf8(c.cancel));
        }
        // The frame keeps the job's ratio: 280 wide, 2:1.
        EXPECT_DOUBLE_EQ(item(QStringLiteral("pendingMediaFrame"))->height(), 140);
    }
    // The buttons name the row they belong to.
    scene_->setProperty("pending", pendingRow(cases[2].job));
    QCoreApplication::processEvents();
    // Emits the button's signal directly, so this checks the key that is handed on and not where
    // the button lies.
    QMetaObject::invokeMethod(item(QStringLiteral("pendingMediaRetry")), "clicked");
    QMetaObject::invokeMethod(item(QStringLiteral("pendingMediaCancel")), "clicked");
    EXPECT_EQ(scene_->property("asked").toStringList(),
              (QStringList{QStringLiteral("retry veska.pending.j1"), QStringLiteral("cancel veska.pending.j1")}));
}

} // namespace
} // namespace tessaly::features::chat
