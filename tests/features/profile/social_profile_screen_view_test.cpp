/*
 * Checks what the social profile wall shows and does for the own user and for others, in the
 * narrow and the wide layout. Most tests show a wall, write a feed state and then read items,
 * controller values or recorded backend calls; a few use a controller without the screen. Anything
 * that depends on loading is polled, while the effects of a feed write can be read at once because
 * setFeed settles. Two tests delete the scene themselves and clear its pointer.
 */
#include "core/matrix/matrix_service.h"
#include "core/social/matrix_social_service.h"
#include "core/providers/admin_providers.h"
#include "core/utils/post_link.h"
#include "features/profile/wall/legacy_profile_keys.h"
#include "tests/features/profile/social_profile_scene.h"
#include "tests/shared/widgets/picture_server.h"
#include "tests/support/png_bytes.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <algorithm>

namespace tessaly::features::profile {
namespace {

// A missing stat gives an empty string, so the comparison fails with a readable message instead of
// a crash.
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
    // One own post, one by Bob that mentions the user and one unrelated. The wall takes the first
    // two, so it counts 2 posts and 2 + 3 = 5 likes; the 9 likes of the third stay out.
    setFeed({post(QStringLiteral("$mine"), me(), {}, {}, 2), post(QStringLiteral("$tag"), kBob, {}, {me()}, 3),
             post(QStringLiteral("$other"), kBob, {}, {}, 9)});
    ASSERT_TRUE(wall()->isMe());
    EXPECT_EQ(wall()->viewedUserId(), me());
    EXPECT_EQ(wall()->wallPostIds(), (QStringList{QStringLiteral("$mine"), QStringLiteral("$tag")}));
    EXPECT_EQ(wall()->recentPostTexts(), QStringList{QStringLiteral("Bài $mine")}) << "a post mentioning the user is not theirs";

    EXPECT_EQ(statValue(item(QStringLiteral("statPosts"))), QStringLiteral("2"));
    // The third stat and the third tab depend on whose wall it is: friends here, shared groups on
    // another user's wall.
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

    click(item(QStringLiteral("wallEditContact")));
    QObject* editor = popup(QStringLiteral("wallContactEditor"));
    ASSERT_TRUE(until([&] { return editor->property("visible").toBool(); }));
    // The editor has to take over the current name when it opens, or saving would start from a
    // blank one.
    EXPECT_EQ(editor->property("openedName").toString(), wall()->displayName());
    QMetaObject::invokeMethod(editor, "close");
    // Lets the closed editor go away before the tabs beneath it are clicked.
    settle();

    selectTab(2);
    EXPECT_TRUE(isShown(QStringLiteral("wallNoFriends")));
    selectTab(3);
    QQuickItem* code = item(QStringLiteral("info_Mã nhân viên"));
    // On the own wall a missing employee code stays listed with a note; on another user's wall the
    // row is left out.
    EXPECT_EQ(text(QStringLiteral("infoValue"), code), QStringLiteral("Chưa cập nhật"));
    EXPECT_TRUE(isShown(QStringLiteral("info_Số điện thoại")));
    EXPECT_TRUE(isShown(QStringLiteral("wallSessions")));
}

TEST_F(NarrowWall, AnotherUsersWallLeavesNamesakesOutAndOffersTheIcebreakerAndItsOptions)
{
    showWall(kBob);
    // Same localpart on another server. Comparing names without the server would wrongly put this
    // post on Bob's wall.
    setFeed({post(QStringLiteral("$bob"), kBob), post(QStringLiteral("$namesake"), QStringLiteral("@bob:other.org")),
             post(QStringLiteral("$tag"), QStringLiteral("@ann:matrix.org"), {}, {kBob}),
             post(QStringLiteral("$diary"), kBob, {}, {}, 0, core::PostVisibility::CLOSE_FRIENDS)},
            false, {kBob}, {kBob});
    ASSERT_FALSE(wall()->isMe());
    EXPECT_EQ(wall()->wallPostIds(), (QStringList{QStringLiteral("$bob"), QStringLiteral("$tag"), QStringLiteral("$diary")}));
    // Of the three posts on the wall, $tag was written by someone else and $diary is for close
    // friends, which leaves $bob.
    EXPECT_EQ(wall()->recentPostTexts(), QStringList{QStringLiteral("Bài $bob")})
        << "only the user's own public posts go to the AI analysis";
    // Opening the wall also asks the backend for this user's posts; the call comes later, so it is
    // waited for.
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
    // Bob is in the friends list, so the entry offers to end the friendship.
    EXPECT_EQ(text(QStringLiteral("friend_sharing"), menu), QStringLiteral("Hủy bạn bè Nhật ký"));
    EXPECT_EQ(text(QStringLiteral("copy_profile_link"), menu), QStringLiteral("Chia sẻ trang cá nhân"));
    // The menu stays open while the state changes. Empty lists mean that Bob is neither followed
    // nor a friend, so both labels below have to turn round.
    setFeed({}, false);
    EXPECT_EQ(text(QStringLiteral("friend_sharing"), menu), QStringLiteral("Kết bạn Nhật ký riêng tư"));
    EXPECT_EQ(text(QStringLiteral("wallFollow")), QStringLiteral("Theo dõi"));

    click(item(QStringLiteral("copy_profile_link"), menu));
    // The at sign and the colon stay readable in the link, so the id appears exactly as it is.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), core::publicWebBaseUrl() + QStringLiteral("/#/user/") + kBob);
    EXPECT_EQ(item(QStringLiteral("page"))->property("message").toString(),
              QStringLiteral("Đã sao chép liên kết trang cá nhân!"));

    selectTab(2);
    EXPECT_TRUE(isShown(QStringLiteral("wallNoGroups")));
    selectTab(3);
    // The same gap that the own wall shows as not yet updated.
    EXPECT_FALSE(isShown(QStringLiteral("info_Mã nhân viên"))) << "another user's missing code is left out";
    EXPECT_FALSE(isShown(QStringLiteral("info_Số điện thoại")));
    EXPECT_FALSE(isShown(QStringLiteral("wallSessions")));
}

TEST_F(NarrowWall, KnownPostsShowWhileTheFeedLoadsAndTheEmptyStateAfterwards)
{
    showWall(kBob);
    // Nothing known yet and still loading: the loading line, not the empty one.
    setFeed({}, true);
    EXPECT_EQ(text(QStringLiteral("wallPostsState")), QStringLiteral("Đang tải bài viết..."));
    // Still loading, but with a post already known. The post takes the place of the loading line.
    setFeed({post(QStringLiteral("$bob"), kBob)}, true);
    EXPECT_TRUE(isShown(QStringLiteral("profile_post_$bob")));
    EXPECT_FALSE(isShown(QStringLiteral("wallPostsState")));
    // The empty text may appear only now, when loading is over and there is still nothing.
    setFeed({}, false);
    EXPECT_EQ(text(QStringLiteral("wallPostsState")), QStringLiteral("Chưa có bài viết nào trên trang cá nhân"));
    selectTab(1);
    EXPECT_TRUE(isShown(QStringLiteral("wallNoPhotos")));
}

TEST_F(WideWall, AnotherUsersWideWallHasTwoColumnsTheEmptyCardAndTheRefresh)
{
    showWall(kBob);
    setFeed({}, false);
    EXPECT_FALSE(isShown(QStringLiteral("wallAiIcebreakerBand")));
    EXPECT_TRUE(isShown(QStringLiteral("wallAboutCard")));
    EXPECT_TRUE(isShown(QStringLiteral("wallSuggestOpeners")));
    // A side card without content is left out instead of being shown empty.
    EXPECT_FALSE(isShown(QStringLiteral("wallGroupsCard")));
    EXPECT_FALSE(isShown(QStringLiteral("wallRecentPhotos")));
    const QString name = wall()->displayName();
    EXPECT_EQ(text(QStringLiteral("wallDesktopEmptyTitle")), name + QStringLiteral(" chưa có bài viết công khai nào"));
    EXPECT_EQ(text(QStringLiteral("wallDesktopEmptyLine")),
              QStringLiteral("Các bài viết công khai hoặc bài viết chia sẻ bạn bè từ đồng nghiệp sẽ xuất hiện tại đây."));

    // The opening load has to be counted first, so that the second call below can come from the
    // refresh button alone.
    ASSERT_TRUE(until([&] { return backend_->calls.count(QStringLiteral("loadUserWall ") + kBob) == 1; }));
    click(item(QStringLiteral("wallRefresh")));
    EXPECT_TRUE(until([&] { return backend_->calls.count(QStringLiteral("loadUserWall ") + kBob) == 2; }));

    setFeed({}, true);
    EXPECT_EQ(text(QStringLiteral("wallDesktopLoading")), QStringLiteral("Đang tải bài viết của ") + name + QStringLiteral("..."));
    setFeed({post(QStringLiteral("$bob"), kBob)});
    EXPECT_TRUE(isShown(QStringLiteral("profile_post_desktop_$bob")));
    // Looks for the item itself instead of asking whether it is shown: a hidden copy in the narrow
    // column would double the work for each post.
    EXPECT_EQ(find(QStringLiteral("profile_post_$bob"), view_.window().contentItem()), nullptr);
    EXPECT_FALSE(isShown(QStringLiteral("wallDesktopPostsState")));
}

TEST_F(WideWall, TheWideColumnKeepsThePicturesOfTheCardsNearTheViewOnly)
{
    // Stands in for the picture source and has to exist before the wall asks for the first
    // picture.
    tessaly::testing::PictureServer pictures;
    const auto fetched = [&](int index) {
        // The slash and the letter fence the number in: index 1 looks for /hs/1a, which does not
        // match /hs/10a or /hs/11a.
        const QByteArray name = "/hs/" + QByteArray::number(index) + "a";
        return std::any_of(pictures.requests().begin(), pictures.requests().end(),
                           [&](const auto& request) { return request.target.contains(name); });
    };
    showWall(kBob);
    QList<core::PostDto> posts;
    // Forty cards with two pictures each are far more than one screen holds, so the last card
    // starts well outside the view.
    for (int i = 0; i < 40; ++i) {
        const QString id = QStringLiteral("$p%1").arg(i);
        posts << post(id, kBob, {QStringLiteral("mxc://hs/%1a").arg(i), QStringLiteral("mxc://hs/%1b").arg(i)});
    }
    setFeed(posts);
    // The cards after the first screenful are made in the frames that follow.
    ASSERT_TRUE(until([&] { return find(QStringLiteral("profile_post_desktop_$p39"), view_.window().contentItem()); }));
    // The card and its first tile exist either way; the picture inside the tile is what comes and
    // goes.
    const auto holdsPictures = [&](int index) {
        QQuickItem* card = item(QStringLiteral("profile_post_desktop_$p%1").arg(index));
        return find(QStringLiteral("postTilePicture"), find(QStringLiteral("postMediaTile0"), card)) != nullptr;
    };
    ASSERT_TRUE(holdsPictures(0));
    EXPECT_FALSE(holdsPictures(39));
    // Waits until a near picture was requested. Without that, the missing request for card 39
    // could just mean that none had been sent yet.
    ASSERT_TRUE(until([&] { return fetched(0); }));
    // Not even while the column was still placing its new cards.
    EXPECT_FALSE(fetched(39));
    // Measured while the card holds no pictures, to be compared after it has them.
    const double farHeight = item(QStringLiteral("profile_post_desktop_$p39"))->height();

    QQuickItem* list = item(QStringLiteral("wallList"));
    QMetaObject::invokeMethod(list, "positionViewAtEnd");
    settle();
    EXPECT_TRUE(holdsPictures(39));
    EXPECT_TRUE(until([&] { return fetched(39); }));
    // Pictures are given up again when a card moves away, not just added on the way down.
    EXPECT_FALSE(holdsPictures(0));
    // A tile keeps its room without a picture. If the height changed, cards would shift under the
    // reader while scrolling.
    EXPECT_DOUBLE_EQ(item(QStringLiteral("profile_post_desktop_$p39"))->height(), farHeight);
}

TEST_F(WideWall, RecentPhotosTakeThreeOfTheFirstPostAndOneOfTheSecondAndThePhotosTabAll)
{
    showWall(QString());
    const QStringList first{QStringLiteral("mxc://hs/a1"), QStringLiteral("mxc://hs/a2"), QStringLiteral("mxc://hs/a3")};
    const QStringList second{QStringLiteral("mxc://hs/b1"), QStringLiteral("mxc://hs/b2")};
    setFeed({post(QStringLiteral("$1"), me(), first), post(QStringLiteral("$2"), me(), second)});
    ASSERT_TRUE(isShown(QStringLiteral("wallRecentPhotos")));
    QStringList recent;
    // Asks for one tile more than the four expected, so a surplus photo is caught as well.
    for (int i = 0; i < 5; ++i) {
        QQuickItem* tile = find(QStringLiteral("wallRecentPhoto") + QString::number(i), view_.window().contentItem());
        if (tile)
            recent << tile->property("media").toMap().value(QStringLiteral("entry")).toString();
    }
    EXPECT_EQ(recent, (QStringList{first[0], first[1], first[2], second[0]}));

    // The heading's action leads to the photos tab, which has index 1.
    click(find(QStringLiteral("headingAction"), item(QStringLiteral("wallRecentPhotosHeading"))));
    ASSERT_EQ(item(QStringLiteral("page"))->property("currentTab").toInt(), 1);
    QStringList all;
    for (int i = 0; i < 6; ++i) {
        QQuickItem* tile = find(QStringLiteral("wallPhoto") + QString::number(i), view_.window().contentItem());
        if (tile)
            all << tile->property("media").toMap().value(QStringLiteral("entry")).toString();
    }
    // All five photos in post order. The loop asks for a sixth so that an extra one would show up.
    EXPECT_EQ(all, first + second);

    click(item(QStringLiteral("wallPhoto4")));
    QObject* viewer = popup(QStringLiteral("wallImageViewer"));
    ASSERT_TRUE(until([&] { return viewer->property("visible").toBool(); }));
    // Index 4 is the last of a1, a2, a3, b1, b2. The viewer gets the http address made from the
    // mxc one.
    EXPECT_EQ(viewer->property("source").toString(), core::MatrixService::instance().mxcToHttpUrl(second[1]));
}

TEST_F(NarrowWall, PicturesAPeerChoseLoadOnlyFromTheHomeserverAndTheViewerConvertsMxc)
{
    showWall(kBob);
    // The running test program's own path: a file that surely exists, so an empty source below
    // cannot be put down to a missing file.
    const QString local = QCoreApplication::applicationFilePath();
    setFeed({post(QStringLiteral("$bob"), kBob,
                  {QStringLiteral("mxc://hs/p"), local, QStringLiteral("https://tracker.example/x.png")})});
    const QVariantList media = wall()->wallMedia();
    // Entries without a permitted source keep their place in the list; just their source is empty.
    ASSERT_EQ(media.size(), 3);
    EXPECT_EQ(media[0].toMap().value(QStringLiteral("source")).toString(), QStringLiteral("mxc://hs/p"));
    EXPECT_EQ(media[1].toMap().value(QStringLiteral("source")).toString(), QString()) << "never a peer's local path";
    EXPECT_EQ(media[2].toMap().value(QStringLiteral("source")).toString(), QString()) << "never another address";

    // The function belongs to the QML page, so it is called by name and its argument is passed as
    // a QVariant.
    QMetaObject::invokeMethod(item(QStringLiteral("page")), "openViewer", Q_ARG(QVariant, QStringLiteral("mxc://hs/avatar")));
    QObject* viewer = popup(QStringLiteral("wallImageViewer"));
    ASSERT_TRUE(until([&] { return viewer->property("visible").toBool(); }));
    const QString download = viewer->property("source").toString();
    EXPECT_TRUE(download.startsWith(QLatin1String("http"))) << download.toStdString();
    EXPECT_TRUE(download.endsWith(QLatin1String("/download/hs/avatar"))) << download.toStdString();
    // Closed first, so that the failure below comes from the new opening and not from the picture
    // shown before.
    QMetaObject::invokeMethod(viewer, "close");
    settle();
    QMetaObject::invokeMethod(item(QStringLiteral("page")), "openViewer", Q_ARG(QVariant, local));
    EXPECT_TRUE(until([&] { return viewer->property("failed").toBool(); })) << "a bare path is not shown";
}

TEST_F(NarrowWall, TheOwnIdInAnotherCaseIsAnotherWallThatStillListsTheOwnPosts)
{
    showWall(me().toUpper());
    setFeed({post(QStringLiteral("$mine"), me())});
    EXPECT_FALSE(wall()->isMe()) << "the own wall is told by the exact id";
    // Posts are matched to the wall without regard to case, unlike the check for the own wall.
    EXPECT_EQ(wall()->wallPostIds(), QStringList{QStringLiteral("$mine")});
    EXPECT_TRUE(isShown(QStringLiteral("wallOtherActions")));
}

TEST_F(NarrowWall, OnlyTheOwnWallLoadsAgainWhenTheOwnProfileWasSaved)
{
    for (const QString& userId : {QString(), kBob}) {
        SCOPED_TRACE(userId.toStdString());
        SocialProfileController controller(providers_);
        // Attached before the user is set, so the load that setUserId starts is counted too.
        QSignalSpy loads(&controller, &SocialProfileController::profileDataLoaded);
        controller.setUserId(userId);
        // One load as it starts, one after its wall was synced.
        ASSERT_TRUE(until([&] { return loads.count() == 2; }));
        auto& revision = providers_.read(core::ownProfileRevisionProvider);
        // Any new value would announce a saved profile; adding one makes sure that it differs from
        // the last.
        revision.set(revision.value() + 1);
        if (userId.isEmpty()) {
            EXPECT_TRUE(until([&] { return loads.count() == 3; }));
        } else {
            // There is nothing to wait for when no load is expected, so pending work is run before
            // the count is read again.
            settle();
            EXPECT_EQ(loads.count(), 2);
        }
    }
}

TEST_F(NarrowWall, ACoverFileShowsOnlyAsThisDevicesOwnLegacyCover)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("cover.png"));
    QFile png(file);
    ASSERT_TRUE(png.open(QIODevice::WriteOnly));
    // A real picture, because the wall is expected to display it and not just to hold its path.
    png.write(tessaly::testing::pngBytes(QSize(40, 20), Qt::darkMagenta));
    // Closing writes the buffered bytes to disk before the wall opens the file.
    png.close();
    // Without a session the own keys are those of the empty id.
    writeLegacyProfileText(LegacyProfileText::cover, QString(), file);
    // The same file for both users, so the difference below can come only from whose wall it is.
    writeLegacyProfileText(LegacyProfileText::cover, kBob, file);

    showWall(QString());
    ASSERT_TRUE(until([&] { return wall()->coverKind() == QStringLiteral("file"); }));
    EXPECT_EQ(wall()->coverSource(), QUrl::fromLocalFile(file).toString());
    EXPECT_TRUE(until([&] { return isShown(QStringLiteral("wallCoverImage")); }));

    // The first wall is removed by hand, as a second one is shown in the same test.
    delete scene_;
    scene_ = nullptr;
    showWall(kBob);
    // Waits until the stored path was really read. Otherwise the cover could be missing just
    // because nothing was loaded yet.
    ASSERT_TRUE(until([&] { return wall()->localCoverUrl() == file; }));
    EXPECT_EQ(wall()->coverKind(), QStringLiteral("none")) << "never a path on another user's wall";
    EXPECT_TRUE(isShown(QStringLiteral("wallDefaultCover")));
}

TEST_F(NarrowWall, TheProfileLinkKeepsTheIdAsGivenInOnePathSegment)
{
    SocialProfileController controller(providers_);
    // The slash and the hash would split the link, so they become %2F and %23. The capital B, the
    // at sign and the colon are kept.
    controller.setUserId(QStringLiteral("@Bob/x#y:hs"));
    EXPECT_EQ(controller.profileLink(), core::publicWebBaseUrl() + QStringLiteral("/#/user/@Bob%2Fx%23y:hs"));
    EXPECT_EQ(controller.matrixServer(), QStringLiteral("hs"));
    controller.setUserId(QStringLiteral("bob"));
    EXPECT_EQ(controller.matrixServer(), core::MatrixSocialService::settings().defaultHomeserverDomain)
        << "an id without a server is on the default homeserver";
    // Without an at sign and a server the whole text serves as the name.
    EXPECT_EQ(controller.displayName(), QStringLiteral("bob"));
}

TEST_F(NarrowWall, AWallClosedWhileItsUserIsSyncedChangesNothingAfterwards)
{
    // Set before the wall is shown, so that its very first sync is held back.
    backend_->held.insert(QStringLiteral("loadUserWall"));
    showWall(kBob);
    // Makes sure that the sync is under way; deleting the scene earlier would test nothing.
    ASSERT_TRUE(until([&] { return backend_->waiting() == 1; }));
    delete scene_;
    scene_ = nullptr;
    // Lets the sync finish after its wall is gone. The late answer must not touch the deleted
    // objects.
    backend_->release();
    EXPECT_TRUE(until([&] { return backend_->waiting() == 0; }));
    // Runs whatever the answer still queued. There is no expectation after it: the test passes if
    // nothing crashes and no QML warning appears.
    settle();
}

} // namespace
} // namespace tessaly::features::profile
