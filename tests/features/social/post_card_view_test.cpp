/*
 * Drives post cards in a window through the fixture and reads back what they show. showCards
 * places one card per given id, with the object names "card" and "card1", and setPosts then
 * replaces the posts and loaded comments that the cards draw from. The checks look up items by
 * object name or read properties of a card's controller, while backend_ supplies names and
 * bookmarks, records calls, and can refuse or hold them. The table tests keep one set of cards for
 * all their rows, so each row also checks that nothing of the row before it stays on screen.
 */
#include "tests/features/social/post_card_fixture.h"

#include "core/providers/theme_provider.h"
#include "features/social/widgets/post_card_model.h"
#include "tests/support/await_task.h"
#include "tests/support/manual_animation_driver.h"

#include <QQmlEngine>
#include <QSignalSpy>

namespace tessaly::features::social {
namespace {

using namespace Qt::StringLiterals;

// Likes and shares come from the post, while the comment figure is the larger of the post's own
// count and the number of comments loaded. With commentsCount 7 and 3 loaded the card says 7; with
// 0 and 3 it says 3. A count of zero leaves its text empty.
TEST_F(PostCardTest, TheCountsLineShowsOnlyWhatIsAboveZeroAndTheLargerCommentCount)
{
    struct Case {
        const char* name;
        qint64 likes, commentsCount, shares;
        // How many comments are handed to setPosts for the post, apart from the commentsCount the
        // post itself carries.
        int loaded;
        bool visible;
        // An empty string means the count is zero. Likes are a bare number, while the other two
        // carry their unit word.
        QString likesText, commentsText, sharesText;
    };
    const Case cases[] = {
        {"nothing at all", 0, 0, 0, 0, false, u""_s, u""_s, u""_s},
        {"loaded comments count when the post says none", 0, 0, 0, 3, true, u""_s, u"3 bình luận"_s, u""_s},
        {"the post's count when it is larger", 0, 7, 0, 3, true, u""_s, u"7 bình luận"_s, u""_s},
        {"plain decimals, never abbreviated", 1200, 0, 15000, 0, true, u"1200"_s, u""_s, u"15000 chia sẻ"_s},
        {"all three", 4, 2, 1, 2, true, u"4"_s, u"2 bình luận"_s, u"1 chia sẻ"_s},
    };
    // A fatal failure inside a helper ends only that helper. The macro ends the test as well, so
    // the lines below never look for items of a card that did not load.
    ASSERT_NO_FATAL_FAILURE(showCards({u"$a"_s}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QList<core::PostComment> loaded;
        // The ids must differ, c0, c1 and so on, so that the comments are distinct entries of one
        // post.
        for (int i = 0; i < c.loaded; ++i)
            loaded << comment(u"c%1"_s.arg(i), u"$a"_s);
        setPosts({post(u"$a"_s, u"@ann:hs"_s, [&](auto& f) {
                     f.likesCount = c.likes;
                     f.commentsCount = c.commentsCount;
                     f.sharesCount = c.shares;
                 })},
                 c.loaded ? QHash<QString, QList<core::PostComment>>{{u"$a"_s, loaded}}
                          : QHash<QString, QList<core::PostComment>>{});
        // The whole line hides only when all three counts are zero; one loaded comment is enough
        // to show it.
        EXPECT_EQ(isShown(u"postCounts"_s), c.visible);
        // The likes part hides by itself, so a post with comments alone shows the line without it.
        EXPECT_EQ(isShown(u"postLikes"_s), !c.likesText.isEmpty());
        EXPECT_EQ(text(u"postLikesCount"_s), c.likesText);
        EXPECT_EQ(text(u"postCommentsCount"_s), c.commentsText);
        EXPECT_EQ(text(u"postSharesCount"_s), c.sharesText);
        // The divider and the action bar stay.
        EXPECT_TRUE(isShown(u"postReact"_s));
    }
}

TEST_F(PostCardTest, TheCardSpeaksTheInterfaceLanguage)
{
    // The second argument is QML text set on the cards. Here it replaces the default language,
    // which the other tests see as Vietnamese.
    ASSERT_NO_FATAL_FAILURE(showCards({u"$a"_s}, u"languageCode: \"en\""_s));
    setPosts({post(u"$a"_s, u"@ann:hs"_s, [](auto& f) {
        f.commentsCount = 2;
        // The group has an id but no name, so the chip falls back to the general word for a group
        // in the card's language.
        f.groupId = u"!team:hs"_s;
    })});
    EXPECT_EQ(text(u"postCommentsCount"_s), u"2 comments"_s);
    EXPECT_EQ(text(u"postReactLabel"_s), u"Like"_s);
    EXPECT_EQ(text(u"postGroupName"_s), u"Group"_s);
}

// The card looks beyond the feed for its post: $old is found among the bookmarks, while $gone is
// in neither place and its card reports that no post is present.
TEST_F(PostCardTest, ASavedPostTheFeedLacksShowsAsTheBookmarkHoldsIt)
{
    // The bookmarks and the saved ids are both in place before the cards are made, and the feed
    // then gets only $a, so the text can come from nowhere but the bookmark.
    backend_->bookmarks = {post(u"$old"_s, u"@ann:hs"_s, [](auto& f) { f.content = u"Bài đã lưu"_s; })};
    feed().changeState({.savedPostIds = QSet<QString>{u"$old"_s}});
    setPosts({post(u"$a"_s, u"@ann:hs"_s)});
    ASSERT_NO_FATAL_FAILURE(showCards({u"$old"_s, u"$gone"_s}));
    EXPECT_TRUE(controller()->property("present").toBool());
    // The second card is built all the same; an id without a post is a state the card has to
    // handle.
    EXPECT_FALSE(controller(u"card1"_s)->property("present").toBool());
    EXPECT_EQ(text(u"postText"_s), u"Bài đã lưu"_s);
    EXPECT_EQ(text(u"postAuthor"_s), u"Lan"_s);
}

// Followers, close friends and private share one icon, so the icon alone does not tell these three
// apart.
TEST_F(PostCardTest, TheTimeLineShowsTheVisibilityIconOfEachVisibility)
{
    const std::pair<core::PostVisibility, QString> cases[] = {
        {core::PostVisibility::PUBLIC, u"language"_s},      {core::PostVisibility::ONLY_ME, u"lock"_s},
        {core::PostVisibility::FOLLOWERS, u"group"_s},      {core::PostVisibility::CLOSE_FRIENDS, u"group"_s},
        {core::PostVisibility::PRIVATE, u"group"_s},
    };
    ASSERT_NO_FATAL_FAILURE(showCards({u"$a"_s}));
    for (const auto& [visibility, icon] : cases) {
        // The trace carries the visibility's name because three rows expect the same icon and
        // would look alike in a failure.
        SCOPED_TRACE(core::postVisibilityName(visibility).toStdString());
        setPosts({post(u"$a"_s, u"@ann:hs"_s, [&](auto& f) { f.visibility = visibility; })});
        EXPECT_EQ(item(u"postVisibility"_s)->property("name").toString(), icon);
    }
    EXPECT_EQ(text(u"postTime"_s), u"5 phút trước"_s);
    // The last post of the loop has no location, so the location text must be hidden; the next
    // post sets one on the same card.
    EXPECT_FALSE(isShown(u"postLocation"_s));
    setPosts({post(u"$a"_s, u"@ann:hs"_s, [](auto& f) { f.location = u"Hà Nội"_s; })});
    EXPECT_EQ(text(u"postLocation"_s), u"Hà Nội"_s);
}

// A display name is passed over when, after trimming, it is empty, one of the placeholder words,
// or the author's own id. The name known for the id comes next, and after that the id without its
// "@" and server part: @hoa:hs becomes hoa.
TEST_F(PostCardTest, APlaceholderOrRawAuthorNameGivesWayToTheKnownNameThenTheCleanedId)
{
    // Only @known:hs has a name here. @hoa:hs has none, which takes its rows to the last step.
    backend_->names.insert(u"@known:hs"_s, u"Trần Minh"_s);
    struct Case {
        QString displayName, matrixId, shown;
    };
    const Case cases[] = {
        {u"Lan Anh"_s, u"@known:hs"_s, u"Lan Anh"_s},
        {u"Tôi"_s, u"@known:hs"_s, u"Trần Minh"_s},
        {u" Thành viên "_s, u"@known:hs"_s, u"Trần Minh"_s},
        {u"@known:hs"_s, u"@known:hs"_s, u"Trần Minh"_s},
        {u""_s, u"@hoa:hs"_s, u"hoa"_s},
        {u"Tôi"_s, u"@hoa:hs"_s, u"hoa"_s},
    };
    ASSERT_NO_FATAL_FAILURE(showCards({u"$a"_s}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.displayName.toStdString());
        setPosts({post(u"$a"_s, c.matrixId, [&](auto& f) {
            // The author is replaced as a whole, so that its ids and the post's sender agree and
            // only the display name varies.
            f.author = core::PostAuthorDto({.id = c.matrixId, .matrixId = c.matrixId, .displayName = c.displayName});
        })});
        EXPECT_EQ(text(u"postAuthor"_s), c.shown);
        // The avatar must get the same resolved name as the header, not the raw display name.
        EXPECT_EQ(item(u"postAvatar"_s)->property("name").toString(), c.shown);
    }
}

TEST_F(PostCardTest, TheGroupChipAndTheTaggedColleaguesShowWhenThePostHasThem)
{
    ASSERT_NO_FATAL_FAILURE(showCards({u"$a"_s}));
    setPosts({post(u"$a"_s, u"@ann:hs"_s)});
    EXPECT_FALSE(isShown(u"postGroupChip"_s));
    EXPECT_FALSE(isShown(u"postTagged"_s));

    setPosts({post(u"$a"_s, u"@ann:hs"_s, [](auto& f) {
        f.groupId = u"!team:hs"_s;
        f.mentions = {u"@binh:hs"_s, u"@chi:hs"_s};
    })});
    EXPECT_TRUE(isShown(u"postGroupChip"_s));
    EXPECT_EQ(text(u"postGroupName"_s), u"Nhóm"_s);
    EXPECT_EQ(item(u"postGroupIcon"_s)->property("name").toString(), u"groups"_s);
    // The cap of 150 holds for the short fallback word and, further down, for a long name.
    EXPECT_LE(item(u"postGroupName"_s)->width(), 150);
    EXPECT_TRUE(isShown(u"postTagged"_s));
    // The comma and space belong to the text of each tagged name except the last, so the separator
    // is part of what the item reports. Neither id has a known name, so the cleaned ids show.
    EXPECT_EQ(text(u"postTagged_@binh:hs"_s), u"binh, "_s);
    EXPECT_EQ(text(u"postTagged_@chi:hs"_s), u"chi"_s);

    setPosts({post(u"$a"_s, u"@ann:hs"_s, [](auto& f) {
        f.groupId = u"!team:hs"_s;
        f.groupName = u"Phòng Kỹ thuật và Phát triển Sản phẩm Toàn cầu"_s;
    })});
    // The text property still holds the full name although the width is capped; any shortening
    // happens in the drawing alone.
    EXPECT_EQ(text(u"postGroupName"_s), u"Phòng Kỹ thuật và Phát triển Sản phẩm Toàn cầu"_s);
    EXPECT_LE(item(u"postGroupName"_s)->width(), 150);
}

// The badge is either a circle or an emoji. Without an own reaction, and for LIKE and LOVE, it is
// the circle; HAHA puts its emoji there instead. The react action follows the own reaction through
// its label, colour and heart flag.
TEST_F(PostCardTest, TheOwnReactionDrawsTheBadgeAndTheReactAction)
{
    struct Case {
        // Null stands for a post that others reacted to but the reader did not. Its labelColor and
        // reactEmoji are not compared.
        const char* code;
        bool badgeCircle;
        // reactEmoji is used only for being empty or not: empty means the action draws a heart, as
        // for LOVE.
        QString badgeEmoji, label, labelColor, reactEmoji;
    };
    const Case cases[] = {
        {nullptr, true, u""_s, u"Thích"_s, u""_s, u""_s},
        {"LIKE", true, u""_s, u"Thích"_s, u"#ff2d7ff9"_s, u"👍"_s},
        {"HAHA", false, u"😆"_s, u"Haha"_s, u"#fff5b82e"_s, u"😆"_s},
        {"LOVE", true, u""_s, u"Yêu thích"_s, u"#ffe8364f"_s, u""_s},
    };
    ASSERT_NO_FATAL_FAILURE(showCards({u"$a"_s}));
    for (const Case& c : cases) {
        // A null pointer must not reach the trace as a C string, hence the word in its place.
        SCOPED_TRACE(c.code ? c.code : "none");
        setPosts({post(u"$a"_s, u"@ann:hs"_s, [&](auto& f) {
            // Others' reactions keep the count above zero in every row, so the badge has a reason
            // to show even without an own reaction.
            f.likesCount = 2;
            f.isLiked = c.code != nullptr;
            if (c.code)
                f.userReaction = QString::fromLatin1(c.code);
        })});
        EXPECT_EQ(item(u"postReactionBadge"_s)->isVisible(), c.badgeCircle);
        EXPECT_EQ(item(u"postReactionEmoji"_s)->isVisible(), !c.badgeEmoji.isEmpty());
        EXPECT_EQ(text(u"postReactionEmoji"_s), c.badgeEmoji);
        EXPECT_EQ(text(u"postReactLabel"_s), c.label);
        const QVariantMap reaction = controller()->property("reaction").toMap();
        EXPECT_EQ(reaction.value(u"chosen"_s).toBool(), c.code != nullptr);
        if (c.code) {
            // HexArgb puts the alpha first, so the opaque #2d7ff9 reads #ff2d7ff9.
            EXPECT_EQ(item(u"postReactLabel"_s)->property("color").value<QColor>().name(QColor::HexArgb), c.labelColor);
            EXPECT_EQ(reaction.value(u"heart"_s).toBool(), c.reactEmoji.isEmpty());
        }
    }
    // Love's badge is the red circle.
    EXPECT_EQ(item(u"postReactionBadge"_s)->property("color").value<QColor>(), QColor(0xEF, 0x44, 0x44));
}

// One tap either adds a plain like or takes back whatever reaction is there. From 3 likes without
// an own one it goes to 4; from 3 that include the reader's HAHA it goes to 2, and is not changed
// into a like.
TEST_F(PostCardTest, ATapOnReactTogglesTheOwnReactionOrGivesALike)
{
    ASSERT_NO_FATAL_FAILURE(showCards({u"$a"_s}));
    setPosts({post(u"$a"_s, u"@ann:hs"_s, [](auto& f) { f.likesCount = 3; })});
    click(item(u"postReact"_s));
    EXPECT_EQ(text(u"postLikesCount"_s), u"4"_s);
    EXPECT_EQ(text(u"postReactLabel"_s), u"Thích"_s);
    EXPECT_TRUE(controller()->property("reaction").toMap().value(u"chosen"_s).toBool());

    setPosts({post(u"$a"_s, u"@ann:hs"_s, [](auto& f) {
        f.likesCount = 3;
        f.isLiked = true;
        f.userReaction = u"HAHA"_s;
    })});
    click(item(u"postReact"_s));
    EXPECT_EQ(text(u"postLikesCount"_s), u"2"_s);
    EXPECT_FALSE(controller()->property("reaction").toMap().value(u"chosen"_s).toBool());
    // The labels and counts above are read without waiting for the backend. The two calls may
    // reach it later, so they are awaited up to a ceiling.
    EXPECT_TRUE(QTest::qWaitFor([&] { return backend_->calls.size() >= 2; }, tessaly::testing::kAwaitCeilingMs));
}

// The post starts with an own LOVE and a count of 5. Picking entry 5 replaces the reaction, so the
// reader is still counted once.
TEST_F(PostCardTest, TheReactionBarListsTheSevenReactionsAndPicksOne)
{
    ASSERT_NO_FATAL_FAILURE(showCards({u"$a"_s}));
    setPosts({post(u"$a"_s, u"@ann:hs"_s, [](auto& f) {
        f.likesCount = 5;
        f.isLiked = true;
        f.userReaction = u"LOVE"_s;
    })});
    // The card makes its bar as it first opens.
    QMetaObject::invokeMethod(item(u"card"_s), "openReactionsAt", Q_ARG(QVariant, QVariant(QPointF(450, 600))));
    settle();
    QObject* bar = popup(u"postReactionBar"_s);
    const QVariantList entries = bar->property("entries").toList();
    // This has to be fatal, because the lines below index the list up to 5 and at() asserts on a
    // missing entry.
    ASSERT_EQ(entries.size(), 7);
    EXPECT_TRUE(entries.at(1).toMap().value(u"heart"_s).toBool());
    EXPECT_EQ(entries.at(5).toMap().value(u"emoji"_s).toString(), u"😢"_s);
    // The choice is searched for in the popup's own content, since a popup's items are not
    // children of the card that opens it.
    click(find(u"reactionChoice_5"_s, contentOf(bar)));
    EXPECT_FALSE(bar->property("visible").toBool());
    // Switching keeps the count.
    EXPECT_EQ(text(u"postReactLabel"_s), u"Buồn"_s);
    EXPECT_EQ(text(u"postLikesCount"_s), u"5"_s);
}

// The corner is the press moved by 120 left and 60 up, then kept between 16 and the width less
// 290, and between 40 and the height less 100. A press at x 890 in a window 900 wide gives 770,
// which is cut to 610; one at x 30 gives -90, which is raised to 16.
TEST_F(PostCardTest, TheReactionBarStaysInsideTheWindowEdges)
{
    struct Case {
        const char* name;
        QPointF press;
        QSizeF window;
        QPointF corner;
    };
    const Case cases[] = {
        {"middle", {400, 500}, {900, 1200}, {280, 440}},
        {"right edge", {890, 500}, {900, 1200}, {610, 440}},
        {"left edge", {30, 500}, {900, 1200}, {16, 440}},
        {"top edge", {400, 50}, {900, 1200}, {280, 40}},
        {"bottom edge", {400, 1190}, {900, 1200}, {280, 1100}},
        {"window too narrow: the lower bounds win", {100, 60}, {250, 120}, {16, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(reactionBarPosition(c.press, c.window), c.corner);
    }
    // The card places its bar by the overlay's size.
    ASSERT_NO_FATAL_FAILURE(showCards({u"$a"_s}));
    setPosts({post(u"$a"_s, u"@ann:hs"_s)});
    // The card makes its bar as it first opens.
    QMetaObject::invokeMethod(item(u"card"_s), "openReactionsAt", Q_ARG(QVariant, QVariant(QPointF(895, 20))));
    settle();
    QObject* bar = popup(u"postReactionBar"_s);
    // The press at 895, 20 gives 775, -40 before the bounds, so it runs into the right and the top
    // edge at once.
    EXPECT_EQ(bar->property("x").toReal(), 900 - 290);
    EXPECT_EQ(bar->property("y").toReal(), 40);
}

// Percentages are shares of the votes cast, not of the people voting: one reader with two picks
// makes a total of 2 and 50% each. Each row is rounded by itself, so 1 and 7 of 8 votes, 12.5% and
// 87.5%, show as 13% and 88% and add up to 101.
TEST_F(PostCardTest, PollRowsShowRoundedPercentsAndTheFooterSaysHowToVote)
{
    struct Case {
        const char* name;
        // Maps an option's index to the ids of its voters. An option without an entry has no
        // votes, and an empty map must give 0% without dividing by the zero total.
        core::VotesByOption votes;
        bool multiple;
        QStringList results;
        QString footer;
        // True where kMe is among the option's voters.
        QList<bool> voted;
    };
    const Case cases[] = {
        {"no votes", {}, false, {u"0% (0)"_s, u"0% (0)"_s, u"0% (0)"_s},
         u"Tổng cộng 0 lượt bình chọn • Chạm vào phương án để bình chọn"_s, {false, false, false}},
        {"three votes split two to one", {{0, {u"@a:hs"_s, kMe}}, {1, {u"@b:hs"_s}}}, false,
         {u"67% (2)"_s, u"33% (1)"_s, u"0% (0)"_s}, u"Tổng cộng 3 lượt bình chọn • Chạm vào phương án để bình chọn"_s,
         {true, false, false}},
        {"one reader picked two of three", {{0, {kMe}}, {2, {kMe}}}, true, {u"50% (1)"_s, u"0% (0)"_s, u"50% (1)"_s},
         u"Tổng cộng 2 lượt bình chọn (Chọn nhiều) • Chạm vào phương án để bình chọn"_s, {true, false, true}},
        {"half rounds away from zero", {{0, {u"@a:hs"_s}}, {1, {u"@b:hs"_s, u"@c:hs"_s, u"@d:hs"_s, u"@e:hs"_s,
                                                                 u"@f:hs"_s, u"@g:hs"_s, u"@h:hs"_s}}},
         false, {u"13% (1)"_s, u"88% (7)"_s, u"0% (0)"_s},
         u"Tổng cộng 8 lượt bình chọn • Chạm vào phương án để bình chọn"_s, {false, false, false}},
    };
    ASSERT_NO_FATAL_FAILURE(showCards({u"$a"_s}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setPosts({post(u"$a"_s, u"@ann:hs"_s, [&](auto& f) {
            f.pollData = core::SocialPollData({.question = u"Ăn trưa ở đâu?"_s,
                                               .options = {u"Cơm"_s, u"Phở"_s, u"Bún"_s},
                                               .votesByOption = c.votes,
                                               .allowMultiple = c.multiple});
        })});
        EXPECT_EQ(text(u"pollQuestion"_s), u"Ăn trưa ở đâu?"_s);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(text(u"pollResult_%1"_s.arg(i)), c.results.at(i));
            // The mark is read from the row's model data, which is what the row draws from.
            EXPECT_EQ(item(u"pollOption_%1"_s.arg(i))->property("modelData").toMap().value(u"voted"_s).toBool(),
                      c.voted.at(i));
        }
        EXPECT_EQ(text(u"pollFooter"_s), c.footer);
    }
}

// The reader's vote for B joins one vote for A, so B goes to 50% (1) before any answer arrives.
// The refusal takes that vote out again, which leaves A with 100% (1).
TEST_F(PostCardTest, AVoteShowsAtOnceAndARefusedOneIsUndoneAndSaidSo)
{
    ASSERT_NO_FATAL_FAILURE(showCards({u"$a"_s}));
    const auto withPoll = [](auto& f) {
        f.pollData = core::SocialPollData({.question = u"Q"_s, .options = {u"A"_s, u"B"_s},
                                           .votesByOption = {{0, {u"@a:hs"_s}}}});
    };
    setPosts({post(u"$a"_s, u"@ann:hs"_s, withPoll)});
    backend_->refusals.insert(u"votePoll"_s, u"bị từ chối"_s);
    // Holding the call keeps the refusal back until release. Without it the undo could come before
    // the check of the vote shown at once.
    backend_->held.insert(u"votePoll"_s);
    click(item(u"pollOption_1"_s));
    EXPECT_EQ(text(u"pollResult_1"_s), u"50% (1)"_s);
    backend_->release();
    // The message is awaited before the rows are read again, so that the refusal has arrived by
    // then.
    ASSERT_TRUE(awaitSnackBar(u"Lỗi: bị từ chối"_s));
    EXPECT_EQ(text(u"pollResult_1"_s), u"0% (0)"_s);
    EXPECT_EQ(text(u"pollResult_0"_s), u"100% (1)"_s);
}

// The reader starts out interested. Choosing to go moves them from one list to the other, so 1 and
// 1 become 2 and 0. The refused change back must restore exactly that state, not the one the post
// came with.
TEST_F(PostCardTest, EventAnswersExcludeEachOtherAndARefusedOneIsUndone)
{
    ASSERT_NO_FATAL_FAILURE(showCards({u"$a"_s}));
    setPosts({post(u"$a"_s, u"@ann:hs"_s, [](auto& f) {
        f.eventData = core::SocialEventData({.title = u"Tất niên"_s,
                                             .dateIso = u"2026-12-30"_s,
                                             .location = u"Sảnh A"_s,
                                             .goingUserIds = {u"@a:hs"_s},
                                             .interestedUserIds = {kMe}});
    })});
    // No timeText is given here, and the line shows dateIso as it stands.
    EXPECT_EQ(text(u"eventWhen"_s), u"2026-12-30"_s);
    EXPECT_EQ(text(u"eventLocation"_s), u"Sảnh A"_s);
    EXPECT_EQ(text(u"eventSummary"_s), u"✅ 1 Tham gia  •  ⭐ 1 Quan tâm"_s);
    EXPECT_EQ(text(u"eventGoing"_s), u"Tham gia"_s);
    EXPECT_TRUE(item(u"eventInterested"_s)->property("chosen").toBool());

    click(item(u"eventGoing"_s));
    EXPECT_EQ(text(u"eventSummary"_s), u"✅ 2 Tham gia  •  ⭐ 0 Quan tâm"_s);
    // The button's wording changes once the reader is going, so the text tells whether the answer
    // is in force.
    EXPECT_EQ(text(u"eventGoing"_s), u"Sẽ tham gia"_s);
    EXPECT_FALSE(item(u"eventInterested"_s)->property("chosen").toBool());

    // The refusal is set only after the first answer has been clicked, as it is meant for the
    // second.
    backend_->refusals.insert(u"rsvpEvent"_s, u"không có quyền"_s);
    click(item(u"eventInterested"_s));
    ASSERT_TRUE(awaitSnackBar(u"Lỗi: không có quyền"_s));
    EXPECT_EQ(text(u"eventSummary"_s), u"✅ 2 Tham gia  •  ⭐ 0 Quan tâm"_s);
    EXPECT_EQ(text(u"eventGoing"_s), u"Sẽ tham gia"_s);
}

TEST_F(PostCardTest, TheCommentActionOpensTheSheetInAListAndAsksTheDetailScreenInDetailMode)
{
    // Both cards show the same post. The QML expression is evaluated for each card, so only card1
    // is in detail mode.
    ASSERT_NO_FATAL_FAILURE(showCards({u"$a"_s, u"$a"_s}, u"detailMode: objectName === \"card1\""_s));
    // The items are fetched once and used in all rows, which relies on setPosts updating the cards
    // in place instead of making new ones.
    QQuickItem* list = item(u"card"_s);
    QQuickItem* detail = item(u"card1"_s);
    // The cards are held as plain QQuickItems, so their signals are named as strings; there is no
    // member pointer to give to the spies.
    QSignalSpy listSheet(list, SIGNAL(commentsRequested(QString)));
    QSignalSpy detailSheet(detail, SIGNAL(commentsRequested(QString)));
    QSignalSpy detailFocus(detail, SIGNAL(commentTapped()));
    // The sheet that opened, closed again; its focus flag.
    const auto openedSheet = [&]() -> std::optional<bool> {
        auto* sheet = view_.window().findChild<QObject*>(u"postCommentsSheet"_s);
        // No visible sheet is a valid result, reported as nullopt and distinct from a sheet that
        // opened without focus.
        if (!sheet || !sheet->property("visible").toBool())
            return std::nullopt;
        // Only the non-fatal form compiles here, since the fatal one returns without a value and
        // this lambda has to return one.
        EXPECT_EQ(sheet->property("postId").toString(), u"$a"_s);
        const bool focus = sheet->property("autoFocus").toBool();
        QMetaObject::invokeMethod(sheet, "close");
        // Without its name the closed sheet cannot be found again, so the next row gets its own
        // sheet even if this one still exists.
        sheet->setObjectName({});
        settle();
        return focus;
    };

    struct Case {
        const char* name;
        QList<core::PostComment> loaded;
        const char* control;
        QQuickItem* card;
        std::optional<bool> sheetFocus;
    };
    const Case cases[] = {
        {"a list's action without comments: the field takes the focus", {}, "postComment", list, true},
        {"a list's action with comments", {comment(u"c1"_s, u"$a"_s)}, "postComment", list, false},
        {"the count in a list", {comment(u"c1"_s, u"$a"_s)}, "postCommentsCount", list, false},
        {"the count in detail mode", {comment(u"c1"_s, u"$a"_s)}, "postCommentsCount", detail, false},
        {"detail mode's action: only the screen is told", {}, "postComment", detail, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The post claims 2 comments in every row, which keeps the count on screen to be clicked.
        // It also shows that the focus depends on the comments loaded: the first row has none and
        // the field takes the focus despite the 2.
        setPosts({post(u"$a"_s, u"@ann:hs"_s, [](auto& f) { f.commentsCount = 2; })},
                 c.loaded.isEmpty() ? QHash<QString, QList<core::PostComment>>{}
                                    : QHash<QString, QList<core::PostComment>>{{u"$a"_s, c.loaded}});
        // Both cards hold items of the same names, so the search is limited to the row's card.
        click(find(QString::fromLatin1(c.control), c.card));
        EXPECT_EQ(openedSheet(), c.sheetFocus);
    }
    // Three rows open the sheet from the list card. On the detail card the count asks for it once,
    // and the comment action emits only commentTapped.
    EXPECT_EQ(listSheet.size(), 3);
    EXPECT_EQ(listSheet.value(0).value(0).toString(), u"$a"_s);
    EXPECT_EQ(detailSheet.size(), 1);
    EXPECT_EQ(detailFocus.size(), 1);
}

TEST_F(PostCardTest, InListsTheNewestCommentShowsUnderTheCardAndInDetailModeNever)
{
    ASSERT_NO_FATAL_FAILURE(showCards({u"$a"_s, u"$a"_s}, u"detailMode: objectName === \"card1\""_s));
    setPosts({post(u"$a"_s, u"@ann:hs"_s)});
    // The item exists even while there is nothing to show, so its visibility is what gets checked.
    EXPECT_FALSE(find(u"inlineComments"_s, item(u"card"_s))->isVisible());
    setPosts({post(u"$a"_s, u"@ann:hs"_s)}, {{u"$a"_s, {comment(u"c1"_s, u"$a"_s)}}});
    EXPECT_TRUE(find(u"inlineComments"_s, item(u"card"_s))->isVisible());
    EXPECT_FALSE(find(u"inlineComments"_s, item(u"card1"_s))->isVisible());
}

// The posts and comments are built anew for each setPosts. A card must compare contents, or every
// feed update would redraw all the cards.
TEST_F(PostCardTest, ACardFollowsOnlyItsOwnPostAndComments)
{
    ASSERT_NO_FATAL_FAILURE(showCards({u"$a"_s, u"$b"_s}));
    setPosts({post(u"$a"_s, u"@ann:hs"_s), post(u"$b"_s, u"@bob:hs"_s)});
    // The spies start after the first setPosts, so its signals are not counted.
    QSignalSpy first(controller(), SIGNAL(changed()));
    QSignalSpy second(controller(u"card1"_s), SIGNAL(changed()));
    setPosts({post(u"$a"_s, u"@ann:hs"_s), post(u"$b"_s, u"@bob:hs"_s)},
             {{u"$b"_s, {comment(u"c1"_s, u"$b"_s)}}});
    // Only $b gained a comment, so the card of $a stays silent.
    EXPECT_EQ(first.size(), 0);
    EXPECT_EQ(second.size(), 1);
    EXPECT_EQ(text(u"postCommentsCount"_s, item(u"card1"_s)), u"1 bình luận"_s);
    setPosts({post(u"$a"_s, u"@ann:hs"_s, [](auto& f) { f.sharesCount = 1; }), post(u"$b"_s, u"@bob:hs"_s)},
             {{u"$b"_s, {comment(u"c1"_s, u"$b"_s)}}});
    EXPECT_EQ(first.size(), 1);
    // This time $a changed. The comment of $b was passed again with equal contents, so its card
    // still stands at one signal.
    EXPECT_EQ(second.size(), 1);
}

// Ids are percent-encoded as path segments, with $ as %24, @ as %40, : as %3A and ! as %21. The
// group's name travels in the query, with its space as %20.
TEST_F(PostCardTest, TheHeaderAndTheCountsLeadToTheirPages)
{
    const std::pair<const char*, QString> cases[] = {
        {"postLikes", u"/post/%24a/likes"_s},
        {"postAuthor", u"/user/%40ann%3Ahs"_s},
        {"postAvatar", u"/user/%40ann%3Ahs"_s},
        {"postTagged_@binh:hs", u"/user/%40binh%3Ahs"_s},
        {"postGroupChip", u"/group-wall/%21team%3Ahs?name=K%E1%BB%B9%20thu%E1%BA%ADt"_s},
    };
    ASSERT_NO_FATAL_FAILURE(showCards({u"$a"_s}));
    setPosts({post(u"$a"_s, u"@ann:hs"_s, [](auto& f) {
        // The counts are above zero because a count of zero is hidden and could not be clicked.
        f.likesCount = 2;
        f.sharesCount = 1;
        f.groupId = u"!team:hs"_s;
        f.groupName = u"Kỹ thuật"_s;
        f.mentions = {u"@binh:hs"_s};
    })});
    for (const auto& [control, expected] : cases) {
        SCOPED_TRACE(control);
        // Every row starts from the feed again, so the location compared below comes from this
        // row's click.
        providers_.read(app::routerProvider).go(u"/feed"_s);
        settle();
        click(item(QString::fromLatin1(control)));
        EXPECT_EQ(location().toStdString(), expected.toStdString());
    }
    // Sharing opens the post's share sheet over the list instead of a page.
    for (const char* control : {"postSharesCount", "postShare"}) {
        SCOPED_TRACE(control);
        providers_.read(app::routerProvider).go(u"/feed"_s);
        settle();
        click(item(QString::fromLatin1(control)));
        EXPECT_EQ(location(), u"/feed"_s);
        // A sheet closed before may still wait for its deletion.
        QObject* sheet = nullptr;
        for (QObject* made : view_.window().findChildren<QObject*>(u"sharePostSheet"_s)) {
            // Only the visible one counts; taking the first match could return the closed sheet of
            // the pass before.
            if (made->property("visible").toBool())
                sheet = made;
        }
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->property("postId").toString(), u"$a"_s);
        QMetaObject::invokeMethod(sheet, "close");
        settle();
    }
}

TEST_F(PostCardTest, TheMediaAndFilesShowOnlyForAPostThatHasThemAndATileOpensTheViewer)
{
    ASSERT_NO_FATAL_FAILURE(showCards({u"$a"_s}));
    setPosts({post(u"$a"_s, u"@ann:hs"_s)});
    EXPECT_FALSE(isShown(u"postMedia"_s));
    EXPECT_FALSE(isShown(u"postFiles"_s));
    setPosts({post(u"$a"_s, u"@ann:hs"_s, [](auto& f) {
        // The two lists run in parallel: each type belongs to the URL at the same index.
        f.mediaUrls = {u"mxc://hs/one"_s, u"mxc://hs/two"_s};
        f.mediaTypes = {u"image"_s, u"image"_s};
        f.fileAttachments = {core::SocialFileAttachment(
            {.url = u"mxc://hs/file"_s, .name = u"báo cáo.pdf"_s, .mimeType = u"application/pdf"_s})};
    })});
    EXPECT_TRUE(isShown(u"postMedia"_s));
    EXPECT_EQ(item(u"postMedia"_s)->property("count").toInt(), 2);
    EXPECT_TRUE(isShown(u"postFiles"_s));
    // The signal is emitted directly with the index of the second tile, so this covers the card's
    // handler, not the tile's own click area. The index does not appear in the location.
    QMetaObject::invokeMethod(item(u"postMedia"_s), "mediaOpened", Q_ARG(int, 1));
    settle();
    EXPECT_EQ(location().toStdString(), "/post/%24a/media");
}

TEST_F(PostCardTest, ALongPressOnReactOpensTheBarWhereItWasPressed)
{
    ASSERT_NO_FATAL_FAILURE(showCards({u"$a"_s}));
    setPosts({post(u"$a"_s, u"@ann:hs"_s)});
    QQuickItem* react = item(u"postReact"_s);
    // Mouse events take window coordinates, so the button's centre is mapped to the scene. The
    // rounded point is kept because the bar's position is computed from it below.
    const QPoint pressed = react->mapToScene(QPointF(react->width() / 2, react->height() / 2)).toPoint();
    QTest::mousePress(&view_.window(), Qt::LeftButton, {}, pressed);
    QObject* bar = nullptr;
    // The button stays down while waiting, as the hold itself must open the bar. The bar is looked
    // up on every try because it does not exist before the first opening.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            bar = scene_->findChild<QObject*>(u"postReactionBar"_s);
            return bar && bar->property("visible").toBool();
        },
        tessaly::testing::kAwaitCeilingMs));
    ASSERT_NE(bar, nullptr);
    // Letting go must neither close the bar nor count as a tap on the action.
    QTest::mouseRelease(&view_.window(), Qt::LeftButton, {}, pressed);
    settle();
    // Only the lower bounds are repeated here, so the button has to lie clear of the right and
    // bottom limits in this window.
    EXPECT_EQ(bar->property("x").toReal(), std::max(16, pressed.x() - 120));
    EXPECT_EQ(bar->property("y").toReal(), std::max(40, pressed.y() - 60));
    // The long press itself reacts with nothing.
    EXPECT_FALSE(controller()->property("reaction").toMap().value(u"chosen"_s).toBool());
    // A tap beside the bar closes it and changes nothing.
    QTest::mouseClick(&view_.window(), Qt::LeftButton, {}, QPoint(800, 1100));
    settle();
    EXPECT_FALSE(bar->property("visible").toBool());
    // This covers the whole test: the hold, the release and the tap beside the bar must all send
    // nothing.
    EXPECT_TRUE(backend_->calls.isEmpty());
}

// The id contains a slash and a space. Encoded as %2F and %20 they keep the id a single path
// segment, so the route still matches.
TEST_F(PostCardTest, TheReactionCountOpensTheLikesWithThePostAsTheExtra)
{
    ASSERT_NO_FATAL_FAILURE(showCards({u"$a/b c"_s}));
    setPosts({post(u"$a/b c"_s, u"@ann:hs"_s, [](auto& f) { f.likesCount = 1; })});
    QString location;
    QMetaObject::invokeMethod(controller(), "likesLocation", Q_RETURN_ARG(QString, location));
    EXPECT_EQ(location, u"/post/%24a%2Fb%20c/likes"_s);
    QVariant extra;
    QMetaObject::invokeMethod(controller(), "postExtra", Q_RETURN_ARG(QVariant, extra));
    // The type check has to be fatal, since the cast below reads the variant's raw memory as a
    // PostDto.
    ASSERT_EQ(extra.metaType(), QMetaType::fromType<core::PostDto>());
    EXPECT_EQ(static_cast<const core::PostDto*>(extra.constData())->id(), u"$a/b c"_s);
}

TEST_F(PostCardTest, TheCardTakesTheThemesSurfaceInLightAndDark)
{
    ASSERT_NO_FATAL_FAILURE(showCards({u"$a"_s}));
    // The post fills many optional parts at once, so that the card is drawn with them in both
    // themes.
    setPosts({post(u"$a"_s, u"@ann:hs"_s, [](auto& f) {
        f.groupId = u"!team:hs"_s;
        f.groupName = u"Phòng Kỹ thuật"_s;
        f.mentions = {u"@binh:hs"_s};
        f.location = u"Hà Nội"_s;
        f.likesCount = 12;
        f.commentsCount = 4;
        f.sharesCount = 1;
        f.isLiked = true;
        f.userReaction = u"HAHA"_s;
        f.pollData = core::SocialPollData({.question = u"Ăn trưa ở đâu?"_s,
                                           .options = {u"Cơm"_s, u"Phở"_s},
                                           .votesByOption = {{0, {u"@a:hs"_s, kMe}}, {1, {u"@b:hs"_s}}}});
        f.eventData = core::SocialEventData({.title = u"Tất niên"_s, .timeText = u"18:00, 30/12"_s,
                                             .location = u"Sảnh A"_s, .goingUserIds = {kMe}});
    })});
    // The colours ease over to a new theme on a clock the test moves.
    tessaly::testing::ManualAnimationDriver clock;
    auto& modes = providers_.read(core::themeModeProvider);
    QObject* theme = view_.engine().singletonInstance<QObject*>(qmlTypeId("Tessaly.App", 1, 0, "Theme"));
    ASSERT_NE(theme, nullptr);
    for (const auto& [mode, name] : {std::pair{core::ThemeMode::light, u"post_card_light"_s},
                                     std::pair{core::ThemeMode::dark, u"post_card_dark"_s}}) {
        tessaly::testing::awaitTask(modes.setThemeMode(mode));
        // The step has to outlast the easing, or the checks below would read colours halfway
        // between the two themes.
        clock.advanceBy(1000);
        settle();
        EXPECT_EQ(theme->property("isDark").toBool(), mode == core::ThemeMode::dark);
        EXPECT_EQ(item(u"postFrame"_s)->property("color"), theme->property("surface"));
        EXPECT_EQ(item(u"postAuthor"_s)->property("color"), theme->property("textPrimary"));
        // Comparing the card only with the theme would pass even if both kept the old colours;
        // this ties the surface to the mode, dark below a lightness of 128.
        EXPECT_EQ(theme->property("surface").value<QColor>().lightness() < 128, mode == core::ThemeMode::dark);
        shoot(name);
    }
    // The loop ends in dark, so light is set again before the test leaves.
    tessaly::testing::awaitTask(modes.setThemeMode(core::ThemeMode::light));
}

} // namespace
} // namespace tessaly::features::social
