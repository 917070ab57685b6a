/*
 * Checks how a post's text, media grid and file rows draw and react, with most tests changing the
 * post through the feed state while one scene stays up. The fixture builds the three views over
 * post id 'p', and showPost then replaces that post, so the views must follow the state on their
 * own. Taps are observed through signal spies, or through the toast for refused links. One test
 * drives PostTextState directly with a directory of its own. The last test uses the plain feed
 * fixture to check what the paste zone takes from the clipboard.
 */
#include "feed_scene_fixture.h"
#include "core/theme/app_typography.h"
#include "features/social/utils/social_file_utils.h"
#include "features/social/widgets/post_text_state.h"
#include "shared/widgets/feedback/veska_toast.h"

#include <QClipboard>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>

#include <QSignalSpy>

namespace tessaly::features::social {
namespace {

using namespace Qt::StringLiterals;

// A post's text, media grid and file rows side by side, over a post the test writes.
class PostRegionsViewTest : public FeedSceneTest {
protected:
    // The three views name the same post id, so a single state change reaches them all. The text
    // view's words are written here and do not come from the post.
    void SetUp() override
    {
        FeedSceneTest::SetUp();
        show(u"import Tessaly.Social\n"
             "Column { width: 600\n"
             "  PostText { objectName: 'text'; width: 600; postId: 'p'; text: 'Chào @zed:hs nhé' }\n"
             "  PostMediaGrid { objectName: 'grid'; width: 600; postId: 'p' }\n"
             "  PostFileList { objectName: 'files'; width: 600; postId: 'p' }\n"
             "}"_s);
    }
    // Replaces the whole feed with the one post 'p'. The types are matched to the addresses by
    // position and may be fewer than them; left out, the post has no types at all.
    void showPost(QStringList mediaUrls, QStringList mediaTypes = {}, QList<core::SocialFileAttachment> files = {})
    {
        core::PostDto base = post(u"p"_s, u"@an:hs"_s);
        setState(core::FeedState{.posts = {base.copyWith({.fileAttachments = std::move(files),
                                                           .mediaTypes = std::move(mediaTypes),
                                                           .mediaUrls = std::move(mediaUrls)})}});
    }
    static QStringList mxcUrls(int count)
    {
        QStringList urls;
        for (int i = 0; i < count; ++i)
            urls << u"mxc://hs/m%1"_s.arg(i);
        return urls;
    }
    // Fetches the singleton from the view's own engine, so it is the same toast object the QML
    // code uses.
    widgets::VeskaToast& toast()
    {
        return *view_.engine().singletonInstance<widgets::VeskaToast*>(qmlTypeId("Tessaly.Widgets", 1, 0, "VeskaToast"));
    }
    QQuickItem* grid() { return item(u"grid"_s); }
};

TEST_F(PostRegionsViewTest, LaysOutOneTwoOrThreeTilesWithTheRestCounted)
{
    struct Case {
        int count;
        QStringList shownTiles;
        // Two tiles share the width less a gap of 3: (600 - 3) / 2 = 298.5, and they are square.
        // From three pictures on the height stays at 337.5, which is 600 * 9 / 16.
        double height; // of the grid, 600 wide
        // Counts the pictures beyond the first two, the one under the label included: 4 pictures
        // give "+2" and 10 give "+8". With exactly three there is no label.
        QString overflow;
    };
    const Case cases[] = {
        {0, {}, 0, QString()},
        {1, {u"postMediaSingle"_s}, 160, QString()},
        {2, {u"postMediaTile0"_s, u"postMediaTile1"_s}, 298.5, QString()},
        {3, {u"postMediaTileLarge"_s, u"postMediaTileSide0"_s, u"postMediaTileSide1"_s}, 337.5, QString()},
        {4, {u"postMediaTileLarge"_s, u"postMediaTileSide0"_s, u"postMediaTileSide1"_s}, 337.5, u"+2"_s},
        {10, {u"postMediaTileLarge"_s, u"postMediaTileSide0"_s, u"postMediaTileSide1"_s}, 337.5, u"+8"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        // The grid is kept between cases, so going from one count to the next also checks that it
        // rearranges itself.
        showPost(mxcUrls(c.count));
        EXPECT_DOUBLE_EQ(grid()->height(), c.height);
        for (const QString& name : c.shownTiles)
            EXPECT_TRUE(shown(find(name, grid()))) << name.toStdString();
        // With fewer than three pictures there is no such tile; both pointers then stay null and
        // count as "no label" below.
        QQuickItem* third = find(u"postMediaTileSide1"_s, grid());
        QQuickItem* overflow = third ? find(u"postMediaOverflow"_s, third) : nullptr;
        EXPECT_EQ(overflow && overflow->isVisible(), !c.overflow.isEmpty());
        if (!c.overflow.isEmpty()) {
            EXPECT_EQ(text(u"postMediaOverflowText"_s, overflow), c.overflow);
        }
    }
    // Two squares and the gap fill the width: 298.5 + 3 + 298.5 = 600.
    showPost(mxcUrls(2));
    QQuickItem* right = find(u"postMediaTile1"_s, grid());
    EXPECT_DOUBLE_EQ(right->width(), right->height());
    EXPECT_DOUBLE_EQ(right->x(), right->width() + 3);
    showPost(mxcUrls(3));
    // The gap of 3 comes off first, then the large tile takes two thirds of the remaining 597,
    // which is 398.
    EXPECT_DOUBLE_EQ(find(u"postMediaTileLarge"_s, grid())->width(), 597.0 * 2 / 3);
}

TEST_F(PostRegionsViewTest, TilesOpenTheViewerAtTheirIndexTheCoveredOneToo)
{
    QSignalSpy opened(grid(), SIGNAL(mediaOpened(int)));
    showPost(mxcUrls(5));
    shoot(u"post_media_grid_five"_s);
    // Five pictures put the overflow label over the third tile. A tap there must still open that
    // tile's own picture, index 2, and not be swallowed by the label.
    const std::pair<QString, int> taps[] = {
        {u"postMediaTileLarge"_s, 0}, {u"postMediaTileSide0"_s, 1}, {u"postMediaTileSide1"_s, 2}};
    for (const auto& [name, index] : taps) {
        click(find(name, grid()));
        // Taking from an empty list is undefined, so a tap that opened nothing has to end the test
        // here. Taking the entry out makes the next tap prove itself again.
        ASSERT_FALSE(opened.isEmpty()) << name.toStdString();
        EXPECT_EQ(opened.takeLast().at(0).toInt(), index);
    }
}

TEST_F(PostRegionsViewTest, AVideoAlonePlaysInTheCardAndOnlyItsFullScreenOpensTheViewer)
{
    QSignalSpy opened(grid(), SIGNAL(mediaOpened(int)));
    struct Case {
        QStringList urls;
        QStringList types;
        QString tile;
        int index;
        // True when a tap on the tile opens the viewer. A lone video keeps the tap for its player,
        // while a video beside a picture opens the viewer like any other tile.
        bool tapOpens;
    };
    const Case cases[] = {
        {{u"mxc://hs/clip"_s}, {u"video"_s}, u"postMediaSingle"_s, 0, false},
        {{u"mxc://hs/a"_s, u"mxc://hs/clip"_s}, {u"image"_s, u"video"_s}, u"postMediaTile1"_s, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tile.toStdString());
        showPost(c.urls, c.types);
        QQuickItem* tile = find(c.tile, grid());
        ASSERT_TRUE(tile);
        // The player is the object held in the "item" property of postTileVideo, so it is read
        // from there and checked for null before use.
        auto* player = find(u"postTileVideo"_s, tile)->property("item").value<QQuickItem*>();
        ASSERT_TRUE(player);
        EXPECT_EQ(player->property("url").toString(), c.urls.back());
        EXPECT_FALSE(player->property("autoplay").toBool());
        EXPECT_EQ(find(u"postTileTapArea"_s, tile)->property("enabled").toBool(), c.tapOpens);
        click(tile);
        EXPECT_EQ(opened.size(), c.tapOpens ? 1 : 0);
        // Forgets the tap, so the count of 1 below belongs to the full screen request alone.
        opened.clear();
        // Raises the player's request by name, as no button is pressed here. The grid must turn it
        // into the tile's index: 0 for the lone clip, 1 for the clip after a picture.
        QMetaObject::invokeMethod(player, "fullscreenRequested");
        ASSERT_EQ(opened.size(), 1);
        EXPECT_EQ(opened.takeFirst().at(0).toInt(), c.index);
    }
}

TEST_F(PostRegionsViewTest, OnlyHomeserverMediaAreFetched)
{
    // Media types shorter than the list: the rest judged by their address.
    showPost({u"/etc/hostname"_s, u"file:///etc/hostname"_s, u"https://tracker.example/pixel.png"_s,
              u"blob:https://site/1"_s},
             {u"image"_s});
    // An empty mxcUrl shows that the address was rejected, an empty resolvedUrl that no other
    // address was put in its place to load. The placeholder stands where the picture would be.
    for (const QString& name : {u"postMediaTileLarge"_s, u"postMediaTileSide0"_s, u"postMediaTileSide1"_s}) {
        QQuickItem* tile = find(name, grid());
        ASSERT_TRUE(tile);
        QQuickItem* picture = find(u"postTilePicture"_s, tile);
        EXPECT_EQ(tile->property("mxcUrl").toString(), QString()) << name.toStdString();
        EXPECT_EQ(picture->property("resolvedUrl").toString(), QString()) << name.toStdString();
        EXPECT_TRUE(find(u"postTilePlaceholder"_s, tile)->isVisible()) << name.toStdString();
    }
    // A homeserver media address is read as the mxc it names.
    showPost({u"http://127.0.0.1:8008/_matrix/media/v3/download/hs/abc"_s, u"mxc://hs/clip"_s},
             {u"image"_s, u"video"_s});
    EXPECT_EQ(find(u"postMediaTile0"_s, grid())->property("mxcUrl").toString(), u"mxc://hs/abc"_s);
    EXPECT_TRUE(find(u"postMediaTile1"_s, grid())->property("video").toBool());
}

TEST_F(PostRegionsViewTest, FailedPictureSays160HighThatItCouldNotLoad)
{
    // Nobody is signed in and nothing answers at the homeserver's address.
    showPost(mxcUrls(1));
    QQuickItem* tile = find(u"postMediaSingle"_s, grid());
    QQuickItem* failed = find(u"postTileFailed"_s, tile);
    // A filled address shows that the picture was really asked for, so what follows is a failed
    // load and not a rejected address as in the test above.
    EXPECT_TRUE(find(u"postTilePicture"_s, tile)->property("resolvedUrl").toString().endsWith(u"/hs/m0"_s));
    // The failure arrives asynchronously, so the scene is settled again and again until the
    // message shows or the time limit passes.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            settle();
            return failed->isVisible();
        },
        tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(text(u"postTileFailedText"_s, failed), u"Không thể tải ảnh"_s);
    EXPECT_DOUBLE_EQ(tile->height(), 160);
    EXPECT_FALSE(find(u"postTileSpinner"_s, tile)->isVisible());
}

TEST_F(PostRegionsViewTest, FileRowsShowTitleTypeAndSize)
{
    // Each file covers another fallback. 1258291 bytes over 1048576 gives 1.2 MB, and the spaces
    // around the first name are trimmed. The second name is blank, so a general title is used, the
    // type comes from the address's .docx, and a size of 0 is left out. The third has no extension
    // in name or address, so its type comes from the MIME type.
    showPost({}, {},
             {core::SocialFileAttachment({.url = u"mxc://hs/pdf"_s, .name = u" Kế hoạch.pdf "_s, .sizeBytes = 1258291}),
              core::SocialFileAttachment({.url = u"https://docs.example/x.docx"_s, .name = u"  "_s, .sizeBytes = 0}),
              core::SocialFileAttachment(
                  {.url = u"mxc://hs/s"_s, .name = u"bảng"_s, .mimeType = u"application/vnd.ms-excel"_s})});
    const std::pair<QString, QString> rows[] = {
        {u"Kế hoạch.pdf"_s, u"Tệp PDF • 1.2 MB • Nhấn để mở / tải xuống"_s},
        {u"Tài liệu đính kèm"_s, u"Tệp DOCX • Nhấn để mở / tải xuống"_s},
        {u"bảng"_s, u"Tệp XLSX • Nhấn để mở / tải xuống"_s},
    };
    shoot(u"post_file_rows"_s);
    for (int i = 0; i < 3; ++i) {
        QQuickItem* row = item(u"postFileRow%1"_s.arg(i));
        EXPECT_EQ(text(u"postFileTitle"_s, row), rows[i].first);
        EXPECT_EQ(text(u"postFileSubtitle"_s, row), rows[i].second);
    }
}

TEST_F(PostRegionsViewTest, FileLinksOtherThanMediaOrWebAreRefused)
{
    for (const QString& link : {u"javascript:alert(1)"_s, u"/etc/hostname"_s, u"file:///etc/hostname"_s}) {
        showPost({}, {}, {core::SocialFileAttachment({.url = link, .name = u"tệp"_s})});
        click(item(u"postFileRow0"_s));
        // The toast has to be there before its message is read through the pointer.
        QTRY_VERIFY_WITH_TIMEOUT(toast().current(), tessaly::testing::kAwaitCeilingMs);
        EXPECT_EQ(toast().current()->property("message").toString(), u"Liên kết tệp không hợp lệ"_s)
            << link.toStdString();
        // Without this the next link would find the old toast, which has the same message, and
        // pass without being refused itself.
        toast().dismiss(toast().current());
        settle();
    }
}

TEST_F(PostRegionsViewTest, MentionTapNamesTheUser)
{
    // The post needs no mention of its own: the text set on the view holds a full id, which is its
    // own target.
    showPost({});
    QSignalSpy tapped(item(u"text"_s), SIGNAL(mentionTapped(QString)));
    QQuickItem* body = item(u"postTextBody"_s);
    // "Chào " comes first; the mention follows within the first line.
    view_.window().grabWindow();
    // The point lies 60 to the right of the body's left edge and halfway down. It is mapped to the
    // scene because the click is sent to the window, not to the item.
    QTest::mouseClick(&view_.window(), Qt::LeftButton, {}, body->mapToScene(QPointF(60, body->height() / 2)).toPoint());
    settle();
    ASSERT_EQ(tapped.size(), 1);
    EXPECT_EQ(tapped.front().at(0).toString(), u"@zed:hs"_s);
}

TEST_F(PostRegionsViewTest, TheTextIsSetInTheBodyFontWithItsOwnWordSpacing)
{
    showPost({});
    const QString words = u"Tiệc cuối năm của phòng"_s;
    // Words without a mention or hashtag keep the whole line in one font, so a single measurement
    // can be compared with it.
    item(u"text"_s)->setProperty("text", words);
    settle();
    const core::AppTextStyle base = core::AppTypography::bodyMedium();
    QFont font;
    if (base.family)
        font.setFamily(*base.family);
    // 14.5 * 0.75 makes 10.875 points. Family and weight are taken from the theme's body style
    // only where it sets them.
    font.setPointSizeF(14.5 * 0.75);
    if (base.weight)
        font.setWeight(QFont::Weight(*base.weight));
    const qreal expected = QFontMetricsF(font).horizontalAdvance(words);
    const qreal drawn = item(u"postTextBody"_s)->implicitWidth();
    // The measured font keeps its default word spacing, so the four gaps between the five words
    // count at their normal width. The 5 % margin allows for small differences between measuring
    // and drawing.
    EXPECT_NEAR(drawn, expected, expected * 0.05) << "drawn " << drawn << " for " << expected;
}

TEST_F(PostRegionsViewTest, MentionsFollowThePostsTaggedUsersAndResolveAgainOnTap)
{
    // The directory captures this by reference, so a colleague added later is seen by the state
    // that already holds the directory.
    QHash<QString, QString> colleagues;
    const MentionDirectory directory{
        .displayName = [](const QString& id) { return id == u"@lan:hs"_s ? u"Lan Phạm"_s : u"Thành viên"_s; },
        .firstColleague = [&colleagues](const QString& key) -> std::optional<QString> {
            // Answers nullopt for an unknown key, where value() alone would give an empty id that
            // looks like a match.
            return colleagues.contains(key) ? std::optional(colleagues.value(key)) : std::nullopt;
        }};
    PostTextState state(providers_, directory);
    state.setText(u"@Lan và @Minh Anh"_s);
    state.setPostId(u"p"_s);
    // Collects the targets of the tappable spans in reading order. Plain text has no onTap and is
    // passed over; only direct children of the root are visited.
    const auto targets = [&state] {
        QStringList found;
        for (const widgets::InlineSpan& span : state.content().root()->children)
            if (span.onTap)
                found << span.onTap->target;
        return found;
    };
    // Untagged, "@Lan" names nobody yet.
    EXPECT_EQ(targets(), (QStringList{u"@Lan"_s, u"@Minh"_s}));
    QSignalSpy rebuilt(&state, &PostTextState::contentChanged);
    const QDateTime now = QDateTime::currentDateTime();
    // Kept in a variable so the last step can set the very same post, times included, next to a
    // new one.
    const core::PostDto tagged({.id = u"p"_s,
                                .mentions = {u"@lan:hs"_s},
                                .createdAt = now,
                                .updatedAt = now,
                                .author = core::PostAuthorDto({.id = u"@an:hs"_s, .matrixId = u"@an:hs"_s})});
    setState(core::FeedState{.posts = {tagged}});
    EXPECT_EQ(rebuilt.size(), 1);
    // "@Lan" now carries the id of the tagged user whose name, Lan Phạm, starts with it. "@Minh"
    // matches no tagged user and keeps its written text as target.
    EXPECT_EQ(targets(), (QStringList{u"@lan:hs"_s, u"@Minh"_s}));
    EXPECT_EQ(state.userIdForTap(u"@Minh"_s), QString());
    // A colleague the device learned of meanwhile is found at the tap.
    colleagues.insert(u"minh"_s, u"@minh:hs"_s);
    // The lookup runs at the tap with the key "minh", lower-cased and without the at sign. The
    // span was not rebuilt, so an answer remembered from before would still be empty.
    EXPECT_EQ(state.userIdForTap(u"@Minh"_s), u"@minh:hs"_s);
    EXPECT_EQ(state.userIdForTap(u"@lan:hs"_s), u"@lan:hs"_s);
    // Another post's change rebuilds nothing.
    setState(core::FeedState{.posts = {tagged, post(u"q"_s, u"@an:hs"_s)}});
    EXPECT_EQ(rebuilt.size(), 1);
}

using SocialPasteDropZoneViewTest = FeedSceneTest;

// handlePaste returns whether the zone took the clipboard's content. True means it was handed on
// as files; false leaves the paste to whoever else wants it.
TEST_F(SocialPasteDropZoneViewTest, ShowsItsContentAndHandsOnAPastedPicture)
{
    show(u"import Tessaly.Social\n"
         "SocialPasteDropZone { objectName: 'zone'; imagesOnly: true\n"
         "  property var received: []\n"
         "  onFilesReceived: files => received = files\n"
         "  Rectangle { objectName: 'content'; implicitWidth: 240; implicitHeight: 90 } }"_s);
    QQuickItem* zone = item(u"zone"_s);
    // The zone takes its implicit height from the content placed in it, here 90.
    EXPECT_DOUBLE_EQ(zone->implicitHeight(), 90);
    EXPECT_TRUE(shown(item(u"content"_s)));
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::green);
    QGuiApplication::clipboard()->setImage(image);
    QVariant taken;
    QMetaObject::invokeMethod(zone, "handlePaste", Q_RETURN_ARG(QVariant, taken));
    EXPECT_TRUE(taken.toBool());
    const QVariantList received = zone->property("received").toList();
    ASSERT_EQ(received.size(), 1);
    const auto file = received.front().value<SocialIncomingFile>();
    // A picture on the clipboard has no file name, so the zone makes one up between this prefix
    // and the .png ending.
    EXPECT_TRUE(file.name().startsWith(u"pasted_"_s) && file.name().endsWith(u".png"_s)) << file.name().toStdString();
    EXPECT_EQ(file.kind(), SocialAttachmentKind::image);
    // Text is the field's own to paste.
    QGuiApplication::clipboard()->setText(u"chữ"_s);
    QMetaObject::invokeMethod(zone, "handlePaste", Q_RETURN_ARG(QVariant, taken));
    EXPECT_FALSE(taken.toBool());
}

} // namespace
} // namespace tessaly::features::social
