/*
 * Checks what the wall screen shows for given facts: buttons, wordings, counts, name, description,
 * posts, bell and floating button. A test fills source_->wall or the feed's state, shows the wall
 * and reads items by object name; to try another set of facts it deletes the scene and shows a new
 * one, since the fixture's source stays the same throughout. Fields set for one case therefore
 * carry over to the next unless they are set again. Feed states, in contrast, are put in while the
 * wall is open, and settle() lets the bindings catch up.
 */
#include "tests/features/social/badge_paint_order.h"
#include "tests/features/social/group_wall_fixture.h"
#include "tests/support/feed_states.h"

namespace tessaly::features::social {
namespace {

using namespace Qt::StringLiterals;

class GroupWallScreenTest : public GroupWallSceneTest {
protected:
    // Sets the config's flag on the shared facts, so it holds for the walls shown afterwards in
    // the same test.
    void asPage() { source_->wall.config.isStandalonePage = true; }
    QString tipOf(const QString& button) { return item(button)->property("tip").toString(); }
};

// One row of the rights table: page, level and joined go in, the rest is what must be seen.
struct RightsCase {
    bool page;
    int level;
    bool joined;
    bool manage;        // the invite and settings buttons, in the bar and the card
    bool follow;        // "Theo dõi Trang"
    bool stopFollowing; // "Đang theo dõi"
    const char* link;
};

TEST_F(GroupWallScreenTest, ButtonsFollowThePowerLevelAndTheMembership)
{
    // The rows sit on both sides of the limit: 50 manages, 49 does not. Membership counts too, as
    // level 100 without joining manages nothing and is offered to follow. The button to stop
    // following needs a joined page below the owner's 100, so an editor at 50 has both that button
    // and the managing ones.
    const RightsCase cases[] = {
        {true, 100, true, true, false, false, "Quản lý & Phân quyền (3)"},
        {true, 50, true, true, false, true, "Quản lý & Phân quyền (3)"},
        {true, 49, true, false, false, true, "Xem tất cả (3)"},
        {false, 100, true, true, false, false, "Quản lý & Phân quyền (3)"},
        {false, 50, true, true, false, false, "Quản lý & Phân quyền (3)"},
        {false, 49, true, false, false, false, "Xem tất cả (3)"},
        {false, 100, false, false, true, false, "Xem tất cả (3)"},
        {true, 0, false, false, true, false, "Xem tất cả (3)"},
    };
    // Three members give the (3) in the expected links.
    source_->wall.members = {profile(u"@a:hs"_s, u"An"_s), profile(u"@b:hs"_s, u"Bình"_s), profile(u"@me:hs"_s)};
    for (const RightsCase& row : cases) {
        SCOPED_TRACE(::testing::Message() << row.page << " " << row.level << " " << row.joined);
        source_->wall.config.isStandalonePage = row.page;
        source_->wall.powerLevel = row.level;
        source_->wall.joined = row.joined;
        showWall();
        for (const char* name : {"wallInviteButton", "wallSettingsButton", "wallSettingsCardButton", "wallInviteCardButton"})
            EXPECT_EQ(isShown(QString::fromLatin1(name)), row.manage) << name;
        EXPECT_EQ(isShown(u"wallFollowButton"_s), row.follow);
        EXPECT_EQ(isShown(u"wallFollowingButton"_s), row.stopFollowing);
        EXPECT_EQ(text(u"wallMembersLink"_s), QString::fromUtf8(row.link));
        // The chat button is the group wall's alone.
        EXPECT_EQ(isShown(u"wallChatButton"_s), !row.page);
        // The label is read just where the button is shown; it is the same for a page and a group.
        if (row.follow) {
            EXPECT_EQ(text(u"wallFollowButton"_s), QString::fromUtf8("Theo dõi Trang"));
        }
        delete scene_;
        scene_ = nullptr;
    }
}

TEST_F(GroupWallScreenTest, APageSpeaksOfThePageAndAGroupWallOfTheGroup)
{
    source_->wall.members = {profile(u"@a:hs"_s, u"An"_s)};
    // The highest level, so that the settings buttons whose words are compared are on show.
    source_->wall.powerLevel = 100;
    // The group's kind chip leaves the category out; the page's chip below names it.
    source_->wall.config.category = u"PROJECT"_s;
    source_->wall.config.visibilityMode = u"PRIVATE"_s;
    source_->wall.config.postingMode = u"ADMINS_ONLY"_s;
    showWall();
    EXPECT_EQ(text(u"wallBarTitle"_s), QString::fromUtf8("Nhật ký • Phòng Marketing"));
    EXPECT_EQ(text(u"wallBarAudience"_s), QString::fromUtf8("1 thành viên • 0 bài viết"));
    EXPECT_EQ(item(u"wallKindChip"_s)->property("text").toString(), QString::fromUtf8("👥 TƯỜNG NHẬT KÝ NHÓM"));
    EXPECT_EQ(item(u"wallVisibilityChip"_s)->property("text").toString(), QString::fromUtf8("🔒 Nội bộ"));
    EXPECT_EQ(text(u"wallBannerPosting"_s), QString::fromUtf8("1 thành viên • 📢 Kênh thông báo (Admin/BTV đăng)"));
    EXPECT_EQ(tipOf(u"wallSettingsButton"_s), QString::fromUtf8("Cài đặt chế độ Tường nhóm"));
    EXPECT_EQ(text(u"wallSettingsCardButton"_s), QString::fromUtf8("Cài đặt chế độ Tường"));
    EXPECT_EQ(tipOf(u"wallChatButton"_s), QString::fromUtf8("Mở phòng trò chuyện nhóm"));
    EXPECT_EQ(text(u"wallMembersLabel"_s), QString::fromUtf8("Thành viên trong nhóm (1 • chạm xem tường):"));
    EXPECT_EQ(text(u"wallComposerPlaceholder"_s), QString::fromUtf8("Chia sẻ điều gì đó với nhóm... (hỗ trợ kéo thả tệp)"));
    EXPECT_EQ(text(u"wallEmptyTitle"_s), QString::fromUtf8("Chưa có bài đăng nào trên tường nhóm \"Phòng Marketing\""));
    EXPECT_EQ(text(u"wallFirstPostButton"_s), QString::fromUtf8("Đăng bài đầu tiên cho nhóm"));
    delete scene_;
    scene_ = nullptr;

    // The room's id alone makes it a page too.
    source_->wall.pageRoom = true;
    // Both modes are turned round for the second half, so each of the two chips is seen with
    // either value.
    source_->wall.config.visibilityMode = u"PUBLIC"_s;
    source_->wall.config.postingMode = u"ALL_MEMBERS"_s;
    showWall(u"openedFromChat: true"_s);
    EXPECT_EQ(text(u"wallBarTitle"_s), QString::fromUtf8("Trang • Phòng Marketing"));
    EXPECT_EQ(text(u"wallBarAudience"_s), QString::fromUtf8("1 người theo dõi • 0 bài viết"));
    EXPECT_EQ(item(u"wallKindChip"_s)->property("text").toString(), QString::fromUtf8("📄 TRANG • 🎯 Dự án / Đội nhóm"));
    EXPECT_EQ(item(u"wallVisibilityChip"_s)->property("text").toString(), QString::fromUtf8("🌐 Công khai"));
    EXPECT_EQ(text(u"wallBannerPosting"_s), QString::fromUtf8("1 người theo dõi • 💬 Cộng đồng mở"));
    EXPECT_EQ(tipOf(u"wallSettingsButton"_s), QString::fromUtf8("Cài đặt chế độ Trang"));
    EXPECT_EQ(text(u"wallSettingsCardButton"_s), QString::fromUtf8("Cài đặt chế độ Trang"));
    EXPECT_EQ(text(u"wallMembersLabel"_s), QString::fromUtf8("Ban quản trị & Người theo dõi (1):"));
    EXPECT_EQ(text(u"wallComposerPlaceholder"_s),
              QString::fromUtf8("Đăng thông báo, bài mới lên Trang... (hỗ trợ kéo thả tệp)"));
    EXPECT_EQ(text(u"wallEmptyTitle"_s), QString::fromUtf8("Chưa có bài đăng nào trên Trang \"Phòng Marketing\""));
    EXPECT_EQ(text(u"wallFirstPostButton"_s), QString::fromUtf8("Đăng bài đầu tiên lên Trang"));
}

TEST_F(GroupWallScreenTest, TheComposerCardOrTheAnnouncementNoticeByTheRightToPost)
{
    for (const bool canPost : {true, false}) {
        source_->wall.canPost = canPost;
        showWall();
        // The composer and the notice exclude each other. The first-post button on the empty card
        // goes with the composer, so a reader without the right is offered no way to post.
        EXPECT_EQ(isShown(u"wallComposerCard"_s), canPost);
        EXPECT_EQ(isShown(u"wallNoticeCard"_s), !canPost);
        EXPECT_EQ(isShown(u"wallFirstPostButton"_s), canPost);
        if (!canPost) {
            EXPECT_EQ(text(u"wallAnnouncementNotice"_s),
                      QString::fromUtf8("Chế độ Kênh thông báo: Chỉ Quản trị viên (👑) và Biên tập viên (🛡️) được đăng bài "
                                        "mới. Bạn có thể xem, thả cảm xúc và bình luận."));
        } else {
            EXPECT_EQ(item(u"wallQuickChips"_s)->property("count").toInt(), 7);
        }
        delete scene_;
        scene_ = nullptr;
    }
}

TEST_F(GroupWallScreenTest, TheStripShowsTheFirstTwentyMembersAndTheCountsTakeTheLargest)
{
    // 25 named members and one without a name make 26. The strip stops at 20, the label counts the
    // 26 loaded ones, and the bar takes the larger of 26 and the list's 30.
    for (int i = 0; i < 25; ++i)
        source_->wall.members << profile(u"@m%1:hs"_s.arg(i), u"Người %1"_s.arg(i));
    source_->wall.members << profile(u"@noname_user:hs"_s);
    source_->wall.listMemberCount = 30;
    showWall();
    QQuickItem* strip = item(u"wallMemberStripList"_s);
    EXPECT_EQ(strip->property("count").toInt(), 20);
    EXPECT_EQ(text(u"wallMembersLabel"_s), QString::fromUtf8("Thành viên trong nhóm (26 • chạm xem tường):"));
    EXPECT_EQ(text(u"wallBarAudience"_s), QString::fromUtf8("30 thành viên • 0 bài viết"));
    delete scene_;
    scene_ = nullptr;

    // More loaded members than the list counts; a member without a name shows his id's name.
    source_->wall.members = {profile(u"@noname_user:hs"_s), profile(u"@b:hs"_s, u"Bình"_s)};
    // The other way round: 2 loaded against 1 in the list gives 2 in the bar, so a stale list does
    // not lower the count.
    source_->wall.listMemberCount = 1;
    showWall();
    EXPECT_EQ(text(u"wallBarAudience"_s), QString::fromUtf8("2 thành viên • 0 bài viết"));
    EXPECT_EQ(wall()->stripMembers().value(0).toMap().value(u"name"_s).toString(), u"noname_user"_s);
    delete scene_;
    scene_ = nullptr;

    // Nobody known anywhere still counts the user.
    source_->wall = GroupWallFacts{};
    showWall();
    EXPECT_FALSE(isShown(u"wallMemberStrip"_s));
    EXPECT_EQ(text(u"wallBarAudience"_s), QString::fromUtf8("1 thành viên • 0 bài viết"));
}

TEST_F(GroupWallScreenTest, TheNameFallsBackFromTheOpenerToTheListToTheRoomToTheMode)
{
    struct Case {
        const char* opener;
        const char* listName;
        const char* roomName;
        bool page;
        const char* shown;
    };
    // Each row empties one more source, so the next in line has to step in. The opener's name is
    // trimmed, "  Nhóm A " to "Nhóm A", and one made of spaces counts as empty. With no name left,
    // the mode decides between the words for a group and for a page.
    const Case cases[] = {
        {"  Nhóm A ", "Danh sách", "Phòng", false, "Nhóm A"},
        {"   ", "Danh sách", "Phòng", false, "Danh sách"},
        {"", "", "Phòng", false, "Phòng"},
        {"", "", "", false, "Nhóm trò chuyện"},
        {"", "", "", true, "Trang thông tin"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.shown);
        source_->wall.listName = QString::fromUtf8(row.listName);
        source_->wall.roomName = QString::fromUtf8(row.roomName);
        source_->wall.pageRoom = row.page;
        // The opener's name becomes a QML string literal, spaces included, so the trimming is the
        // screen's work.
        showWall(u"wallName: \"%1\""_s.arg(QString::fromUtf8(row.opener)));
        EXPECT_EQ(text(u"wallBannerName"_s), QString::fromUtf8(row.shown));
        delete scene_;
        scene_ = nullptr;
    }
}

TEST_F(GroupWallScreenTest, ADescriptionShowsOnOneLineAndAnEmptyOneLeavesTheAboutButton)
{
    // The tag alone is no description: without it nothing remains, so the card gives way to the
    // about button.
    source_->wall.topic = u"[PAGE]"_s;
    showWall();
    EXPECT_FALSE(isShown(u"wallDescriptionCard"_s));
    EXPECT_TRUE(isShown(u"wallAboutButton"_s));
    delete scene_;
    scene_ = nullptr;

    // The tag goes, and each run of spaces and line breaks, \r\n included, shrinks to one space;
    // the ends are trimmed.
    source_->wall.topic = u"[PAGE] Đội bán hàng  \n\n\n  miền Bắc\r\nvà Trung"_s;
    showWall();
    EXPECT_TRUE(isShown(u"wallDescriptionCard"_s));
    EXPECT_FALSE(isShown(u"wallAboutButton"_s));
    EXPECT_EQ(text(u"wallDescriptionText"_s), QString::fromUtf8("Đội bán hàng miền Bắc và Trung"));
}

TEST_F(GroupWallScreenTest, FollowingRefreshesAndStoppingToFollowClosesOnlyWhenTheServiceDidIt)
{
    source_->wall.joined = false;
    showWall();
    // The screen refreshes once by itself. Waiting for that load makes the next one, number 2,
    // surely the work of the follow button.
    ASSERT_TRUE(QTest::qWaitFor([&] { return source_->memberLoads == 1; }, tessaly::testing::kAwaitCeilingMs))
        << "the first refresh after the first frame";
    click(item(u"wallFollowButton"_s));
    ASSERT_TRUE(QTest::qWaitFor([&] { return source_->memberLoads == 2; }, tessaly::testing::kAwaitCeilingMs));
    source_->followResult = false;
    // The button is still there to click, because the fake's follow leaves wall.joined false.
    click(item(u"wallFollowButton"_s));
    settle();
    EXPECT_EQ(source_->memberLoads, 2) << "a follow that failed does nothing";
    delete scene_;
    scene_ = nullptr;

    // A group has no button to stop following, and neither has the owner of a page, hence the page
    // mode and the level 0.
    asPage();
    source_->wall.joined = true;
    source_->wall.powerLevel = 0;
    for (const bool left : {false, true}) {
        source_->leaveResult = left;
        showWall();
        // The spy needs the controller of the scene just shown, and must be in place before the
        // click that may send the signal.
        QSignalSpy closes(wall(), &GroupWallController::closeRequested);
        click(item(u"wallFollowingButton"_s));
        settle();
        // The wall asks to be closed once after a leave that worked. After one that failed it
        // stays open, as the user is still a member.
        EXPECT_EQ(closes.size(), left ? 1 : 0);
        delete scene_;
        scene_ = nullptr;
    }
}

TEST_F(GroupWallScreenTest, TheWallShowsTheFeedsPostsOfItsRoomOrGroupInTheFeedsOrder)
{
    showWall();
    EXPECT_TRUE(isShown(u"wallEmptyCard"_s));
    // Four posts, two of them for this wall: $here by its room and $grouped by its group, though
    // its room is another. $elsewhere matches neither id, and $own has none at all.
    feed().setState({.posts = {post(u"$here"_s, u"!wall:hs"_s), post(u"$elsewhere"_s, u"!other:hs"_s),
                               post(u"$grouped"_s, u"!other:hs"_s, u"!wall:hs"_s), post(u"$own"_s, std::nullopt)}});
    settle();
    // The list is compared in order, so the filter has to keep the feed's sequence.
    EXPECT_EQ(wall()->posts()->ids(), (QStringList{u"$here"_s, u"$grouped"_s}));
    EXPECT_FALSE(isShown(u"wallEmptyCard"_s));
    EXPECT_TRUE(isShown(u"group_wall_$here"_s));
    EXPECT_EQ(text(u"postText"_s, item(u"group_wall_$grouped"_s)), u"Bài $grouped"_s);
    EXPECT_EQ(text(u"wallBarAudience"_s), QString::fromUtf8("1 thành viên • 2 bài viết"));
}

TEST_F(GroupWallScreenTest, TheBellCountsUnreadNotificationsUpToNine)
{
    showWall();
    // 9 is the last count shown as a number; from 10 on it reads "9+". The counts run in one scene
    // and end by falling from 12 to 1, so the badge must also go back to a plain number.
    const std::pair<int, const char*> cases[] = {{0, ""}, {9, "9"}, {10, "9+"}, {12, "9+"}, {1, "1"}};
    for (const auto& [count, badge] : cases) {
        feed().setState({.notifications = tessaly::testing::feedNotifications(count)});
        settle();
        EXPECT_EQ(isShown(u"wallNotificationsBadge"_s), count > 0) << count;
        EXPECT_EQ(text(u"wallNotificationsBadgeText"_s), QString::fromLatin1(badge)) << count;
        if (count > 0) {
            EXPECT_TRUE(tessaly::testing::badgeDrawnOverIcon(item(u"wallNotificationsBadge"_s))) << count;
        }
    }
    QList<core::SocialNotificationItem> items = tessaly::testing::feedNotifications(3);
    // Three notifications with two of their ids in the read set leave 1.
    feed().setState({.notifications = items, .readNotificationIds = {items[0].id(), items[1].id()}});
    settle();
    EXPECT_EQ(text(u"wallNotificationsBadgeText"_s), u"1"_s) << "the read ids decide";
}

TEST_F(GroupWallScreenTest, TheFloatingButtonShowsPastThreeHundredFortyPixelsWhenThereArePostsToAddTo)
{
    // Thirty posts make the list long enough to be scrolled 600 pixels down.
    QList<core::PostDto> posts;
    for (int i = 0; i < 30; ++i)
        posts << post(u"$p%1"_s.arg(i), u"!wall:hs"_s);
    for (const bool canPost : {true, false}) {
        source_->wall.canPost = canPost;
        showWall();
        feed().setState({.posts = posts});
        settle();
        QQuickItem* list = item(u"wallPostList"_s);
        // A ListView's content need not begin at 0, as originY can shift while rows are created.
        // Offsets are therefore counted from it.
        const qreal top = list->property("originY").toReal();
        // The limit itself does not count: 341 shows the button, 340 hides it. The order crosses
        // the limit downwards and upwards again in one scene.
        for (const auto& [offset, far] : {std::pair{341.0, true}, std::pair{340.0, false}, std::pair{600.0, true}}) {
            list->setProperty("contentY", top + offset);
            settle();
            // Without the right to post the button stays away at any of the three offsets.
            EXPECT_EQ(isShown(u"wallFloatingButton"_s), far && canPost) << offset << " " << canPost;
        }
        if (canPost) {
            EXPECT_EQ(text(u"wallFloatingButton"_s), QString::fromUtf8("Đăng bài nhóm"));
            // Without posts, scrolled or not, the empty card's own button takes its place.
            feed().setState({});
            settle();
            EXPECT_FALSE(isShown(u"wallFloatingButton"_s));
        }
        delete scene_;
        scene_ = nullptr;
    }
}

} // namespace
} // namespace tessaly::features::social
