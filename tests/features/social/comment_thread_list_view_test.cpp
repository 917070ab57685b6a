/*
 * Drives the CommentThreadList view offscreen and checks what a reader would see: folding of
 * replies, highlighting, sort order, row contents, loading of older comments and thread line
 * drawing. Most tests load the view through showView, write a feed state with setComments, then
 * look items up by object name and read their properties or scene positions. Simulated clicks and
 * invoked QML methods stand in for the user. Work that depends on time moves only when the test
 * calls settle, advance or letPopupsOpen, so those calls must come before the checks that rely on
 * them. The last test loads CommentThreadLine alone and reads pixels from a grabbed image.
 */
#include "core/providers/theme_provider.h"
#include "tests/features/social/comment_views_fixture.h"
#include "tests/support/await_task.h"

#include <QSignalSpy>

namespace tessaly::features::social {
namespace {

using namespace Qt::StringLiterals;

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class CommentThreadListTest : public CommentViewsTest {};

TEST_F(CommentThreadListTest, WithoutCommentsTheHeaderAndTheEmptyStateShow)
{
    // A fatal assertion inside a helper only leaves that helper. The wrapper makes the test itself
    // stop when the view fails to load, before later lines look for items in it.
    ASSERT_NO_FATAL_FAILURE(showView(u"CommentThreadList"_s));
    setComments({});
    EXPECT_EQ(text(u"commentSortLabel"_s), u"Phù hợp nhất"_s);
    EXPECT_TRUE(isShown(u"commentsEmpty"_s));
    EXPECT_EQ(text(u"commentsEmptyText"_s), u"Chưa có bình luận nào. Hãy là người đầu tiên bình luận!"_s);
}

TEST_F(CommentThreadListTest, ALongThreadCollapsesToItsNewestReplyAndOpensOnATap)
{
    ASSERT_NO_FATAL_FAILURE(showView(u"CommentThreadList"_s));
    // The last number is minutes ago, so c at 20 is the newest reply. b answers a, not r, yet it
    // has to be counted and shown in r's thread.
    setComments({comment(u"r"_s, u"@bob:hs"_s, u"Gốc"_s, 50), comment(u"a"_s, u"@cat:hs"_s, u"Một"_s, 40, u"r"_s),
                 comment(u"b"_s, u"@dan:hs"_s, u"Hai"_s, 30, u"a"_s), comment(u"c"_s, u"@eve:hs"_s, u"Ba"_s, 20, u"r"_s)});
    EXPECT_FALSE(isShown(u"commentsEmpty"_s));
    // Three replies fold to the newest one, which leaves 3 - 1 = 2 behind the link. The link is
    // looked up inside the row named after the root, since the row for showing fewer replies has a
    // link of the same name.
    EXPECT_EQ(text(u"commentRepliesLink"_s, item(u"commentMoreReplies_r"_s)), u"Xem thêm 2 câu trả lời..."_s);
    EXPECT_TRUE(isShown(u"social_cmt_c"_s));
    EXPECT_FALSE(isShown(u"social_cmt_a"_s));
    // Positions are compared in scene coordinates because y() is relative to an item's own parent;
    // the smaller value is higher on the screen.
    EXPECT_LT(row(u"r"_s)->mapToScene({}).y(), row(u"c"_s)->mapToScene({}).y());

    click(item(u"commentRepliesLink"_s, item(u"commentMoreReplies_r"_s)));
    for (const QString& id : {u"a"_s, u"b"_s, u"c"_s})
        EXPECT_TRUE(isShown(u"social_cmt_"_s + id)) << id.toStdString();
    EXPECT_LT(row(u"a"_s)->mapToScene({}).y(), row(u"b"_s)->mapToScene({}).y());
    EXPECT_EQ(text(u"commentRepliesLink"_s, item(u"commentFewerReplies_r"_s)), u"Ẩn bớt câu trả lời"_s);

    click(item(u"commentRepliesLink"_s, item(u"commentFewerReplies_r"_s)));
    EXPECT_FALSE(isShown(u"social_cmt_a"_s));
    EXPECT_TRUE(isShown(u"commentMoreReplies_r"_s));
}

TEST_F(CommentThreadListTest, AHighlightedHiddenReplyShowsOnceItsThreadIsOpened)
{
    ASSERT_NO_FATAL_FAILURE(showView(u"CommentThreadList"_s));
    setComments({comment(u"r"_s, u"@bob:hs"_s, u"Gốc"_s, 50), comment(u"a"_s, u"@cat:hs"_s, u"Một"_s, 40, u"r"_s),
                 comment(u"b"_s, u"@dan:hs"_s, u"Hai"_s, 30, u"r"_s), comment(u"c"_s, u"@eve:hs"_s, u"Ba"_s, 20, u"r"_s)});
    // Setting the property alone must not open the thread: a stays hidden, and the visible reply c
    // must not take the highlight in its place.
    item(u"view"_s)->setProperty("highlightedCommentId", u"a"_s);
    settle();
    EXPECT_FALSE(isShown(u"social_cmt_a"_s));
    // border is a grouped QML property, reached from C++ as an object with its own width property.
    EXPECT_EQ(item(u"commentBubble"_s, row(u"c"_s))->property("border").value<QObject*>()->property("width").toReal(), 0);

    // An untyped parameter of a QML function is a QVariant to the meta-object system, so the
    // argument has to be passed as one for the call to match.
    QMetaObject::invokeMethod(item(u"view"_s), "showComment", Q_ARG(QVariant, u"a"_s));
    settle();
    ASSERT_TRUE(isShown(u"social_cmt_a"_s));
    EXPECT_TRUE(row(u"a"_s)->property("highlighted").toBool());
    // b became visible together with a, which shows that the highlight follows the id and not the
    // opening of the thread.
    EXPECT_FALSE(row(u"b"_s)->property("highlighted").toBool());
    EXPECT_DOUBLE_EQ(item(u"commentBubble"_s, row(u"a"_s))->property("border").value<QObject*>()->property("width").toReal(), 1.4);
}

TEST_F(CommentThreadListTest, CommentsInALoopAreShownAsRoots)
{
    ASSERT_NO_FATAL_FAILURE(showView(u"CommentThreadList"_s));
    // x and y answer each other and self answers itself, so following the parents never reaches a
    // comment without one. Grouping has to end anyway and must not drop them from the list.
    setComments({comment(u"x"_s, u"@bob:hs"_s, u"Trả lời y"_s, 5, u"y"_s),
                 comment(u"y"_s, u"@cat:hs"_s, u"Trả lời x"_s, 4, u"x"_s),
                 comment(u"self"_s, u"@dan:hs"_s, u"Tự trả lời"_s, 3, u"self"_s)});
    for (const QString& id : {u"x"_s, u"y"_s, u"self"_s}) {
        // Fatal on purpose: the next line dereferences the row, which must exist by then.
        ASSERT_TRUE(isShown(u"social_cmt_"_s + id)) << id.toStdString();
        EXPECT_EQ(row(id)->property("isReply").toBool(), false) << id.toStdString();
    }
}

TEST_F(CommentThreadListTest, PickingASortModeReordersTheRoots)
{
    ASSERT_NO_FATAL_FAILURE(showView(u"CommentThreadList"_s));
    // The likes are what put the older comment first under the default mode. With 3 likes it
    // outranks the unliked one, though it is 29 minutes older; without them the two roots would
    // tie, the newer would lead, and the later reordering would prove nothing.
    core::PostComment liked = comment(u"old"_s, u"@bob:hs"_s, u"Cũ"_s, 30).copyWith({.likesCount = 3});
    setComments({liked, comment(u"new"_s, u"@cat:hs"_s, u"Mới"_s, 1)});
    EXPECT_LT(row(u"old"_s)->mapToScene({}).y(), row(u"new"_s)->mapToScene({}).y());

    click(item(u"commentSortHeader"_s));
    // The menu entries are named after their Vietnamese label, and that same string is the value
    // sortMode takes, so renaming a mode changes this lookup as well.
    click(item(u"commentSort_Mới nhất"_s));
    EXPECT_EQ(item(u"view"_s)->property("sortMode").toString(), u"Mới nhất"_s);
    EXPECT_EQ(text(u"commentSortLabel"_s), u"Mới nhất"_s);
    EXPECT_LT(row(u"new"_s)->mapToScene({}).y(), row(u"old"_s)->mapToScene({}).y());
}

TEST_F(CommentThreadListTest, ScrollingToTheEndAsksForOlderComments)
{
    ASSERT_NO_FATAL_FAILURE(showView(u"CommentThreadList"_s));
    // Tells the fake backend that this room has older history. It is set before the comments
    // arrive, so a request made too early would be caught by the check below.
    backend_->roomsWithHistory = {u"!wall:hs"_s};
    QList<core::PostComment> comments;
    // Forty separate roots make the list taller than the window. The ages run from 40 minutes for
    // c0 down to 1 minute for c39.
    for (int n = 0; n < 40; ++n)
        comments << comment(u"c"_s + QString::number(n), u"@bob:hs"_s, u"Bình luận"_s, 40 - n);
    setComments(comments);
    EXPECT_TRUE(backend_->historyRequests.isEmpty()) << "nothing is asked while the list shows its top";

    // Jumps to the end through the list's own method instead of simulated wheel events. The atYEnd
    // check then makes sure the end was really reached before the request is judged.
    QMetaObject::invokeMethod(item(u"view"_s), "positionViewAtEnd");
    settle();
    ASSERT_TRUE(item(u"view"_s)->property("atYEnd").toBool());
    // The whole list is compared, so a second request for the same scroll would fail the test too.
    EXPECT_EQ(backend_->historyRequests, QStringList{u"!wall:hs:60"_s});
}

TEST_F(CommentThreadListTest, ARowShowsItsAuthorMarksTextAndReactions)
{
    ASSERT_NO_FATAL_FAILURE(showView(u"CommentThreadList"_s));
    // Display names are looked up by user id in this table; @lan:hs is the only entry.
    people_->names = {{u"@lan:hs"_s, u"Lan Phạm"_s}};
    const QString like = core::reactionEmoji(core::ReactionType::like);
    const QString love = core::reactionEmoji(core::ReactionType::love);
    // @ann:hs is also the author of the post that setComments writes, which is what earns this row
    // the author badge. likesCount is the total of the two reaction counts, 2 + 1 = 3, and is the
    // number the pill shows.
    core::PostComment byAuthor = comment(u"a"_s, u"@ann:hs"_s, u"Cảm ơn"_s, 9).copyWith(
        {.isEdited = true, .likesCount = 3, .reactions = core::PostComment::ReactionCounts{{like, 2}, {love, 1}}});
    // The stored author name is a placeholder, and the row must prefer the name from the people
    // table. The comment has a reaction of our own but no counts, so its action reads Haha while
    // its pill stays hidden.
    core::PostComment placeholder = comment(u"b"_s, u"@lan:hs"_s, u"Chào"_s, 8).copyWith(
        {.authorName = u"Tôi"_s, .userReaction = core::ReactionType::haha});
    // The spaces around the emoji are deliberate: they must neither stop the text from counting as
    // emoji only nor appear in the large line.
    core::PostComment emoji = comment(u"e"_s, u"@bob:hs"_s, u" 👍👍 "_s, 7);
    // Built by hand because the comment() helper takes no picture. The content is a single emoji,
    // so only the picture can be what keeps this row in the normal form.
    core::PostComment picture = core::PostComment({.id = u"i"_s, .postId = u"$p"_s, .authorId = u"@bob:hs"_s,
                                                   .content = u"👍"_s, .imageUrl = u"/etc/hostname"_s,
                                                   .createdAt = QDateTime::currentDateTime()});
    setComments({byAuthor, placeholder, emoji, picture});

    EXPECT_TRUE(find(u"commentAuthorBadge"_s, row(u"a"_s))->isVisible());
    EXPECT_FALSE(find(u"commentAuthorBadge"_s, row(u"b"_s))->isVisible());
    EXPECT_EQ(textIn(u"b"_s, u"commentAuthor"_s), u"Lan Phạm"_s);
    EXPECT_TRUE(find(u"commentEdited"_s, row(u"a"_s))->isVisible());
    EXPECT_EQ(textIn(u"a"_s, u"commentEdited"_s), u"Đã chỉnh sửa"_s);
    EXPECT_FALSE(find(u"commentEdited"_s, row(u"b"_s))->isVisible());
    EXPECT_EQ(textIn(u"a"_s, u"commentReact"_s), u"Thích"_s);
    EXPECT_EQ(textIn(u"b"_s, u"commentReact"_s), u"Haha"_s);
    EXPECT_EQ(textIn(u"a"_s, u"commentReply"_s), u"Trả lời"_s);
    EXPECT_EQ(textIn(u"a"_s, u"pillCount"_s), u"3"_s);
    EXPECT_TRUE(anyShown(u"reactionHeart"_s, item(u"commentPill"_s, row(u"a"_s))));
    EXPECT_FALSE(find(u"commentPill"_s, row(u"b"_s))->isVisible());

    // Only emoji: one large line, not the text; with a picture, the normal form.
    QQuickItem* large = item(u"commentEmoji"_s, row(u"e"_s));
    EXPECT_TRUE(large->isVisible());
    EXPECT_EQ(large->property("text").toString(), u"👍👍"_s);
    EXPECT_EQ(large->property("font").value<QFont>().pixelSize(), 32);
    EXPECT_FALSE(find(u"commentText"_s, row(u"e"_s))->isVisible());
    EXPECT_FALSE(find(u"commentEmoji"_s, row(u"i"_s))->isVisible());
    EXPECT_TRUE(find(u"commentText"_s, row(u"i"_s))->isVisible());
    // A local path is never read: the picture keeps its placeholder.
    QQuickItem* image = item(u"commentImage"_s, row(u"i"_s));
    EXPECT_TRUE(image->isVisible());
    EXPECT_EQ(image->property("avatarUrl").toString(), QString());
    EXPECT_TRUE(find(u"commentImagePlaceholder"_s, image)->isVisible());
}

TEST_F(CommentThreadListTest, ALongCommentFoldsBehindSeeMoreAndAVeryLongReactionIsCut)
{
    ASSERT_NO_FATAL_FAILURE(showView(u"CommentThreadList"_s));
    // Twenty short lines go past the fold of 12 by line count alone, whatever the width of the
    // row.
    QStringList lines;
    for (int n = 1; n <= 20; ++n)
        lines << u"Dòng "_s + QString::number(n);
    // A reaction key is text sent by the other side and may have any length. This one uses 4000
    // wide letters, so a pill or badge sized to its text would grow far past the limits checked
    // below.
    const QString peerKey(4000, u'W');
    setComments({comment(u"long"_s, u"@bob:hs"_s, lines.join(u'\n'), 5)
                     .copyWith({.likesCount = 1,
                                .reactions = core::PostComment::ReactionCounts{{peerKey, 1}},
                                .reactionsByUsers = core::PostComment::ReactionsByUsers{{u"@dan:hs"_s, peerKey}}}),
                 comment(u"short"_s, u"@cat:hs"_s, u"Ngắn"_s, 4)});
    QQuickItem* toggle = item(u"commentTextToggle"_s, row(u"long"_s));
    ASSERT_TRUE(toggle && toggle->isVisible());
    EXPECT_FALSE(item(u"commentTextToggle"_s, row(u"short"_s))->isVisible());
    EXPECT_EQ(toggle->property("text").toString(), u"Xem thêm"_s);
    // The folded text is held to 12 of its 20 lines; after the toggle the value is 0, which here
    // means no limit, as the growth of the row confirms.
    EXPECT_EQ(item(u"commentBodyText"_s, row(u"long"_s))->property("maximumLineCount").toInt(), 12);
    const qreal folded = row(u"long"_s)->height();
    click(toggle);
    EXPECT_EQ(toggle->property("text").toString(), u"Thu gọn"_s);
    EXPECT_EQ(item(u"commentBodyText"_s, row(u"long"_s))->property("maximumLineCount").toInt(), 0);
    EXPECT_GT(row(u"long"_s)->height(), folded + 50);
    click(toggle);
    // Folding again must give exactly the first height, so nothing left over from the opened state
    // may add to the row.
    EXPECT_EQ(row(u"long"_s)->height(), folded);

    // The peer's reaction is cut to a few glyphs in the pill and in the list of who reacted.
    QQuickItem* pill = item(u"commentPill"_s, row(u"long"_s));
    EXPECT_LE(pill->width(), 80);
    EXPECT_LE(item(u"reactionEmoji"_s, pill)->width(), 44);
    // A tap on the pill opens the list of people who reacted. That list is filled by user, which
    // is why the comment sets reactionsByUsers as well as the counts.
    click(pill);
    letPopupsOpen();
    QQuickItem* badge = item(u"reactorBadge"_s, item(u"reactor_@dan:hs"_s));
    EXPECT_LE(badge->width(), 56);
}

TEST_F(CommentThreadListTest, TheReplyActionNamesTheCommentAndItsAuthor)
{
    ASSERT_NO_FATAL_FAILURE(showView(u"CommentThreadList"_s));
    people_->names = {{u"@bob:hs"_s, u"Bob Trần"_s}};
    // The comment carries a placeholder author name, so the signal can only hold the right name if
    // the view takes it from the people table.
    setComments({comment(u"a"_s, u"@bob:hs"_s, u"Hỏi"_s, 3).copyWith({.authorName = u"Thành viên"_s})});
    // The signal is declared in QML and has no C++ member to point at, so the spy uses its text
    // signature. It has to be attached before the click, or the emission would be missed.
    QSignalSpy replies(item(u"view"_s), SIGNAL(replyRequested(QString, QString)));
    click(item(u"commentReply"_s, row(u"a"_s)));
    ASSERT_EQ(replies.size(), 1);
    EXPECT_EQ(replies.at(0), (QVariantList{u"a"_s, u"Bob Trần"_s}));
}

TEST_F(CommentThreadListTest, ThreadLinesTakeTheThemesColour)
{
    ASSERT_NO_FATAL_FAILURE(showView(u"CommentThreadList"_s));
    const QString love = core::reactionEmoji(core::ReactionType::love);
    // Puts the line shapes into one picture: a root with three replies, folded to the newest, and
    // a root with none.
    setComments({comment(u"r"_s, u"@ann:hs"_s, u"Bài hay quá, cảm ơn @Lan nhé"_s, 50).copyWith(
                     {.likesCount = 2, .reactions = core::PostComment::ReactionCounts{{love, 2}}}),
                 comment(u"a"_s, u"@cat:hs"_s, u"Một"_s, 40, u"r"_s), comment(u"b"_s, u"@dan:hs"_s, u"😀😀"_s, 30, u"r"_s),
                 comment(u"c"_s, u"@eve:hs"_s, u"Ba"_s, 20, u"r"_s).copyWith({.isEdited = true}),
                 comment(u"s"_s, u"@bob:hs"_s, u"Riêng"_s, 10)});
    // c is the newest reply, so it stays visible while its thread is folded and the highlight
    // appears in the picture.
    item(u"view"_s)->setProperty("highlightedCommentId", u"c"_s);
    auto& modes = providers_.read(core::themeModeProvider);
    // Both themes run on the same loaded view, so the lines must follow a change of theme and not
    // only the theme they were created with.
    for (const auto& [mode, colour, name] : {std::tuple{core::ThemeMode::light, QColor(0xCB, 0xD5, 0xE1), u"comment_threads_light"_s},
                                            std::tuple{core::ThemeMode::dark, QColor(0x47, 0x55, 0x69), u"comment_threads_dark"_s}}) {
        testing::awaitTask(modes.setThemeMode(mode));
        advance(1000);
        EXPECT_EQ(item(u"view"_s)->property("lineColor").value<QColor>(), colour) << name.toStdString();
        shoot(name);
    }
}

TEST_F(CommentThreadListTest, TheLinesRunFromUnderTheRootAvatarAndBranchOffTheSpine)
{
    // Four lines stand side by side, 100 pixels apart and 60 wide, so they cannot overlap. Pure
    // red is used because it is easy to tell from the background.
    ASSERT_NO_FATAL_FAILURE(show(u"import Tessaly.Social\nItem { Repeater { model: ["
                                 u"{ root: true, hasThread: true, isLast: false, branchY: 0 },"
                                 u"{ root: true, hasThread: false, isLast: false, branchY: 0 },"
                                 u"{ root: false, hasThread: false, isLast: true, branchY: 14 },"
                                 u"{ root: false, hasThread: false, isLast: false, branchY: 14 }]\n"
                                 u"CommentThreadLine { required property var modelData; required property int index;"
                                 u" x: index * 100; width: 60; height: 80; color: \"#FF0000\"; root: modelData.root;"
                                 u" hasThread: modelData.hasThread; isLast: modelData.isLast; branchY: modelData.branchY } } }"_s));
    const QImage shot = view_.window().grabWindow();
    const auto inked = [&](int line, int x, int y) { return shot.pixelColor(line * 100 + x, y).red() > 200
                                                           && shot.pixelColor(line * 100 + x, y).green() < 100; };
    // x and y are relative to the line's own corner. The points at 18, 60 lie on the spine well
    // below a branch at 14, so they tell a spine that stops at the last branch from one that runs
    // on to the next row.
    const struct {
        const char* name;
        int line, x, y;
        bool drawn;
    } cases[] = {
        {"the spine starts under the root's avatar", 0, 18, 60, true},
        {"nothing beside the avatar", 0, 18, 30, false},
        {"a root without a thread has no spine", 1, 18, 60, false},
        {"the branch meets the row", 2, 34, 14, true},
        {"the last branch ends the spine", 2, 18, 60, false},
        {"another branch lets the spine run on", 3, 18, 60, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(inked(c.line, c.x, c.y), c.drawn) << c.name;
}

} // namespace
} // namespace tessaly::features::social
