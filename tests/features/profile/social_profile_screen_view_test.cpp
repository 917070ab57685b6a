#include "core/matrix/matrix_service.h"
#include "core/utils/post_link.h"
#include "tests/features/profile/social_profile_scene.h"

#include <QClipboard>
#include <QGuiApplication>

namespace tessaly::features::profile {
namespace {

QString statValue(QQuickItem* stat)
{
    QQuickItem* value = stat ? tessaly::testing::findItem(stat, QStringLiteral("statValue")) : nullptr;
    return value ? value->property("text").toString() : QString();
}
QString statLabel(QQuickItem* stat)
{
    QQuickItem* label = stat ? tessaly::testing::findItem(stat, QStringLiteral("statLabel")) : nullptr;
    return label ? label->property("text").toString() : QString();
}

TEST_F(NarrowWall, TheOwnWallCountsItsPostsAndThoseMentioningItWithComposerFriendsAndAbout)
{
    showWall(QString());
    setFeed({post(QStringLiteral("$mine"), me(), {}, {}, 2), post(QStringLiteral("$tag"), kBob, {}, {me()}, 3),
             post(QStringLiteral("$other"), kBob, {}, {}, 9)});
    ASSERT_TRUE(wall()->isMe());
    EXPECT_EQ(wall()->viewedUserId(), me());
    EXPECT_EQ(wall()->wallPostIds(), (QStringList{QStringLiteral("$mine"), QStringLiteral("$tag")}));
    EXPECT_EQ(wall()->recentPostTexts(), (QStringList{QStringLiteral("Bài $mine"), QStringLiteral("Bài $tag")}));

    EXPECT_EQ(statValue(item(QStringLiteral("statPosts"))), QStringLiteral("2"));
    EXPECT_EQ(statLabel(item(QStringLiteral("statThird"))), QStringLiteral("Bạn bè"));
    EXPECT_EQ(statLabel(item(QStringLiteral("statFourth"))), QStringLiteral("Lượt thích"));
    EXPECT_EQ(statValue(item(QStringLiteral("statFourth"))), QStringLiteral("5"));
    EXPECT_EQ(text(QStringLiteral("wallTab2")), QStringLiteral("Bạn bè"));
    EXPECT_TRUE(isShown(QStringLiteral("profile_post_$mine")));
    EXPECT_TRUE(isShown(QStringLiteral("wallComposerPlaceholder")));
    EXPECT_TRUE(isShown(QStringLiteral("wallOwnActions")));
    EXPECT_TRUE(isShown(QStringLiteral("wallChangeCover")));
    EXPECT_FALSE(isShown(QStringLiteral("wallAiIcebreakerBand")));
    EXPECT_FALSE(isShown(QStringLiteral("wallEmployeeChip")));
    EXPECT_TRUE(isShown(QStringLiteral("wallSetWorkStatus")));
    EXPECT_EQ(text(QStringLiteral("wallBio")), QStringLiteral("✨ Kết nối và chia sẻ giá trị tích cực mỗi ngày | Tessaly@Orvex"));

    selectTab(2);
    EXPECT_TRUE(isShown(QStringLiteral("wallNoFriends")));
    selectTab(3);
    QQuickItem* code = item(QStringLiteral("info_Mã nhân viên"));
    EXPECT_EQ(text(QStringLiteral("infoValue"), code), QStringLiteral("Chưa cập nhật"));
    EXPECT_TRUE(isShown(QStringLiteral("info_Số điện thoại")));
    EXPECT_TRUE(isShown(QStringLiteral("wallSessions")));
}

TEST_F(NarrowWall, AnotherUsersWallLeavesNamesakesOutAndOffersTheIcebreakerAndItsOptions)
{
    showWall(kBob);
    setFeed({post(QStringLiteral("$bob"), kBob), post(QStringLiteral("$namesake"), QStringLiteral("@bob:other.org")),
             post(QStringLiteral("$tag"), QStringLiteral("@ann:matrix.org"), {}, {kBob})},
            false, {kBob}, {kBob});
    ASSERT_FALSE(wall()->isMe());
    EXPECT_EQ(wall()->wallPostIds(), (QStringList{QStringLiteral("$bob"), QStringLiteral("$tag")}));
    EXPECT_TRUE(until([&] { return backend_->calls.contains(QStringLiteral("loadUserWall ") + kBob); }));

    EXPECT_EQ(statLabel(item(QStringLiteral("statThird"))), QStringLiteral("Nhóm chung"));
    EXPECT_EQ(statLabel(item(QStringLiteral("statFourth"))), QStringLiteral("Đang theo dõi"));
    EXPECT_EQ(text(QStringLiteral("wallTab2")), QStringLiteral("Nhóm chung"));
    EXPECT_TRUE(isShown(QStringLiteral("wallAiIcebreakerBand")));
    EXPECT_TRUE(isShown(QStringLiteral("wallOtherActions")));
    EXPECT_FALSE(isShown(QStringLiteral("wallChangeCover")));
    EXPECT_FALSE(isShown(QStringLiteral("wallComposerPlaceholder")));
    EXPECT_EQ(text(QStringLiteral("wallFollow")), QStringLiteral("Đang theo dõi"));

    QQuickItem* menu = openPopup(QStringLiteral("wallOptionsMenu"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(text(QStringLiteral("profile_detail"), menu), QStringLiteral("Hồ sơ & Mã QR"));
    EXPECT_EQ(text(QStringLiteral("ai_icebreaker"), menu), QStringLiteral("AI Gợi ý bắt chuyện"));
    EXPECT_EQ(text(QStringLiteral("friend_sharing"), menu), QStringLiteral("Hủy bạn bè Nhật ký"));
    EXPECT_EQ(text(QStringLiteral("copy_profile_link"), menu), QStringLiteral("Chia sẻ trang cá nhân"));
    setFeed({}, false);
    EXPECT_EQ(text(QStringLiteral("friend_sharing"), menu), QStringLiteral("Kết bạn Nhật ký riêng tư"));
    EXPECT_EQ(text(QStringLiteral("wallFollow")), QStringLiteral("Theo dõi"));

    click(item(QStringLiteral("copy_profile_link"), menu));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), core::publicWebBaseUrl() + QStringLiteral("/#/user/") + kBob);
    EXPECT_EQ(item(QStringLiteral("page"))->property("message").toString(),
              QStringLiteral("Đã sao chép liên kết trang cá nhân!"));

    selectTab(2);
    EXPECT_TRUE(isShown(QStringLiteral("wallNoGroups")));
    selectTab(3);
    EXPECT_FALSE(isShown(QStringLiteral("info_Mã nhân viên"))) << "another user's missing code is left out";
    EXPECT_FALSE(isShown(QStringLiteral("info_Số điện thoại")));
    EXPECT_FALSE(isShown(QStringLiteral("wallSessions")));
}

TEST_F(NarrowWall, KnownPostsShowWhileTheFeedLoadsAndTheEmptyStateAfterwards)
{
    showWall(kBob);
    setFeed({}, true);
    EXPECT_EQ(text(QStringLiteral("wallPostsState")), QStringLiteral("Đang tải bài viết..."));
    setFeed({post(QStringLiteral("$bob"), kBob)}, true);
    EXPECT_TRUE(isShown(QStringLiteral("profile_post_$bob")));
    EXPECT_FALSE(isShown(QStringLiteral("wallPostsState")));
    setFeed({}, false);
    EXPECT_EQ(text(QStringLiteral("wallPostsState")), QStringLiteral("Chưa có bài viết nào trên trang cá nhân"));
}

TEST_F(WideWall, AnotherUsersWideWallHasTwoColumnsTheEmptyCardAndTheRefresh)
{
    showWall(kBob);
    setFeed({}, false);
    EXPECT_FALSE(isShown(QStringLiteral("wallAiIcebreakerBand")));
    EXPECT_TRUE(isShown(QStringLiteral("wallAboutCard")));
    EXPECT_TRUE(isShown(QStringLiteral("wallSuggestOpeners")));
    EXPECT_FALSE(isShown(QStringLiteral("wallGroupsCard")));
    EXPECT_FALSE(isShown(QStringLiteral("wallRecentPhotos")));
    const QString name = wall()->displayName();
    EXPECT_EQ(text(QStringLiteral("wallDesktopEmptyTitle")), name + QStringLiteral(" chưa có bài viết công khai nào"));
    EXPECT_EQ(text(QStringLiteral("wallDesktopEmptyLine")),
              QStringLiteral("Các bài viết công khai hoặc bài viết chia sẻ bạn bè từ đồng nghiệp sẽ xuất hiện tại đây."));

    ASSERT_TRUE(until([&] { return backend_->calls.count(QStringLiteral("loadUserWall ") + kBob) == 1; }));
    click(item(QStringLiteral("wallRefresh")));
    EXPECT_TRUE(until([&] { return backend_->calls.count(QStringLiteral("loadUserWall ") + kBob) == 2; }));

    setFeed({}, true);
    EXPECT_EQ(text(QStringLiteral("wallDesktopLoading")), QStringLiteral("Đang tải bài viết của ") + name + QStringLiteral("..."));
    setFeed({post(QStringLiteral("$bob"), kBob)});
    EXPECT_TRUE(isShown(QStringLiteral("profile_post_desktop_$bob")));
    EXPECT_EQ(find(QStringLiteral("profile_post_$bob"), view_.window().contentItem()), nullptr);
    EXPECT_FALSE(isShown(QStringLiteral("wallDesktopPostsState")));
}

TEST_F(WideWall, RecentPhotosTakeThreeOfTheFirstPostAndOneOfTheSecondAndThePhotosTabAll)
{
    showWall(QString());
    const QStringList first{QStringLiteral("mxc://hs/a1"), QStringLiteral("mxc://hs/a2"), QStringLiteral("mxc://hs/a3")};
    const QStringList second{QStringLiteral("mxc://hs/b1"), QStringLiteral("mxc://hs/b2")};
    setFeed({post(QStringLiteral("$1"), me(), first), post(QStringLiteral("$2"), me(), second)});
    ASSERT_TRUE(isShown(QStringLiteral("wallRecentPhotos")));
    QStringList recent;
    for (int i = 0; i < 5; ++i) {
        QQuickItem* tile = find(QStringLiteral("wallRecentPhoto") + QString::number(i), view_.window().contentItem());
        if (tile)
            recent << tile->property("media").toMap().value(QStringLiteral("entry")).toString();
    }
    EXPECT_EQ(recent, (QStringList{first[0], first[1], first[2], second[0]}));

    click(find(QStringLiteral("headingAction"), item(QStringLiteral("wallRecentPhotosHeading"))));
    ASSERT_EQ(item(QStringLiteral("page"))->property("currentTab").toInt(), 1);
    QStringList all;
    for (int i = 0; i < 6; ++i) {
        QQuickItem* tile = find(QStringLiteral("wallPhoto") + QString::number(i), view_.window().contentItem());
        if (tile)
            all << tile->property("media").toMap().value(QStringLiteral("entry")).toString();
    }
    EXPECT_EQ(all, first + second);

    click(item(QStringLiteral("wallPhoto4")));
    QObject* viewer = popup(QStringLiteral("wallImageViewer"));
    ASSERT_TRUE(until([&] { return viewer->property("visible").toBool(); }));
    EXPECT_EQ(viewer->property("source").toString(), core::MatrixService::instance().mxcToHttpUrl(second[1]));
}

TEST_F(NarrowWall, PicturesAPeerChoseLoadOnlyFromTheHomeserverAndTheViewerConvertsMxc)
{
    showWall(kBob);
    const QString local = QCoreApplication::applicationFilePath();
    setFeed({post(QStringLiteral("$bob"), kBob,
                  {QStringLiteral("mxc://hs/p"), local, QStringLiteral("https://tracker.example/x.png")})});
    const QVariantList media = wall()->wallMedia();
    ASSERT_EQ(media.size(), 3);
    EXPECT_EQ(media[0].toMap().value(QStringLiteral("source")).toString(), QStringLiteral("mxc://hs/p"));
    EXPECT_EQ(media[1].toMap().value(QStringLiteral("source")).toString(), QString()) << "never a peer's local path";
    EXPECT_EQ(media[2].toMap().value(QStringLiteral("source")).toString(), QString()) << "never another address";

    QMetaObject::invokeMethod(item(QStringLiteral("page")), "openViewer", Q_ARG(QVariant, QStringLiteral("mxc://hs/avatar")));
    QObject* viewer = popup(QStringLiteral("wallImageViewer"));
    ASSERT_TRUE(until([&] { return viewer->property("visible").toBool(); }));
    const QString download = viewer->property("source").toString();
    EXPECT_TRUE(download.startsWith(QLatin1String("http"))) << download.toStdString();
    EXPECT_TRUE(download.endsWith(QLatin1String("/download/hs/avatar"))) << download.toStdString();
    QMetaObject::invokeMethod(viewer, "close");
    settle();
    QMetaObject::invokeMethod(item(QStringLiteral("page")), "openViewer", Q_ARG(QVariant, local));
    EXPECT_TRUE(until([&] { return viewer->property("failed").toBool(); })) << "a bare path is not shown";
}

} // namespace
} // namespace tessaly::features::profile
