/*
 * Has a peer send a picture into an encrypted room and checks that the room screen draws it
 * decrypted, at the right size and in the right colours. The test waits in stages, each relying on
 * the one before: the timeline row becomes an image, the picture item exists, its status reaches
 * the expected value. Only then does it compare pixels of a grabbed frame with the colours the
 * file was made from.
 */
#include "features/chat/room_shell/timeline_list_model.h"
#include "tests/features/chat/room_screen_fixture.h"
#include "tests/support/next_signal.h"
#include "tests/support/png_bytes.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

namespace tessaly::features::chat {
namespace {

using core::Json;

const QColor kLeft(0x1e, 0x6f, 0xd9);
const QColor kRight(0xf2, 0x8c, 0x28);

// A picture whose two halves differ, so that a drawn one can be told apart.
QByteArray twoColourPng()
{
    // Columns 0 to 239 keep the left colour and 240 to 479 get the right one. PNG is lossless, so
    // exact colours can be expected after decoding.
    QImage image(480, 320, QImage::Format_RGB32);
    image.fill(kLeft);
    for (int y = 0; y < image.height(); ++y)
        for (int x = image.width() / 2; x < image.width(); ++x)
            image.setPixelColor(x, y, kRight);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The room screen with a matrix-nio peer in an encrypted room.
class MediaBubblesDevserverTest : public RoomScreenDevserverTest {
protected:
    // Waits until the list holds the event as a picture, as it does once
    // the event is decrypted.
    bool awaitImageRow(TimelineListModel& model, const QString& eventId)
    {
        const auto isImage = [&] {
            // Looked up anew on each check, since the row can move as other events arrive; a
            // negative row means the event isn't listed yet.
            const int row = model.indexOfKey(eventId);
            return row >= 0 &&
                   model.data(model.index(row), TimelineListModel::ContentKindRole).toString() == u"image";
        };
        return testing::rowsHold(&model, isImage);
    }
};

TEST_F(MediaBubblesDevserverTest, ThePeersEncryptedPictureShowsDecryptedInItsBubble)
{
    const QString roomId = encryptedRoomWithPeer("nio-picture", "Ảnh mã hoá");
    ASSERT_FALSE(roomId.isEmpty());
    QFile source(storeDir_.filePath(QStringLiteral("picture.png")));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write(twoColourPng());
    // Closing flushes the buffered bytes to disk before the peer is given the path.
    source.close();
    const Json sent = peer_.run({{"command", "send_file"}, {"room_id", roomId.toStdString()},
                                 {"path", source.fileName().toStdString()}, {"msgtype", "m.image"},
                                 {"mimetype", "image/png"}, {"body", "ảnh bí mật.png"}, {"w", 480}, {"h", 320}});
    ASSERT_TRUE(testing::ok(sent));
    const QString eventId = QString::fromStdString(sent.value("event_id", ""));

    ChatDetailController* chat = showRoom(roomId);
    ASSERT_NE(chat, nullptr);
    ASSERT_TRUE(awaitImageRow(*chat->timeline(), eventId));
    QQuickItem* picture = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Each try renders a frame, which gives the list a chance to create the delegate that
            // holds the picture.
            view_.window().grabWindow();
            return (picture = view_.findItem(QStringLiteral("matrixImagePicture"))) != nullptr;
        },
        tessaly::testing::kAwaitCeilingMs));
    // Loading may pass through several states, so each round waits for one change, five at most.
    // No events run between reading the status and creating the spy, so a change can't slip
    // through there.
    for (int round = 0; round < 5 && picture->property("status").toInt() != 2; ++round) {
        ASSERT_TRUE(QSignalSpy(picture, SIGNAL(statusChanged())).wait(tessaly::testing::kAwaitCeilingMs));
    }
    EXPECT_EQ(picture->property("status").toInt(), 2);
    // 280 × 186.7 for a 3:2 picture, decoded at 480 (its own width).
    EXPECT_DOUBLE_EQ(picture->width(), 280);
    EXPECT_EQ(picture->property("pictureSize").toSize(), QSize(480, 320));

    const QImage frame = view_.window().grabWindow();
    // The points lie a quarter of the width in from each side, at 70 and 210 of 280, well away
    // from the seam at 140 where scaling can blend the two colours. Scene positions serve directly
    // as pixel positions, which holds at a device pixel ratio of 1.
    const QPointF left = picture->mapToScene({picture->width() * 0.25, picture->height() / 2});
    const QPointF right = picture->mapToScene({picture->width() * 0.75, picture->height() / 2});
    EXPECT_EQ(frame.pixelColor(left.toPoint()), kLeft);
    EXPECT_EQ(frame.pixelColor(right.toPoint()), kRight);
    // The frame is saved only if the variable is set. The folder must already exist, because
    // saving doesn't create it, and the result has no effect on the test.
    if (const QString folder = qEnvironmentVariable("TESSALY_SCREENSHOT_DIR"); !folder.isEmpty())
        frame.save(QDir(folder).filePath(QStringLiteral("encrypted-picture.png")));
}

} // namespace
} // namespace tessaly::features::chat
