/*
 * Runs the media viewers end to end: a peer sends encrypted files into a room, the client receives
 * and decrypts them, and the QML viewer shows, plays or opens them. SetUp sends a picture and then
 * a film and waits until both are readable, so a test starts with those two in the room. show()
 * builds the scene and hands back its popup, openPopup() opens it, and the click and wait helpers
 * drive it by item name. Server, sync, animation and player work asynchronously, so each such step
 * is awaited before the next one depends on it.
 */
#include "app/app_root.h"
#include "core/media/playback_files.h"
#include "features/chat/media_viewer/room_media_viewer_controller.h"
#include "features/chat/media_viewer/video_playback.h"
#include "platform/state/provider_container.h"
#include "tests/core/rooms/encrypted_peer_room.h"
#include "tests/features/chat/media_viewer_test_support.h"
#include "tests/support/file_url_recorder.h"
#include "tests/support/qml_test_window.h"
#include "tests/support/quick_items.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMediaPlayer>
#include <QPainter>
#include <QQmlComponent>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

namespace tessaly::features::chat {
namespace {

using core::Json;
using State = VideoPlayback::State;

// The room media viewer, opened on eventId.
const char* const kViewerScene = R"(import QtQuick
import Tessaly.Chat
Item {
    id: root
    anchors.fill: parent
    required property string roomId
    required property string eventId
    property alias popup: viewer
    RoomMediaViewer { id: viewer; roomId: root.roomId; initialEventId: root.eventId }
})";

// A picture a user can tell apart in a screenshot.
QByteArray posterPng()
{
    // A colour gradient with a line of text, encoded as PNG in memory. The same bytes serve as the
    // well-declared photo and as the picture sent under a raw type.
    QImage image(480, 300, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 480, 300);
    sky.setColorAt(0, QColor(0x0E, 0x74, 0x90));
    sky.setColorAt(1, QColor(0xF5, 0x9E, 0x0B));
    painter.fillRect(image.rect(), sky);
    painter.setPen(Qt::white);
    painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 28, QFont::Bold));
    painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("Ảnh mã hoá"));
    // Painting has to be finished before the image is saved.
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// The room media viewer and the image viewer over an encrypted room into
// which a matrix-nio peer sent a picture and a film; offscreen, any QML
// warning fails the test.
class MediaViewerDevserverTest : public core::EncryptedPeerRoomTest {
protected:
    void SetUp() override
    {
        // Set before the base class starts anything, so that temporary files go under temp_, where
        // playbackCopies() looks for the decrypted film. The variable holds for the whole process.
        qputenv("TMPDIR", temp_.path().toUtf8());
        core::EncryptedPeerRoomTest::SetUp();
        app::AppRoot::setInstance(&root_);
        ASSERT_TRUE(view_.showAndWaitExposed());
        roomId_ = encryptedRoomWithPeer("nio-viewer", "Ảnh mã hoá");
        ASSERT_FALSE(roomId_.isEmpty());
        rooms().retainRoomTimeline(roomId_);
        rooms().getOrCreateTimeline(roomId_);
        // The order of sending matters: the viewer lists the newest first, so the film becomes
        // page 0 and the picture page 1.
        photo_ = sendFile("photo.png", posterPng(), "m.image", "image/png", "ảnh biển.png");
        film_ = sendFile("clip.webm", testing::fixtureFilm(), "m.video", "video/webm", "clip.webm");
        // sendFile() only records a failure and may return an empty id, so the setup stops here
        // instead of waiting for events that cannot arrive.
        ASSERT_FALSE(photo_.isEmpty());
        ASSERT_FALSE(film_.isEmpty());
        // A failed ASSERT inside a helper leaves just that helper; this wrapper makes it stop the
        // setup as well. TearDown runs even then.
        ASSERT_NO_FATAL_FAILURE(waitForMessages({photo_, film_}));
    }
    void TearDown() override
    {
        // scene_ is null if no scene was made or the test has deleted it itself, and deleting null
        // does nothing. As the scene goes first, warnings from its destruction are still counted.
        delete scene_;
        EXPECT_TRUE(view_.warnings().isEmpty()) << view_.warnings().join(u'\n').toStdString();
        app::AppRoot::setInstance(nullptr);
        // Clears leftover film copies while the folder in temp_ still exists, since the members
        // are destroyed after TearDown.
        core::PlaybackFiles::removeAll();
        core::EncryptedPeerRoomTest::TearDown();
    }

    // Writes the bytes to a file and has the peer send it by path, so the peer must see the same
    // file system. Type, MIME type and name are passed on as given and need not fit the bytes,
    // which the last test makes use of. Returns the event id, or an empty string when the answer
    // has none.
    QString sendFile(const char* path, const QByteArray& bytes, const char* msgtype, const char* mime, const char* body)
    {
        QFile source(storeDir_.filePath(QString::fromLatin1(path)));
        EXPECT_TRUE(source.open(QIODevice::WriteOnly) && source.write(bytes) == bytes.size());
        // Flushes the bytes to disk before the peer opens the file.
        source.close();
        const Json sent = peer_.run({{"command", "send_file"}, {"room_id", roomId_.toStdString()},
                                     {"path", source.fileName().toStdString()}, {"msgtype", msgtype},
                                     {"mimetype", mime}, {"body", body}});
        EXPECT_TRUE(testing::ok(sent)) << sent.dump();
        return QString::fromStdString(sent.value("event_id", ""));
    }

    // The scene's root passes roomId and eventId on to its popup as it is made.
    // Until the room's messages hold these events, decrypted.
    void waitForMessages(const QStringList& eventIds)
    {
        // Adds one for each cached message that is among the ids and no longer of the encrypted
        // type, and compares the sum with the number of ids, so the ids given must be distinct. A
        // message that has arrived but is not yet decrypted keeps the wait going.
        const auto readable = [&] {
            int found = 0;
            for (const core::TimelineMessage& message : rooms().getCachedMessages(roomId_))
                found += eventIds.contains(message.eventId) && message.type != core::MessageType::encrypted;
            return found == eventIds.size();
        };
        ASSERT_TRUE(testing::waitUntil(&client(), &platform::matrix::MatrixClient::synced, readable));
    }
    QObject* show(const char* qml, const QString& eventId)
    {
        QQmlComponent component(&view_.engine());
        component.setData(qml, QUrl(QStringLiteral("qrc:/tests/MediaViewerScene.qml")));
        // The scene's root declares roomId and eventId as required, so they have to be supplied
        // while it is created; setting them afterwards would be too late and creation would fail.
        scene_ = qobject_cast<QQuickItem*>(component.createWithInitialProperties(
            {{QStringLiteral("roomId"), roomId_}, {QStringLiteral("eventId"), eventId}}));
        EXPECT_NE(scene_, nullptr) << component.errorString().toStdString();
        if (!scene_)
            return nullptr;
        // The root fills its parent and the popup needs a window to open in; both come from this
        // visual parent. It does not take ownership, so scene_ still has to be deleted.
        scene_->setParentItem(view_.window().contentItem());
        return scene_->property("popup").value<QObject*>();
    }
    void openPopup(QObject* popup)
    {
        // open() only starts the opening. The opened property turns true after the enter
        // transition, and clicks before that could hit parts still in motion.
        QMetaObject::invokeMethod(popup, "open");
        ASSERT_TRUE(
            testing::waitUntil(popup, SIGNAL(opened()), [popup] { return popup->property("opened").toBool(); }));
    }
    // Gives null without reporting a failure, so click() and the wait helpers check the result
    // themselves.
    QQuickItem* item(const QString& name) const { return view_.findItem(name); }
    void click(const QString& name)
    {
        QQuickItem* target = item(name);
        // A click is sent to a position in the window, so on a hidden target it would land on
        // whatever lies there instead.
        ASSERT_TRUE(target && target->isVisible()) << name.toStdString();
        testing::clickQuickItem(view_.window(), target);
    }
    void waitForPicture(const QString& name)
    {
        QQuickItem* picture = item(name);
        ASSERT_NE(picture, nullptr) << name.toStdString();
        // 2 is the status of a shown picture. A picture that fails never gets there, so the
        // failure appears as a wait that ran out.
        ASSERT_TRUE(testing::waitUntil(picture, SIGNAL(statusChanged()),
                                       [&] { return picture->property("status").toInt() == 2; }));
    }
    // With TESSALY_VIEW_SHOTS set, the window as a user sees it, for a look.
    void shoot(const char* name)
    {
        // Does nothing while the variable is unset or empty. The folder has to exist already, and
        // a failed save does not fail the test.
        const QString folder = qEnvironmentVariable("TESSALY_VIEW_SHOTS");
        if (!folder.isEmpty())
            view_.window().grabWindow().save(QDir(folder).filePath(QString::fromUtf8(name) + QStringLiteral(".png")));
    }
    // Until the pager came to rest on that page.
    void waitForPage(int index)
    {
        QQuickItem* pager = item(QStringLiteral("roomMediaPager"));
        ASSERT_NE(pager, nullptr);
        // Pages lie side by side, so page 1 of a pager 1000 wide rests at contentX 1000. Equality
        // is asked for on purpose: a pager that is merely close is still moving.
        const auto at = [&] { return pager->property("contentX").toReal() == index * pager->width(); };
        ASSERT_TRUE(testing::waitUntil(pager, SIGNAL(contentXChanged()), at));
    }
    QStringList playbackCopies() const
    {
        // Lists file names only; if the folder does not exist the list is empty, which counts as
        // no copies.
        return QDir(QDir(temp_.path()).filePath(core::PlaybackFiles::kFolderName)).entryList(QDir::Files);
    }

    // Declared first and so destroyed last among these members, after the view and the app root
    // that may still use files in it.
    QTemporaryDir temp_;
    platform::ProviderContainer providers_;
    app::AppRoot root_{providers_};
    testing::QmlTestWindow view_{QSize(1000, 700)};
    // Owned by the fixture although it is a plain pointer. A test that deletes it early has to set
    // it to null, or TearDown would delete it twice.
    QQuickItem* scene_ = nullptr;
    QString roomId_;
    QString photo_;
    QString film_;
};

TEST_F(MediaViewerDevserverTest, TheRoomsEncryptedPictureAndFilmOpenInTheViewerAndPlayOnOnePlayer)
{
    QObject* viewer = show(kViewerScene, photo_);
    ASSERT_NE(viewer, nullptr);
    auto* media = viewer->property("controller").value<RoomMediaViewerController*>();
    ASSERT_NE(media, nullptr);
    // The viewer's list fills after the scene is made; the picture and the film make 2.
    ASSERT_TRUE(testing::waitUntil(media, SIGNAL(countChanged()), [&] { return media->count() == 2; }));
    ASSERT_NO_FATAL_FAILURE(openPopup(viewer));

    EXPECT_EQ(media->currentIndex(), 1) << "newest first: the film, then the picture";
    EXPECT_EQ(item(QStringLiteral("roomMediaCounter"))->property("text").toString(), QStringLiteral("2 / 2"));
    ASSERT_NO_FATAL_FAILURE(waitForPicture(QStringLiteral("roomImagePicture")));
    EXPECT_TRUE(item(QStringLiteral("room_media_copy_button"))->isVisible());
    shoot("room_media_viewer_picture");

    // Thumbnails carry the event id in their name, so this goes to the film whatever its position.
    click(QStringLiteral("room_media_thumb_") + film_);
    ASSERT_TRUE(testing::waitUntil(media, SIGNAL(currentChanged()), [&] { return media->currentIndex() == 0; }));
    // currentIndex changes before the pager has finished scrolling, and the play button can be
    // clicked reliably only once the page is at rest.
    ASSERT_NO_FATAL_FAILURE(waitForPage(0));
    EXPECT_TRUE(item(QStringLiteral("roomMediaTopBar"))->isVisible()) << "a thumbnail's tap is its own";
    // Looks inside the film's own page, so a playback object elsewhere in the viewer cannot be
    // taken for it.
    auto* playback = qobject_cast<VideoPlayback*>(item(QStringLiteral("video_") + film_)
                                                      ->findChild<VideoPlayback*>(QStringLiteral("roomVideoPlayback")));
    ASSERT_NE(playback, nullptr);
    EXPECT_FALSE(item(QStringLiteral("room_media_copy_button"))->isVisible());
    click(QStringLiteral("roomVideoPlayButton"));
    ASSERT_TRUE(testing::waitUntil(playback, SIGNAL(stateChanged()),
                                   [&] { return playback->state() == State::Ready; }));
    shoot("room_media_viewer_film");
    const QList<QMediaPlayer*> players = playback->findChildren<QMediaPlayer*>();
    // Once ready, playback has made one player and one copy of the film on disk. Both are compared
    // again further down, after the replay and after the view is gone.
    ASSERT_EQ(players.size(), 1);
    ASSERT_EQ(playbackCopies().size(), 1);
    // The film is played to its end, so that the next click on the same button starts a replay
    // rather than pausing.
    ASSERT_TRUE(testing::waitUntil(players.first(), SIGNAL(mediaStatusChanged(QMediaPlayer::MediaStatus)),
                                   [&] { return players.first()->mediaStatus() == QMediaPlayer::EndOfMedia; }));
    click(QStringLiteral("roomVideoPlayButton"));
    ASSERT_TRUE(testing::waitUntil(playback, SIGNAL(playingChanged()), [&] { return playback->playing(); }));
    // Compares pointers: a player that was replaced would fail here although the number stayed at
    // one.
    EXPECT_EQ(playback->findChildren<QMediaPlayer*>(), players) << "a second play reuses the page's player";

    view_.sendKey(Qt::Key_Escape);
    // Checked without a wait, as opened turns false as soon as closing begins.
    EXPECT_FALSE(viewer->property("opened").toBool());
    // Deleted here and not left to TearDown, whose removeAll() would clear the copies anyway and
    // hide whether the view does so by itself.
    delete scene_;
    scene_ = nullptr;
    EXPECT_TRUE(playbackCopies().isEmpty()) << "the film's copy goes with its view";
}

TEST_F(MediaViewerDevserverTest, ThePeersEncryptedPictureOpensInTheImageViewer)
{
    // This dialog takes eventId where the room viewer takes initialEventId, so it has its own
    // scene. show() still relies on the same three root properties: roomId, eventId and popup.
    QObject* dialog = show(R"(import QtQuick
import Tessaly.Chat
Item {
    id: root
    anchors.fill: parent
    required property string roomId
    required property string eventId
    property alias popup: dialog
    VeskaImageViewerDialog { id: dialog; roomId: root.roomId; eventId: root.eventId; fileName: "ảnh biển.png" }
})", photo_);
    ASSERT_NE(dialog, nullptr);
    ASSERT_NO_FATAL_FAILURE(openPopup(dialog));
    ASSERT_NO_FATAL_FAILURE(waitForPicture(QStringLiteral("imageViewerPicture")));
    EXPECT_FALSE(item(QStringLiteral("imageViewerUnsupported"))->isVisible());
    shoot("image_viewer_dialog");
}

TEST_F(MediaViewerDevserverTest, OpeningOutsideRunsOnlyAKnownPictureAfterAYesAndSavesAnythingElse)
{
    // Both files are declared as something they are not: PNG bytes under image/x-raw with a .raw
    // name, and a shell script under a video MIME type in a plain file message.
    const QString raw = sendFile("scan", posterPng(), "m.image", "image/x-raw", "scan.raw");
    const QString script = sendFile("run", "#!/bin/sh\necho owned\n", "m.file", "video/unknown", "run.bin");
    ASSERT_NO_FATAL_FAILURE(waitForMessages({raw, script}));
    QObject* viewer = show(kViewerScene, raw);
    ASSERT_NE(viewer, nullptr);
    auto* media = viewer->property("controller").value<RoomMediaViewerController*>();
    // The two files from SetUp and these two make 4, so the script is listed as media on account
    // of its declared type.
    ASSERT_TRUE(testing::waitUntil(media, SIGNAL(countChanged()), [&] { return media->count() == 4; }));
    ASSERT_NO_FATAL_FAILURE(openPopup(viewer));
    ASSERT_EQ(media->current().value(QStringLiteral("eventId")).toString(), raw);
    // A press on a pager still moving to its page stops the pager instead of clicking.
    ASSERT_NO_FATAL_FAILURE(waitForPage(media->currentIndex()));
    // Has to exist before the first click, as it records the file URLs the viewer asks to have
    // opened.
    testing::FileUrlRecorder files;
    EXPECT_TRUE(item(QStringLiteral("room_media_codec_fallback_") + raw)->isVisible());

    auto* confirm = viewer->findChild<QObject*>(QStringLiteral("roomMediaOpenDialog"));
    ASSERT_NE(confirm, nullptr);
    // Attached before the click so that no opening is missed. It keeps counting until the end of
    // the test, where the script must not have added to it.
    QSignalSpy asked(confirm, SIGNAL(opened()));
    click(QStringLiteral("room_media_codec_open_") + raw);
    ASSERT_TRUE(testing::waitUntil(confirm, SIGNAL(opened()), [&] { return asked.count() > 0; }))
        << "a picture is opened only after a yes";
    // The dialog is up but not yet answered, so nothing may have been opened so far.
    EXPECT_TRUE(files.opened.isEmpty());
    click(QStringLiteral("roomMediaOpenDialogConfirm"));
    ASSERT_EQ(files.opened.size(), 1);
    EXPECT_EQ(QFileInfo(files.opened.first().toLocalFile()).suffix(), QStringLiteral("png"))
        << "named by what it is, not by the sender's .raw";

    click(QStringLiteral("room_media_thumb_") + script);
    ASSERT_TRUE(testing::waitUntil(media, SIGNAL(currentChanged()), [&] {
        return media->current().value(QStringLiteral("eventId")).toString() == script;
    }));
    ASSERT_NO_FATAL_FAILURE(waitForPage(media->currentIndex()));
    auto* messenger = view_.findItem(QStringLiteral("roomMediaMessenger"));
    ASSERT_NE(messenger, nullptr);
    click(QStringLiteral("room_media_codec_open_") + script);
    // The download message shows that the click has been handled; without waiting for it, the
    // unchanged counts below would prove nothing.
    ASSERT_TRUE(testing::waitUntil(messenger, SIGNAL(currentChanged()), [&] {
        return messenger->property("message").toString().startsWith(QStringLiteral("Đang tải"));
    }));
    EXPECT_EQ(asked.count(), 1) << "nothing else is offered to be opened";
    EXPECT_EQ(files.opened.size(), 1) << "the script is saved, never opened";
}

} // namespace
} // namespace tessaly::features::chat

