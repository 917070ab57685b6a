/*
 * Exercises the whole feed screen: title, bell, filters, sorting, strips, stories, composer, menu,
 * sheets and refresh. Most tests show the screen, push a feed state through the notifier and read
 * the items by object name; clicks then go the other way and are checked in the notifier's state,
 * the router or a snack bar. Sources the screen does not watch, such as the strip lists, must be
 * filled before it is shown or reloaded by hand. Work that finishes on a later turn is awaited by
 * polling with settle.
 */
#include "tests/features/social/feed_scene_fixture.h"

#include "app/app_router.h"
#include "features/social/screens/feed_screen_controller.h"
#include "tests/features/social/badge_paint_order.h"

#include <QPointer>

namespace tessaly::features::social {
namespace {

using namespace Qt::StringLiterals;

// The index becomes the id, "n" plus the number, which is what the read set is matched against.
// The item's own flag can be set to disagree with that set.
core::SocialNotificationItem notification(int index, bool itemSaysRead = false)
{
    return core::SocialNotificationItem({.id = u"n"_s + QString::number(index),
                                         .postId = u"$p"_s,
                                         .actorId = u"@x:hs"_s,
                                         .actorName = u"X"_s,
                                         .type = u"comment"_s,
                                         .createdAt = QDateTime::currentDateTime(),
                                         .isRead = itemSaysRead});
}

class FeedScreenTest : public FeedSceneTest {
protected:
    void showFeed()
    {
        ASSERT_NO_FATAL_FAILURE(showScreen(u"FeedScreen"_s));
    }
    app::AppRouter& router()
    {
        // Fetched from the view's QML engine, so it is the same router the screen navigates with.
        return *view_.engine().singletonInstance<app::AppRouter*>(qmlTypeId("Tessaly.App", 1, 0, "AppRouter"));
    }
    // The composer dialog just opened: the action it starts on; it is closed again.
    QString composerAction()
    {
        // Returns "none" when no dialog opened and an empty string when it opened without a
        // starting action, so callers can tell the two apart.
        QObject* dialog = popup(u"createPostDialog"_s);
        EXPECT_NE(dialog, nullptr);
        if (!dialog)
            return u"none"_s;
        const QString action = dialog->property("parameters").toMap().value(u"initialAction"_s).toString();
        QMetaObject::invokeMethod(dialog, "close");
        settle();
        // A closed dialog goes away: the next one is found in its place.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Deferred deletes are not run by ordinary event processing at this level, so they are
        // sent by hand; otherwise the next lookup could return the dialog just closed.
        return action;
    }
    // The usual starting state: with the public feed joined, the invitation banner stays out of
    // the way.
    static core::FeedState joined()
    {
        core::FeedState state;
        state.isPublicFeedJoined = true;
        return state;
    }
};

TEST_F(FeedScreenTest, TheTitleFollowsTheLanguageOfTheLabels)
{
    ASSERT_NO_FATAL_FAILURE(showFeed());
    EXPECT_EQ(text(u"feedTitle"_s), u"Nhật ký"_s);
    // Starts and ends on Vietnamese, so the last step also shows that the title can change back.
    for (const auto& [code, title] : {std::pair{"en", u"Feed"_s}, std::pair{"zh", u"动态"_s},
                                      std::pair{"km", u"ផ្ទាំងព័ត៌មាន"_s}, std::pair{"vi", u"Nhật ký"_s}}) {
        controller()->setProperty("languageCode", QString::fromLatin1(code));
        settle();
        EXPECT_EQ(text(u"feedTitle"_s), title) << code;
    }
}

// The badge shows the exact number up to 9 and "9+" from 10 on, and it is hidden at zero. The
// final case goes from 10 down to 1 to show that the number also falls.
TEST_F(FeedScreenTest, TheBellCountsTheNotificationsNotInTheReadSet)
{
    ASSERT_NO_FATAL_FAILURE(showFeed());
    struct Case {
        int count;
        QString badge;
    };
    for (const Case& c : {Case{0, QString()}, Case{9, u"9"_s}, Case{10, u"9+"_s}, Case{1, u"1"_s}}) {
        core::FeedState state = joined();
        // These items claim to be read, but their ids are missing from the read set, so they must
        // still count.
        for (int i = 0; i < c.count; ++i)
            state.notifications.push_back(notification(i, true));
        // Read by the set, not by the item's flag: one read in the set, one more listed.
        state.notifications.push_back(notification(100));
        // The opposite case: the item says unread, yet its id is in the set, so it adds nothing to
        // the badge.
        state.readNotificationIds << u"n100"_s;
        setState(state);
        EXPECT_EQ(isShown(u"feedBellBadge"_s), c.count > 0) << c.count;
        if (c.count > 0) {
            EXPECT_EQ(text(u"feedBellBadgeText"_s), c.badge) << c.count;
            // Being visible is not enough, as the badge could lie beneath the bell icon; this
            // checks the painting order.
            EXPECT_TRUE(tessaly::testing::badgeDrawnOverIcon(item(u"feedBellBadge"_s))) << c.count;
        }
    }
}

// Goes through three states with isLoading left on: no posts, posts that pass the filter, and
// posts that do not. Placeholders belong to the first alone, so an empty filter result does not
// look like loading.
TEST_F(FeedScreenTest, LoadingWithoutPostsShowsThreePlaceholdersAndAFilterWithoutMatchTheEmptyState)
{
    ASSERT_NO_FATAL_FAILURE(showFeed());
    core::FeedState state = joined();
    state.isLoading = true;
    setState(state);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(isShown(u"feedPlaceholder_"_s + QString::number(i))) << i;
    // A fourth placeholder would mean that the number follows something other than the fixed
    // three.
    EXPECT_FALSE(isShown(u"feedPlaceholder_3"_s));
    EXPECT_FALSE(isShown(u"feedEmptyState"_s));

    state.posts = {post(u"$a"_s, u"@ann:hs"_s), post(u"$b"_s, u"@bob:hs"_s, 10)};
    setState(state);
    EXPECT_FALSE(isShown(u"feedPlaceholder_0"_s));
    EXPECT_TRUE(isShown(u"post_$a"_s));
    EXPECT_TRUE(isShown(u"post_$b"_s));
    // The expected texts follow from the fixture's post helper: the content holds the full author
    // id, the name is cut from it, and the counts are 7 and 3.
    EXPECT_EQ(text(u"postText"_s, item(u"post_$a"_s)), u"Bài của @ann:hs"_s);
    EXPECT_EQ(text(u"postAuthor"_s, item(u"post_$a"_s)), u"ann"_s);
    EXPECT_EQ(text(u"postLikesCount"_s, item(u"post_$a"_s)), u"7"_s);
    EXPECT_EQ(text(u"postCommentsCount"_s, item(u"post_$a"_s)), u"3 bình luận"_s);
    // The second post was made 10 minutes before now, and the label is worded by the Vietnamese
    // messages registered in SetUp.
    EXPECT_EQ(text(u"postTime"_s, item(u"post_$b"_s)), u"10 phút trước"_s);

    // Still loading, posts present, none under the filter: the empty state.
    state.currentFilter = u"GROUPS"_s;
    setState(state);
    EXPECT_FALSE(isShown(u"post_$a"_s));
    EXPECT_FALSE(isShown(u"feedPlaceholder_0"_s));
    EXPECT_TRUE(isShown(u"feedEmptyState"_s));
    EXPECT_EQ(text(u"feedEmptyText"_s), u"Chưa có bài viết nào trong mục này"_s);
    EXPECT_EQ(text(u"feedEmptyWrite"_s), u"Đăng bài viết đầu tiên"_s);
    click(item(u"feedEmptyWrite"_s));
    // The button of the empty state opens the composer without choosing an action, so the result
    // is an empty string and not "none".
    EXPECT_EQ(composerAction(), QString());
}

// A state update must not move what the reader is looking at or rebuild the cards of posts that
// stay. The check follows post 20 while posts are added, changed and removed around it.
TEST_F(FeedScreenTest, ANewStateKeepsTheListsPlaceAndTheCardsOfThePostsThatStay)
{
    ASSERT_NO_FATAL_FAILURE(showFeed());
    core::FeedState state = joined();
    for (int i = 0; i < 40; ++i)
        state.posts.push_back(post(u"$p"_s + QString::number(i), u"@ann:hs"_s, 5 + i));
    setState(state);
    QQuickItem* list = item(u"feedList"_s);
    // Mode 1 centres the row, so there are cards above and below it and a shift in either
    // direction would show.
    QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, 20), Q_ARG(int, 1));
    settle();
    // Becomes null if the card is destroyed, so a new card cannot be taken for the old one.
    const QPointer<QQuickItem> card = item(u"post_$p20"_s);
    ASSERT_TRUE(card);
    const qreal shownAt = card->mapToItem(list, QPointF()).y();

    // A new post above, one liked further down, one gone above.
    state.posts.insert(state.posts.begin(), post(u"$new"_s, u"@bob:hs"_s, 0));
    // The insertion moved the posts down by one, so index 22 is $p21. In the same way, index 4 in
    // the next statement is $p3, which lies above the card being watched.
    state.posts[22] = state.posts[22].copyWith({.likesCount = 8});
    state.posts.erase(state.posts.begin() + 4);
    setState(state);
    ASSERT_EQ(item(u"post_$p20"_s), card.data()) << "the card was made again";
    // One post was added above and one removed, so post 20 is back at row 20, but it passed
    // through other rows on the way; the position must come out the same.
    EXPECT_DOUBLE_EQ(card->mapToItem(list, QPointF()).y(), shownAt);
    EXPECT_EQ(text(u"postLikesCount"_s, item(u"post_$p21"_s)), u"8"_s);
    // Forty posts plus one new minus one removed.
    EXPECT_EQ(item(u"feedList"_s)->property("count").toInt(), 40);
}

// Clicking a chip writes its key into the notifier's state, and the strips then follow that key.
// The page strip belongs to both the pages and the company filters, the group strip to the group
// filter alone.
TEST_F(FeedScreenTest, FilterChipsSetTheFilterAndShowTheirStrips)
{
    // The group strip stays hidden without groups, so one has to exist before the screen is shown.
    strips_->groups = {{.roomId = u"!g:hs"_s, .name = u"Nhóm <b>A</b>"_s, .avatarUrl = {}, .memberCount = 0}};
    ASSERT_NO_FATAL_FAILURE(showFeed());
    setState(joined());
    const QStringList labels{u"Tất cả"_s,       u"🏢 Công ty"_s, u"📄 Trang"_s,
                             u"💬 Tường nhóm"_s, u"👥 Bạn bè"_s, u"📝 Của tôi"_s};
    const QStringList keys{u"ALL"_s, u"COMPANY"_s, u"PAGES"_s, u"GROUPS"_s, u"FRIENDS"_s, u"MY_POSTS"_s};
    for (qsizetype i = 0; i < keys.size(); ++i) {
        QQuickItem* chip = item(u"feedFilter_"_s + keys[i]);
        ASSERT_NE(chip, nullptr);
        click(chip);
        EXPECT_EQ(feed().state().currentFilter, keys[i]);
        EXPECT_TRUE(chip->property("selected").toBool()) << keys[i].toStdString();
        const bool pages = keys[i] == u"PAGES" || keys[i] == u"COMPANY";
        EXPECT_EQ(isShown(u"feedPagesStrip"_s), pages) << keys[i].toStdString();
        EXPECT_EQ(isShown(u"feedGroupsStrip"_s), keys[i] == u"GROUPS") << keys[i].toStdString();
    }
    QVariantList chips = controller()->property("filters").toList();
    // Stops here if the sizes differ, because the loop below indexes chips by the length of
    // labels.
    ASSERT_EQ(chips.size(), labels.size());
    for (qsizetype i = 0; i < labels.size(); ++i)
        EXPECT_EQ(chips[i].toMap().value(u"label"_s).toString(), labels[i]);
}

// There are two modes and one chip, so the second click must bring back the first mode along with
// its label and icon.
TEST_F(FeedScreenTest, TheSortChipTogglesBetweenLatestAndRanked)
{
    ASSERT_NO_FATAL_FAILURE(showFeed());
    setState(joined());
    EXPECT_EQ(text(u"feedSortLabel"_s), u"Mới nhất"_s);
    click(item(u"feedSortChip"_s));
    EXPECT_EQ(feed().state().sortMode, u"RANKED"_s);
    EXPECT_EQ(text(u"feedSortLabel"_s), u"Nổi bật"_s);
    EXPECT_EQ(item(u"feedSortIcon"_s)->property("name").toString(), u"local_fire_department"_s);
    click(item(u"feedSortChip"_s));
    EXPECT_EQ(feed().state().sortMode, u"LATEST"_s);
    EXPECT_EQ(text(u"feedSortLabel"_s), u"Mới nhất"_s);
    EXPECT_EQ(item(u"feedSortIcon"_s)->property("name").toString(), u"schedule"_s);
}

// The banner needs both flags to be off: joining hides it and so does dismissing it. The menu
// looks at the joined flag alone, so someone who dismissed the banner can still join from there.
TEST_F(FeedScreenTest, TheBannerAndTheMenuFollowTheJoinedAndDismissedFlags)
{
    ASSERT_NO_FATAL_FAILURE(showFeed());
    struct Case {
        bool joined;
        bool dismissed;
        bool banner;
    };
    for (const Case& c : {Case{false, false, true}, Case{true, false, false}, Case{false, true, false}}) {
        core::FeedState state;
        state.isPublicFeedJoined = c.joined;
        state.isOptInDismissed = c.dismissed;
        setState(state);
        EXPECT_EQ(isShown(u"feedOptInBanner"_s), c.banner) << c.joined << c.dismissed;
        // Opened and closed in each pass, because its entries are not visible while it is closed.
        QObject* menu = popup(u"feedOptionsMenu"_s);
        QMetaObject::invokeMethod(menu, "open");
        settle();
        EXPECT_EQ(isShown(u"feedMenuLeave"_s), c.joined) << c.joined << c.dismissed;
        EXPECT_EQ(isShown(u"feedMenuJoin"_s), !c.joined) << c.joined << c.dismissed;
        QMetaObject::invokeMethod(menu, "close");
        settle();
    }
    // Back to a state with both flags off, so the banner is there for the button pressed below.
    setState(core::FeedState{});
    EXPECT_EQ(text(u"optInTitle"_s), u"Bảng tin Nội bộ Orvex"_s);
    click(item(u"optInLater"_s));
    EXPECT_TRUE(feed().state().isOptInDismissed);
    EXPECT_FALSE(isShown(u"feedOptInBanner"_s));
}

// Runs one chain in which each step sets up the next: a failed join, a join from the banner,
// leaving from the menu, and a join from the menu. The two joins end in the same state but with
// different messages.
TEST_F(FeedScreenTest, AFailedJoinSaysWhyAndLeavesTheBannerAndEachWayOfJoiningSaysItsOwnWelcome)
{
    ASSERT_NO_FATAL_FAILURE(showFeed());
    setState(core::FeedState{});
    backend_->joinSucceeds = false;
    click(item(u"optInJoin"_s));
    // The message has two parts, a fixed lead-in and the reason that came with the failure.
    ASSERT_TRUE(awaitSnackBar(u"Không thể tham gia Bảng tin: Không thể tham gia Bảng tin Nội bộ Orvex."_s)) << snackBar().toStdString();
    EXPECT_TRUE(isShown(u"feedOptInBanner"_s));
    // The failed attempt must also end the loading state, or the screen would look busy for good.
    EXPECT_FALSE(feed().state().isLoading);

    backend_->joinSucceeds = true;
    // The error bar is still up and bars queue, so it has to go before the welcome can become the
    // current message.
    hideSnackBar();
    click(item(u"optInJoin"_s));
    ASSERT_TRUE(awaitSnackBar(u"Chào mừng bạn đến với Bảng tin Nội bộ Orvex!"_s)) << snackBar().toStdString();
    EXPECT_FALSE(isShown(u"feedOptInBanner"_s));

    QObject* menu = popup(u"feedOptionsMenu"_s);
    QMetaObject::invokeMethod(menu, "open");
    settle();
    hideSnackBar();
    // Leaving comes first because the menu offers its join entry only while the feed is not
    // joined.
    click(item(u"feedMenuLeave"_s));
    ASSERT_TRUE(awaitSnackBar(u"Đã rời khỏi Bảng tin Nội bộ Orvex"_s)) << snackBar().toStdString();
    QMetaObject::invokeMethod(menu, "open");
    settle();
    hideSnackBar();
    click(item(u"feedMenuJoin"_s));
    ASSERT_TRUE(awaitSnackBar(u"Đã tham gia Bảng tin Nội bộ Orvex"_s)) << snackBar().toStdString();
    EXPECT_TRUE(feed().state().isPublicFeedJoined);
}

// After a refusal the card and the state must both look as they did before the click: 3 likes and
// not liked.
TEST_F(FeedScreenTest, ARefusedReactionIsTakenBackAndSaysWhy)
{
    ASSERT_NO_FATAL_FAILURE(showFeed());
    core::FeedState state = joined();
    // Replaces the helper's 7 likes with 3, the number the count must show again after the
    // refusal.
    state.posts.push_back(post(u"$a"_s, u"@ann:hs"_s).copyWith({.likesCount = 3}));
    setState(state);
    // Refusals are keyed by the name of the backend call, and the text given here is what the
    // snack bar must repeat word for word.
    backend_->refusals.insert(u"sendReaction"_s, u"Không tìm thấy phòng Matrix chứa nội dung để thả cảm xúc."_s);
    click(item(u"postReact"_s));
    ASSERT_TRUE(awaitSnackBar(u"Không tìm thấy phòng Matrix chứa nội dung để thả cảm xúc."_s)) << snackBar().toStdString();
    EXPECT_EQ(text(u"postLikesCount"_s), u"3"_s);
    EXPECT_FALSE(feed().state().posts.front().isLiked());
}

TEST_F(FeedScreenTest, ThePagesStripCountsItsPagesAndLabelsTheirCategories)
{
    core::SocialPageSummary hr{.roomId = u"!hr:hs"_s, .name = u"Nhân sự"_s, .memberCount = 12};
    hr.config.category = u"ANNOUNCEMENT"_s;
    core::SocialPageSummary club{.roomId = u"!club:hs"_s, .name = u"CLB"_s, .memberCount = 3};
    // A category the screen has no label for, which must fall back to the community label.
    club.config.category = u"SOMETHING"_s;
    ASSERT_NO_FATAL_FAILURE(showFeed());
    core::FeedState state = joined();
    state.currentFilter = u"PAGES"_s;
    setState(state);
    EXPECT_EQ(text(u"stripTitle"_s, item(u"pagesStripHeader"_s)), u"Trang thông tin & Fanpage (0)"_s);
    // The card for creating a page is there even with no pages, whereas the group strip disappears
    // when it is empty.
    EXPECT_TRUE(isShown(u"pagesStripCreate"_s));
    EXPECT_FALSE(isShown(u"pageCard_!hr:hs"_s));

    strips_->pages = {hr, club};
    // Writing to the fake's list sends no notice, so the controller has to be told to read it
    // again.
    controller()->metaObject()->invokeMethod(controller(), "reloadStrips");
    settle();
    EXPECT_EQ(text(u"stripTitle"_s, item(u"pagesStripHeader"_s)), u"Trang thông tin & Fanpage (2)"_s);
    QQuickItem* hrCard = item(u"pageCard_!hr:hs"_s);
    EXPECT_EQ(text(u"stripLine_1"_s, hrCard), u"📢 Kênh Thông báo"_s);
    EXPECT_EQ(text(u"stripLine_2"_s, hrCard), u"12 người theo dõi"_s);
    EXPECT_EQ(text(u"stripLine_1"_s, item(u"pageCard_!club:hs"_s)), u"💡 Cộng đồng & Chia sẻ"_s);
}

// The strip is absent under its own filter until there is a joined group. The group's name
// contains tags on purpose, to check that it is shown letter for letter.
TEST_F(FeedScreenTest, TheGroupsStripShowsOnlyWithJoinedGroups)
{
    ASSERT_NO_FATAL_FAILURE(showFeed());
    core::FeedState state = joined();
    state.currentFilter = u"GROUPS"_s;
    setState(state);
    EXPECT_FALSE(isShown(u"feedGroupsStrip"_s));

    strips_->groups = {{.roomId = u"!g:hs"_s, .name = u"Nhóm <b>A</b>"_s, .avatarUrl = {}, .memberCount = 0}};
    controller()->metaObject()->invokeMethod(controller(), "reloadStrips");
    settle();
    EXPECT_TRUE(isShown(u"feedGroupsStrip"_s));
    EXPECT_EQ(text(u"stripTitle"_s, item(u"groupsStripHeader"_s)), u"Truy cập nhanh Tường nhóm (1)"_s);
    QQuickItem* card = item(u"groupCard_!g:hs"_s);
    QQuickItem* name = find(u"stripLine_0"_s, card);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->property("text").toString(), u"Nhóm <b>A</b>"_s);
    // The text property alone would hold the tags in either format; the plain format is what keeps
    // them from being read as bold.
    EXPECT_EQ(name->property("textFormat").toInt(), int(Qt::PlainText));
    EXPECT_EQ(text(u"stripLine_1"_s, card), u"0 thành viên"_s);
}

// Five stories from three authors become three cards. The user's own card comes first although it
// is second in the list and the oldest, and the three stories by @ann share one card.
TEST_F(FeedScreenTest, TheBarGroupsStoriesIntoCardsWithTheirBadges)
{
    ASSERT_NO_FATAL_FAILURE(showFeed());
    core::FeedState state = joined();
    // Five hours old, so its first place cannot come from sorting by time.
    core::StoryItem mine = story(u"m1"_s, u"@me:hs"_s, u"gradient:3"_s, 300);
    mine.isMe = true;
    state.stories = {story(u"a1"_s, u"@ann:hs"_s, u"mxc://hs/p1"_s, 1), mine,
                     story(u"a2"_s, u"@ann:hs"_s, u"mxc://hs/p2"_s, 2), story(u"a3"_s, u"@ann:hs"_s, {}, 3),
                     story(u"v1"_s, u"@vic:hs"_s, u"mxc://hs/v#video.mp4"_s, 20)};
    setState(state);
    QQuickItem* own = item(u"storyCard_0"_s);
    EXPECT_EQ(text(u"storyCardName"_s, own), u"Tin của bạn"_s);
    // A single story that is not a video has neither a number nor a mark to show, so its badge is
    // hidden.
    EXPECT_FALSE(shown(find(u"storyCountBadge"_s, own)));
    EXPECT_EQ(text(u"storyCardCaption"_s, own), u"Chú thích m1"_s);

    QQuickItem* ann = item(u"storyCard_1"_s);
    EXPECT_EQ(text(u"storyCardName"_s, ann), u"Tác giả ann"_s);
    EXPECT_EQ(text(u"storyCountText"_s, ann), u"3 tin"_s);
    // Pictures and text do not earn the video mark, even on a card with several stories.
    EXPECT_FALSE(find(u"storyVideoMark"_s, ann)->isVisible());

    QQuickItem* video = item(u"storyCard_2"_s);
    // The badge also appears for a single video, carrying the mark without a number. The video is
    // recognised although its address has the file ending after a "#".
    EXPECT_TRUE(shown(find(u"storyCountBadge"_s, video)));
    EXPECT_TRUE(find(u"storyVideoMark"_s, video)->isVisible());
    EXPECT_FALSE(find(u"storyCountText"_s, video)->isVisible());
}

// The two lists run in parallel, so a label and its action key share an index and must be edited
// together.
TEST_F(FeedScreenTest, TheComposerOffersItsNineActionsAndTheMenuItsEntries)
{
    ASSERT_NO_FATAL_FAILURE(showFeed());
    setState(joined());
    const QStringList labels{u"Ảnh"_s,      u"Video / Clip"_s, u"Tài liệu"_s,   u"Khảo sát"_s, u"Gắn thẻ"_s,
                             u"Cảm xúc"_s, u"Check-in"_s,     u"Viết với AI"_s, u"Tạo Trang"_s};
    const QStringList actions{u"photo"_s, u"video"_s,    u"file"_s, u"poll"_s, u"tag"_s,
                              u"feeling"_s, u"location"_s, u"ai"_s,   u"page"_s};
    for (qsizetype i = 0; i < actions.size(); ++i) {
        QQuickItem* action = find(u"composerAction_"_s + actions[i], view_.window().contentItem());
        ASSERT_NE(action, nullptr) << actions[i].toStdString();
        EXPECT_EQ(text(u"composerActionLabel"_s, action), labels[i]);
    }
    // The composer opens as a dialog over the feed, with the action it starts on.
    click(item(u"composerHint"_s));
    // The hint text opens the composer with no starting action, unlike the action buttons tried
    // next.
    EXPECT_EQ(composerAction(), QString());
    for (const QString& action : {u"poll"_s, u"feeling"_s}) {
        click(find(u"composerAction_"_s + action, view_.window().contentItem()));
        EXPECT_EQ(composerAction(), action);
    }

    QObject* menu = popup(u"feedOptionsMenu"_s);
    QMetaObject::invokeMethod(menu, "open");
    settle();
    EXPECT_EQ(item(u"feedMenuCreatePage"_s)->property("text").toString(), u"Tạo Trang (Page) mới"_s);
    EXPECT_EQ(item(u"feedMenuSaved"_s)->property("text").toString(), u"Bài viết đã lưu"_s);
    EXPECT_EQ(item(u"feedMenuPrivacy"_s)->property("text").toString(), u"Quyền riêng tư Nhật ký"_s);
    EXPECT_EQ(item(u"feedMenuLeave"_s)->property("text").toString(), u"Rời Bảng tin Orvex"_s);
    click(item(u"feedMenuSaved"_s));
    EXPECT_EQ(router().location(), u"/saved-posts"_s);
}

// Each control must open its sheet on the right tab: the directory button on tab 0 and the button
// in the page strip's header on tab 1. Two different controls lead to the story studio and two to
// the page form.
TEST_F(FeedScreenTest, TheBarTheStripsAndTheComposerOpenTheSheetsOnTheirTabs)
{
    ASSERT_NO_FATAL_FAILURE(showFeed());
    core::FeedState state = joined();
    state.currentFilter = u"PAGES"_s;
    setState(state);
    struct Case {
        QString control;
        QString sheet;
        int tab; // -1: a sheet without tabs
    };
    const QList<Case> cases{{u"feedDirectory"_s, u"feedDirectorySheet"_s, 0},
                            {u"stripButton"_s, u"feedDirectorySheet"_s, 1},
                            {u"feedStoryStudio"_s, u"storyStudioSheet"_s, -1},
                            {u"storyCreateCard"_s, u"storyStudioSheet"_s, -1},
                            {u"pagesStripCreate"_s, u"createSocialPageSheet"_s, -1},
                            {u"composerAction_page"_s, u"createSocialPageSheet"_s, -1}};
    // The last composer action lies past the row's end.
    QMetaObject::invokeMethod(item(u"composerActions"_s), "positionViewAtEnd");
    settle();
    for (const Case& c : cases) {
        // This object name is looked up inside the page strip's header, so that a button of the
        // same name elsewhere cannot be hit instead.
        QQuickItem* control = c.control == u"stripButton" ? find(c.control, item(u"pagesStripHeader"_s)) : item(c.control);
        click(control);
        QObject* sheet = scene_->findChild<QObject*>(c.sheet);
        ASSERT_NE(sheet, nullptr) << c.control.toStdString();
        // Either property is accepted, since the sheets need not all report being open in the same
        // way.
        EXPECT_TRUE(sheet->property("opened").toBool() || sheet->property("visible").toBool()) << c.control.toStdString();
        if (c.tab >= 0) {
            EXPECT_EQ(sheet->property("initialTab").toInt(), c.tab) << c.control.toStdString();
        }
        // A closed sheet ends itself.
        QPointer<QObject> alive(sheet);
        QMetaObject::invokeMethod(sheet, "close");
        // The next case may open the same sheet, and findChild would return the old object if it
        // were still around.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                settle();
                return alive.isNull();
            },
            tessaly::testing::kAwaitCeilingMs))
            << c.control.toStdString();
    }
}

// Showing the screen and pulling it down both store the backend clock's time as last seen. The
// spinner then lasts as long as the sync stays unanswered, which needs the earlier syncs out of
// the way first.
TEST_F(FeedScreenTest, ShowingOrPullingTheFeedMarksItSeenAndTheRefreshSpinsUntilItsSyncEnds)
{
    // A holder that follows the signed-in account syncs.
    feed().start();
    ASSERT_NO_FATAL_FAILURE(showFeed());
    // The account's first sync and the one the screen asks for after its first frame.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            settle();
            // Answers inside the poll, because a further sync may start only once the one before
            // it has ended.
            if (backend_->unansweredSyncs() > 0)
                backend_->answerSync(core::MatrixSocialTimelineData{});
            return backend_->syncs.size() >= 2 && backend_->unansweredSyncs() == 0;
        },
        tessaly::testing::kAwaitCeilingMs));
    // Compared with the backend's clock, which the test controls, so the match can be exact.
    EXPECT_EQ(feed().state().lastSeenFeedTimestampMs, backend_->clock.toMSecsSinceEpoch());
    // A rerun the holder asked for meanwhile starts on a later turn; it is answered too.
    for (int turn = 0; turn < 5; ++turn) {
        settle();
        if (backend_->unansweredSyncs() > 0)
            backend_->answerSync(core::MatrixSocialTimelineData{});
    }
    ASSERT_EQ(backend_->unansweredSyncs(), 0);

    // Moves the clock one minute on, so the time stored by the pull differs from the one stored on
    // showing.
    backend_->clock = backend_->clock.addSecs(60);
    const std::size_t before = backend_->syncs.size();
    QMetaObject::invokeMethod(item(u"page"_s), "pullToRefresh");
    settle();
    EXPECT_EQ(feed().state().lastSeenFeedTimestampMs, backend_->clock.toMSecsSinceEpoch());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            settle();
            // Exactly one more sync; a pull that started two would keep this wait from succeeding.
            return backend_->syncs.size() == before + 1;
        },
        tessaly::testing::kAwaitCeilingMs));
    // The sync has been asked for but not answered, which is the moment when both the property and
    // the item must say so.
    EXPECT_TRUE(controller()->property("refreshing").toBool());
    EXPECT_TRUE(isShown(u"feedRefreshing"_s));
    backend_->answerSync(core::MatrixSocialTimelineData{});
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            settle();
            return !controller()->property("refreshing").toBool();
        },
        tessaly::testing::kAwaitCeilingMs));
    EXPECT_FALSE(isShown(u"feedRefreshing"_s));
}

// A click on a card leads to the wall route, with the room id in the path and the name as a
// parameter. Returning must read the pages again, since they may have changed meanwhile.
TEST_F(FeedScreenTest, APageOrGroupCardOpensItsWallAndThePagesAreReadAgainWhenItCloses)
{
    core::SocialPageSummary hr{.roomId = u"!hr:hs"_s, .name = u"Nhân sự"_s, .memberCount = 12};
    strips_->pages = {hr};
    strips_->groups = {{.roomId = u"!g:hs"_s, .name = u"Nhóm A"_s, .avatarUrl = u"mxc://hs/a"_s, .memberCount = 4}};
    ASSERT_NO_FATAL_FAILURE(showFeed());
    core::FeedState state = joined();
    state.currentFilter = u"PAGES"_s;
    setState(state);
    const int reads = strips_->pageReads;
    click(item(u"pageCard_!hr:hs"_s));
    // The id is percent-encoded: "!" becomes %21 and ":" becomes %3A, so neither can be mistaken
    // for part of the route.
    EXPECT_TRUE(router().location().startsWith(u"/group-wall/%21hr%3Ahs?"_s)) << router().location().toStdString();
    EXPECT_TRUE(router().location().contains(u"name=Nh%C3%A2n%20s%E1%BB%B1"_s)) << router().location().toStdString();
    // Taken while the wall is open, so the rise checked below can only come from closing it.
    const int readsWhileOpen = strips_->pageReads;
    router().pop();
    settle();
    EXPECT_GT(strips_->pageReads, readsWhileOpen);
    EXPECT_GE(readsWhileOpen, reads);

    // Reuses the earlier state with another filter, because the group cards are not shown under
    // the pages filter.
    state.currentFilter = u"GROUPS"_s;
    setState(state);
    click(item(u"groupCard_!g:hs"_s));
    EXPECT_TRUE(router().location().startsWith(u"/group-wall/%21g%3Ahs?"_s)) << router().location().toStdString();
}

// Three sources are tried in turn: the profile's display name, shown with its tags as typed; the
// id without "@" and server, so "@me:hs" gives "me"; and a general word for a member when nobody
// is signed in.
TEST_F(FeedScreenTest, TheComposerShowsTheOwnProfileElseTheCleanedIdElseAMember)
{
    struct Case {
        QString userId;
        std::optional<QString> displayName;
        QString shown;
    };
    const QList<Case> cases{{kMe, u"Nguyễn <b>An</b>"_s, u"Nguyễn <b>An</b>"_s},
                            {kMe, std::nullopt, u"me"_s},
                            {QString(), std::nullopt, u"Thành viên"_s}};
    for (const Case& c : cases) {
        // Set before the screen is shown, so each pass starts with its own user and profile.
        backend_->userId = c.userId;
        backend_->profile = c.userId.isEmpty() ? std::nullopt
                                               : std::optional(core::MatrixProfile{.userId = c.userId,
                                                                                   .displayName = c.displayName});
        ASSERT_NO_FATAL_FAILURE(showFeed());
        QQuickItem* avatar = item(u"composerAvatar"_s);
        // The name is polled for because the profile may arrive after the first frame.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                settle();
                return avatar->property("name").toString() == c.shown;
            },
            tessaly::testing::kAwaitCeilingMs))
            << avatar->property("name").toString().toStdString();
        // Takes the whole screen down so the next case starts afresh, and clears the pointer so
        // nothing later uses the deleted scene.
        delete scene_;
        scene_ = nullptr;
    }
}

} // namespace
} // namespace tessaly::features::social
