#include "feed_scene_fixture.h"
#include "shared/widgets/feedback/veska_toast.h"

#include <QSignalSpy>

namespace tessaly::features::social {
namespace {

using namespace Qt::StringLiterals;

// A post's text, media grid and file rows side by side, over a post the test writes.
class PostRegionsViewTest : public FeedSceneTest {
protected:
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
        double height; // of the grid, 600 wide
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
        showPost(mxcUrls(c.count));
        EXPECT_DOUBLE_EQ(grid()->height(), c.height);
        for (const QString& name : c.shownTiles)
            EXPECT_TRUE(shown(find(name, grid()))) << name.toStdString();
        QQuickItem* third = find(u"postMediaTileSide1"_s, grid());
        QQuickItem* overflow = third ? find(u"postMediaOverflow"_s, third) : nullptr;
        EXPECT_EQ(overflow && overflow->isVisible(), !c.overflow.isEmpty());
        if (!c.overflow.isEmpty()) {
            EXPECT_EQ(overflow->childItems().front()->property("text").toString(), c.overflow);
        }
    }
    showPost(mxcUrls(2));
    QQuickItem* right = find(u"postMediaTile1"_s, grid());
    EXPECT_DOUBLE_EQ(right->width(), right->height());
    EXPECT_DOUBLE_EQ(right->x(), right->width() + 3);
    showPost(mxcUrls(3));
    EXPECT_DOUBLE_EQ(find(u"postMediaTileLarge"_s, grid())->width(), 597.0 * 2 / 3);
}

TEST_F(PostRegionsViewTest, TilesOpenTheViewerAtTheirIndexTheCoveredOneToo)
{
    QSignalSpy opened(grid(), SIGNAL(mediaOpened(int)));
    showPost(mxcUrls(5));
    const std::pair<QString, int> taps[] = {
        {u"postMediaTileLarge"_s, 0}, {u"postMediaTileSide0"_s, 1}, {u"postMediaTileSide1"_s, 2}};
    for (const auto& [name, index] : taps) {
        click(find(name, grid()));
        ASSERT_FALSE(opened.isEmpty()) << name.toStdString();
        EXPECT_EQ(opened.takeLast().at(0).toInt(), index);
    }
}

TEST_F(PostRegionsViewTest, OnlyHomeserverMediaAreFetched)
{
    // Media types shorter than the list: the rest judged by their address.
    showPost({u"/etc/hostname"_s, u"file:///etc/hostname"_s, u"https://tracker.example/pixel.png"_s,
              u"blob:https://site/1"_s},
             {u"image"_s});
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
    EXPECT_TRUE(find(u"postTilePicture"_s, tile)->property("resolvedUrl").toString().endsWith(u"/hs/m0"_s));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            settle();
            return failed->isVisible();
        },
        tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(failed->childItems().back()->property("text").toString(), u"Không thể tải ảnh"_s);
    EXPECT_DOUBLE_EQ(tile->height(), 160);
    EXPECT_FALSE(find(u"postTileSpinner"_s, tile)->isVisible());
}

TEST_F(PostRegionsViewTest, FileRowsShowTitleTypeAndSize)
{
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
        QTRY_VERIFY_WITH_TIMEOUT(toast().current(), tessaly::testing::kAwaitCeilingMs);
        EXPECT_EQ(toast().current()->property("message").toString(), u"Liên kết tệp không hợp lệ"_s)
            << link.toStdString();
        toast().dismiss(toast().current());
        settle();
    }
}

TEST_F(PostRegionsViewTest, MentionTapNamesTheUser)
{
    showPost({});
    QSignalSpy tapped(item(u"text"_s), SIGNAL(mentionTapped(QString)));
    QQuickItem* body = item(u"postTextBody"_s);
    // "Chào " comes first; the mention follows within the first line.
    view_.window().grabWindow();
    QTest::mouseClick(&view_.window(), Qt::LeftButton, {}, body->mapToScene(QPointF(60, body->height() / 2)).toPoint());
    settle();
    ASSERT_EQ(tapped.size(), 1);
    EXPECT_EQ(tapped.front().at(0).toString(), u"@zed:hs"_s);
}

} // namespace
} // namespace tessaly::features::social
