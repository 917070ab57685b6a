/*
 * Shows the album, media picker, location and sticker screens one at a time, clicks their items by
 * object name, and checks what they display and what they finish with. showScreen puts the screen
 * into a host item that adds each finished result to a list, which results() reads back. The host
 * only records and never closes the screen, so a test can make several choices in one scene. Going
 * back or clicking outside is recorded as well, as an invalid value.
 */
#include "tests/features/chat/qml_scene_fixture.h"

#include <QTest>

namespace tessaly::features::chat {
namespace {

using namespace Qt::StringLiterals;

// Each screen as its route shows it; the choices that close it are recorded.
class PrototypeScreensViewTest : public QmlSceneFixture {
protected:
    PrototypeScreensViewTest() : QmlSceneFixture({480, 800}) {}

    void showScreen(const QString& type, const QString& properties = {})
    {
        // The properties are QML text placed in the screen's body, so a string value needs its own
        // quotes, as in groupId below. Wrapping the result in a list keeps a result that is itself
        // a list as one entry.
        show(u"Item {\n    id: host\n    property var results: []\n    "_s + type +
                  u" {\n        objectName: \"screen\"\n        anchors.fill: parent\n        "_s + properties +
                  u"\n        onFinished: result => host.results = host.results.concat([result])\n    }\n}\n"_s);
        screen_ = item(u"screen"_s);
    }
    QVariantList results() const { return scene_->property("results").toList(); }
    QString title() { return text(u"prototypeScreenTitle"_s); }

    QQuickItem* screen_ = nullptr;
};

TEST_F(PrototypeScreensViewTest, TheAlbumShowsSamplePhotosVideosAndFilesFromTheBundle)
{
    showScreen(u"GroupMediaAlbumScreen"_s, u"groupId: \"!g:hs\""_s);
    EXPECT_EQ(title(), u"Media nhóm"_s);
    EXPECT_EQ(text(u"groupMediaAlbumTab_0"_s), u"Ảnh"_s);
    EXPECT_EQ(item(u"groupMediaAlbumPhotos"_s)->property("count").toInt(), 30);
    // The picture is looked up under its tile, since the same object name occurs in other tiles.
    QQuickItem* photo = item(u"samplePicture"_s, item(u"albumPhoto_4"_s));
    EXPECT_EQ(photo->property("source").toUrl().scheme(), u"qrc"_s) << "a bundled picture, never one from the network";
    EXPECT_TRUE(photo->property("source").toUrl().path().endsWith(u"photo_4.png"_s));
    EXPECT_EQ(photo->property("status").toInt(), 1) << "Image.Ready";
    shoot(u"prototype_album_photos"_s);

    click(item(u"groupMediaAlbumTab_1"_s));
    QQuickItem* film = item(u"albumVideo_0"_s);
    EXPECT_TRUE(item(u"samplePicture"_s, film)->property("source").toUrl().path().endsWith(u"video_0.png"_s));
    EXPECT_EQ(text(u"sampleBadgeText"_s, film), u"1:30"_s);
    // The tolerance leaves room for whole pixels: 232 by 130 gives 1.785 against 1.778.
    EXPECT_NEAR(film->width() / film->height(), 16.0 / 9.0, 0.02);
    shoot(u"prototype_album_videos"_s);

    click(item(u"groupMediaAlbumTab_2"_s));
    QQuickItem* files = item(u"groupMediaAlbumFiles"_s);
    EXPECT_EQ(files->property("count").toInt(), 15);
    // A view makes its rows only near the visible part, so the last one can be found only after
    // scrolling there and settling. Row 14 counts from zero and is titled Document_15.
    QMetaObject::invokeMethod(files, "positionViewAtEnd");
    settle();
    EXPECT_EQ(text(u"albumFileTitle"_s, item(u"albumFile_14"_s)), u"Document_15.pdf"_s);
    click(item(u"albumFileDownload"_s, item(u"albumFile_14"_s)));
    // A download leaves the screen open; only the back button below finishes it.
    EXPECT_TRUE(results().isEmpty());
    click(item(u"prototypeScreenBack"_s));
    ASSERT_EQ(results().size(), 1);
    EXPECT_FALSE(results()[0].isValid()) << "going back is no choice";
}

TEST_F(PrototypeScreensViewTest, TheMediaPickerNumbersTheTilesInSelectionOrderAndReturnsThem)
{
    showScreen(u"MediaPickerScreen"_s);
    EXPECT_EQ(title(), u"Chọn ảnh/video"_s);
    QQuickItem* done = item(u"mediaPickerDone"_s);
    // The label is read from the button's content item, which shows the count of chosen tiles.
    EXPECT_EQ(done->property("contentItem").value<QObject*>()->property("text").toString(), u"Xong (0)"_s);
    EXPECT_FALSE(done->isEnabled());
    EXPECT_TRUE(shown(item(u"sampleBadge"_s, item(u"mediaPickerTile_5"_s)))) << "a multiple of five shows 0:30";
    EXPECT_EQ(text(u"sampleBadgeText"_s, item(u"mediaPickerTile_5"_s)), u"0:30"_s);
    EXPECT_FALSE(shown(item(u"sampleBadge"_s, item(u"mediaPickerTile_6"_s))));

    // Clicking 7, 2, 9 numbers them 1, 2, 3. Dropping 2 closes the gap, so 9 moves from 3 to 2
    // while 7 stays 1, and the result is 7, 9 in click order, not in tile order.
    for (int tile : {7, 2, 9})
        click(item(u"mediaPickerTile_"_s + QString::number(tile)));
    EXPECT_EQ(text(u"mediaPickerOrder"_s, item(u"mediaPickerTile_9"_s)), u"3"_s);
    click(item(u"mediaPickerTile_2"_s));
    EXPECT_EQ(text(u"mediaPickerOrder"_s, item(u"mediaPickerTile_7"_s)), u"1"_s);
    EXPECT_EQ(text(u"mediaPickerOrder"_s, item(u"mediaPickerTile_9"_s)), u"2"_s);
    EXPECT_FALSE(shown(item(u"mediaPickerOrder"_s, item(u"mediaPickerTile_2"_s))));
    EXPECT_EQ(done->property("contentItem").value<QObject*>()->property("text").toString(), u"Xong (2)"_s);
    shoot(u"prototype_media_picker"_s);

    // The camera tile neither finishes the screen nor adds to the choice returned by the next
    // click.
    click(item(u"mediaPickerCamera"_s));
    EXPECT_TRUE(results().isEmpty());
    click(done);
    ASSERT_EQ(results().size(), 1);
    EXPECT_EQ(results()[0].toList(), (QVariantList{7, 9}));
}

TEST_F(PrototypeScreensViewTest, ShareLocationTellsWhichOfItsTwoChoicesWasTaken)
{
    showScreen(u"ShareLocationScreen"_s);
    EXPECT_EQ(title(), u"Chia sẻ vị trí"_s);
    shoot(u"prototype_share_location"_s);
    // Both choices can be clicked in one scene, since nothing here reacts to the first by closing
    // the screen.
    click(item(u"shareCurrentLocation"_s));
    click(item(u"shareLiveLocation"_s));
    EXPECT_EQ(results(), (QVariantList{u"current_location"_s, u"live_location"_s}));
}

TEST_F(PrototypeScreensViewTest, AStickerTileClosesWithItsTabAndIndex)
{
    showScreen(u"StickerPickerScreen"_s);
    // Half of the 800 pixel window the fixture asks for.
    EXPECT_EQ(item(u"stickerPickerPanel"_s)->height(), 400);
    QQuickItem* page = item(u"stickerPickerPage_0"_s);
    EXPECT_EQ(page->property("count").toInt(), 20);
    // Tiles 4 and 12 show the same emoji: the page repeats its emojis over its 20 tiles.
    EXPECT_EQ(item(u"sticker_12"_s, page)->property("sticker").toString(), u"🎉"_s);
    EXPECT_EQ(item(u"sticker_4"_s, page)->property("sticker").toString(), u"🎉"_s);
    shoot(u"prototype_sticker_picker"_s);

    click(item(u"stickerPickerTab_2"_s));
    QQuickItem* third = item(u"stickerPickerPage_2"_s);
    QMetaObject::invokeMethod(third, "positionViewAtEnd");
    settle();
    // Looked up under the third page, because the first page uses the same tile names. The result
    // names both parts: tab 2, tile 19.
    QQuickItem* last = item(u"sticker_19"_s, third);
    EXPECT_EQ(last->property("sticker").toString(), u"😎"_s);
    click(last);
    // A click outside the panel finishes without a choice, so the second result exists but is
    // invalid.
    click(item(u"stickerPickerOutside"_s));
    ASSERT_EQ(results().size(), 2);
    EXPECT_EQ(results()[0].toString(), u"sticker_2_19"_s);
    EXPECT_FALSE(results()[1].isValid());
}

} // namespace
} // namespace tessaly::features::chat
