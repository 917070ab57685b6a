/*
 * Drives the comments page of one post offscreen. A test seeds the post and its comments through
 * open(), then reads the page back in two ways: as model rows, which show order and nesting, and
 * as drawn items, which show names, texts and marks. Taps, keys and drags go to the page's items
 * or window, and their effect is checked on the page, in the feed's state or in what the backend
 * recorded. Sends and refreshes finish later than the gesture that starts them, so those tests
 * wait with until() before going on.
 */
#include "tests/features/social/post_pages_fixture.h"

#include "shared/widgets/rich_text/rich_text.h"

#include <QAbstractItemModel>

namespace tessaly::features::social {
namespace {

using namespace Qt::StringLiterals;

class PostCommentsPageTest : public PostPagesTest {
protected:
    // The post is stored before the page is shown, so the page finds its comments when it is
    // built. The likes are those of the post itself, not of a comment.
    void open(QList<core::PostComment> comments, qint64 likes = 0)
    {
        setPost(likes, std::move(comments));
        showPage(u"PostCommentsScreen"_s);
    }
    QAbstractItemModel* model() { return scene_->findChild<QAbstractItemModel*>(u"commentsPageModel"_s); }
    // "comment:id", "reply:id", "more:root" or "less:root", top to bottom.
    QStringList rows()
    {
        QStringList described;
        QAbstractItemModel* rows = model();
        const QHash<int, QByteArray> roles = rows->roleNames();
        // Roles are looked up by name, so the rows do not depend on role numbers. A name the model
        // lacks would give key 0, which is Qt::DisplayRole.
        const int kind = roles.key("kind"), root = roles.key("rootId"), comment = roles.key("comment");
        for (int i = 0; i < rows->rowCount(); ++i) {
            const QModelIndex at = rows->index(i, 0);
            const QString k = at.data(kind).toString();
            // A toggle row stands for a whole group of replies, so it is told apart by the id of
            // its thread's root; the other rows carry a comment map with an id of its own.
            described << k + u':'
                             + (k == u"more"_s || k == u"less"_s ? at.data(root).toString()
                                                                : at.data(comment).toMap().value(u"id"_s).toString());
        }
        return described;
    }
    QQuickItem* bubble(const QString& id) { return item(u"social_cmt_"_s + id); }
    QString textIn(const QString& commentId, const QString& name) { return text(name, bubble(commentId)); }
    // The comment's text as drawn, with the addressee of a reply in front.
    QString shownText(const QString& commentId)
    {
        QQuickItem* content = item(u"commentContent"_s, bubble(commentId));
        return content ? content->property("content").value<widgets::RichText>().plainText() : QString();
    }
    // The toggle keeps the same item name whether the thread is folded or open, so one call serves
    // for both directions.
    void tapToggle(const QString& rootId) { click(item(u"commentsRepliesToggle_"_s + rootId)); }
    QQuickItem* field() { return item(u"commentsPageField"_s); }
};

TEST_F(PostCommentsPageTest, OneReplyShowsAtOnceAndTwoOrMoreWaitBehindTheirToggle)
{
    // The comments are seeded out of order: b3 has the time value 9 but comes ahead of b1 with 3
    // and b2 with 5. The order b1, b2, b3 checked below therefore cannot come from the seeding.
    open({comment(u"solo"_s, 0), comment(u"busy"_s, 1), comment(u"s1"_s, 2, u"solo"_s, u"@bob:hs"_s, u"Lan"_s),
          comment(u"b3"_s, 9, u"busy"_s), comment(u"b1"_s, 3, u"busy"_s), comment(u"b2"_s, 5, u"b1"_s)});

    // "solo" has one reply and shows it without a toggle. "busy" has three, because b2 counts
    // under it although it answers b1.
    EXPECT_EQ(rows(), (QStringList{u"comment:solo"_s, u"reply:s1"_s, u"comment:busy"_s, u"more:busy"_s}));
    EXPECT_EQ(text(u"commentsRepliesToggle_busy"_s), u"Xem 3 câu trả lời"_s);
    EXPECT_EQ(find(u"commentsRepliesToggle_solo"_s, view_.window().contentItem()), nullptr);

    tapToggle(u"busy"_s);
    // A reply to a reply sits flat under the same top-level comment, oldest first.
    EXPECT_EQ(rows(), (QStringList{u"comment:solo"_s, u"reply:s1"_s, u"comment:busy"_s, u"reply:b1"_s, u"reply:b2"_s,
                                   u"reply:b3"_s, u"less:busy"_s}));
    EXPECT_EQ(text(u"commentsRepliesToggle_busy"_s), u"Ẩn bớt câu trả lời"_s);
    shoot(u"post_comments_page"_s);

    tapToggle(u"busy"_s);
    EXPECT_EQ(rows().last(), u"more:busy"_s);
    // The count covers folded replies too: two top-level comments and four replies make 6 while
    // "busy" is closed again.
    EXPECT_EQ(text(u"commentsPageCount"_s), u"6 bình luận"_s);
}

TEST_F(PostCommentsPageTest, OnlyARepliesNamesItsAddresseeAndThePostAuthorIsMarked)
{
    // "root" is written by the post's own author, which is what the mark is checked on. Both
    // "answer" and "orphan" carry an addressee, so the missing prefix on "orphan" comes from its
    // missing parent and not from a missing name.
    open({comment(u"root"_s, 0, {}, kAuthor), comment(u"answer"_s, 1, u"root"_s, u"@bob:hs"_s, u"Lan"_s),
          // Its parent is not among the post's comments: a top-level comment without the prefix.
          comment(u"orphan"_s, 2, u"$gone"_s, u"@bob:hs"_s, u"Minh"_s)},
         3);

    EXPECT_EQ(rows(), (QStringList{u"comment:root"_s, u"reply:answer"_s, u"comment:orphan"_s}));
    EXPECT_EQ(shownText(u"answer"_s), u"@Lan Nội dung answer"_s);
    EXPECT_EQ(shownText(u"orphan"_s), u"Nội dung orphan"_s);
    EXPECT_EQ(shownText(u"root"_s), u"Nội dung root"_s);
    // The mark is found in both bubbles and differs only in visibility, so the test asks
    // isVisible() instead of looking for an absent item.
    EXPECT_TRUE(item(u"commentAuthorMark"_s, bubble(u"root"_s))->isVisible());
    EXPECT_FALSE(item(u"commentAuthorMark"_s, bubble(u"answer"_s))->isVisible());
    EXPECT_TRUE(isShown(u"commentsPageLikes"_s));
    EXPECT_EQ(text(u"commentsPageLikesCount"_s), u"3"_s);
}

TEST_F(PostCommentsPageTest, AuthorsStoredAsPlaceholdersOrRawIdsAreShownByTheirBestName)
{
    // Account id and stored name are set separately, so each case can pair a known or unknown
    // account with a placeholder, a raw id or a real name.
    const auto named = [](const QString& id, const QString& author, const QString& stored) {
        return core::PostComment({.id = id, .postId = kPost, .authorId = author, .authorName = stored,
                                  .content = u"Nội dung "_s + id});
    };
    // Only two accounts have a known name. These replace the stored "Tôi" and "Thành viên"; the
    // raw id has no entry and is cut to the part between "@" and ":", while a real stored name
    // stays as it is.
    people_->names = {{u"@minh:hs"_s, u"Minh Anh"_s}, {u"@hoa:hs"_s, u"Hoa Lê"_s}};
    open({named(u"me"_s, u"@minh:hs"_s, u"Tôi"_s), named(u"member"_s, u"@hoa:hs"_s, u"Thành viên"_s),
          named(u"raw"_s, u"@tuan.nguyen:hs"_s, u"@tuan.nguyen:hs"_s), named(u"kept"_s, u"@lan:hs"_s, u"Lan Phạm"_s)});
    EXPECT_EQ(textIn(u"me"_s, u"commentAuthor"_s), u"Minh Anh"_s);
    EXPECT_EQ(textIn(u"member"_s, u"commentAuthor"_s), u"Hoa Lê"_s);
    EXPECT_EQ(textIn(u"raw"_s, u"commentAuthor"_s), u"tuan.nguyen"_s);
    EXPECT_EQ(textIn(u"kept"_s, u"commentAuthor"_s), u"Lan Phạm"_s);
}

TEST_F(PostCommentsPageTest, CommentsWhoseParentsLoopAreShownAsTopLevelComments)
{
    // Following the parents from x leads to y and back to x, and "self" leads to itself, so none
    // of them ever reaches a root. All three must still appear as roots, and "into" then hangs
    // under x as an ordinary reply. The count of 4 below confirms that no comment is dropped.
    open({comment(u"x"_s, 0, u"y"_s), comment(u"y"_s, 1, u"x"_s), comment(u"self"_s, 2, u"self"_s),
          comment(u"into"_s, 3, u"x"_s)});

    EXPECT_EQ(rows(), (QStringList{u"comment:x"_s, u"reply:into"_s, u"comment:y"_s, u"comment:self"_s}));
    EXPECT_EQ(text(u"commentsPageCount"_s), u"4 bình luận"_s);
}

TEST_F(PostCommentsPageTest, NewestPutsTheNewestTopLevelCommentFirstWhileRepliesStayOldestFirst)
{
    // As the feed holds them, a comment just written last though an older one is liked.
    core::PostComment liked = comment(u"old"_s, 0);
    liked = liked.copyWith({.likesCount = 9});
    // The default order is old, mid, new, though "new" has the highest time value, 10. Switching
    // to newest therefore has to turn all three around. The replies are seeded as r2 (8) before r1
    // (6), so their order under "old" is tested as well.
    open({liked, comment(u"mid"_s, 5), comment(u"r2"_s, 8, u"old"_s), comment(u"r1"_s, 6, u"old"_s),
          comment(u"new"_s, 10)});
    EXPECT_EQ(text(u"commentsSortLabel"_s), u"Phù hợp nhất"_s);
    EXPECT_EQ(rows(), (QStringList{u"comment:old"_s, u"more:old"_s, u"comment:mid"_s, u"comment:new"_s}));

    click(item(u"commentsSortButton"_s));
    QObject* menu = popup(u"commentsSortMenu"_s);
    // A popup reports "opened" only once its enter transition is over, so the entry is not clicked
    // while the menu is still moving.
    ASSERT_TRUE(menu->property("opened").toBool() || until([&] { return menu->property("opened").toBool(); }));
    click(find(u"commentsSort_Mới nhất"_s, contentOf(menu)));

    EXPECT_EQ(text(u"commentsSortLabel"_s), u"Mới nhất"_s);
    // The thread is unfolded only after the sort has changed, so the replies are laid out under
    // the new order, where they must still run from oldest to newest.
    tapToggle(u"old"_s);
    EXPECT_EQ(rows(), (QStringList{u"comment:new"_s, u"comment:mid"_s, u"comment:old"_s, u"reply:r1"_s, u"reply:r2"_s,
                                   u"less:old"_s}));
}

TEST_F(PostCommentsPageTest, WithoutCommentsItAsksToBeFirstAndIsStillPulledToRefresh)
{
    // With one social room that has history, a fetch leaves an entry in historyRequests. The pull
    // is then seen as the count going from 1 to 2, which is why the opening fetch must be counted
    // before the drag begins.
    backend_->socialRooms = {u"!wall:hs"_s};
    backend_->roomsWithHistory = {u"!wall:hs"_s};
    open({});
    EXPECT_TRUE(isShown(u"commentsPageEmptyText"_s));
    EXPECT_EQ(text(u"commentsPageEmptyText"_s), u"Chưa có bình luận nào. Hãy là người đầu tiên!"_s);
    // Opening fetches the comments once.
    ASSERT_TRUE(until([&] { return backend_->historyRequests.size() == 1; }));

    QQuickItem* list = item(u"commentsPageList"_s);
    // Mouse events are sent in window coordinates, so the start point, 40 pixels below the list's
    // top edge, is mapped out of the list first.
    const QPoint from = list->mapToScene({list->width() / 2, 40}).toPoint();
    QTest::mousePress(&view_.window(), Qt::LeftButton, {}, from);
    // Thirty moves of 10 pixels make a drag of 300. A press and release without moves between them
    // would be no pull at all.
    for (int y = 10; y <= 300; y += 10)
        QTest::mouseMove(&view_.window(), from + QPoint(0, y));
    QTest::mouseRelease(&view_.window(), Qt::LeftButton, {}, from + QPoint(0, 300));
    EXPECT_TRUE(until([&] { return backend_->historyRequests.size() == 2; }));
}

TEST_F(PostCommentsPageTest, EnterSendsShiftEnterBreaksTheLineAndAnEmptyComposerSendsNothing)
{
    open({comment(u"root"_s, 0)});
    // Keys go to the item with active focus, so without this the Return below would not reach the
    // composer.
    field()->forceActiveFocus();
    key(Qt::Key_Return);
    EXPECT_EQ(field()->property("text").toString(), QString());
    EXPECT_TRUE(backend_->calls.filter(u"addComment"_s).isEmpty());

    typeText(u"Đồng ý"_s);
    key(Qt::Key_Return, Qt::ShiftModifier);
    typeText(u"nhé"_s);
    EXPECT_EQ(field()->property("text").toString(), u"Đồng ý\nnhé"_s);
    key(Qt::Key_Return);

    EXPECT_TRUE(until([&] { return backend_->calls.contains(u"addComment $post-1 Đồng ý\nnhé"_s); }));
    EXPECT_EQ(field()->property("text").toString(), QString());
}

TEST_F(PostCommentsPageTest, AFailedReplyBringsBackItsTextAndItsBanner)
{
    // The refusal makes the send fail, and holding it keeps it pending until release(), so the
    // state in between can be examined. Both have to be in place before the button is clicked.
    backend_->refusals.insert(u"addComment"_s, u"Mất kết nối"_s);
    backend_->held.insert(u"addComment"_s);
    open({comment(u"root"_s, 0)});
    click(item(u"commentReply"_s, bubble(u"root"_s)));
    EXPECT_TRUE(isShown(u"commentsReplyBanner"_s));
    EXPECT_EQ(text(u"commentsReplyBannerText"_s), u"Đang trả lời Người root"_s);
    EXPECT_EQ(field()->property("placeholderText").toString(), u"Viết câu trả lời..."_s);

    // The blanks around the text are trimmed before sending, and the trimmed text is also what
    // comes back. "Tôi tham gia" has 12 characters, so cursor position 12 is its end.
    typeText(u"  Tôi tham gia  "_s);
    click(item(u"commentsPageSend"_s));
    // While it is sent: the banner is gone, the composer empty and the button busy.
    ASSERT_TRUE(until([&] { return backend_->waiting() == 1; }));
    EXPECT_FALSE(isShown(u"commentsReplyBanner"_s));
    EXPECT_TRUE(isShown(u"commentsPageSending"_s));
    EXPECT_FALSE(item(u"commentsPageSend"_s)->isEnabled());

    backend_->release();
    ASSERT_TRUE(awaitSnackBar(
        u"Không gửi được bình luận: Mất kết nối"_s));
    EXPECT_EQ(field()->property("text").toString(), u"Tôi tham gia"_s);
    EXPECT_EQ(field()->property("cursorPosition").toInt(), 12);
    EXPECT_TRUE(isShown(u"commentsReplyBanner"_s));
    EXPECT_TRUE(item(u"commentsPageSend"_s)->isEnabled());
    // Exactly one call is on record, so the failed reply is given back to the user and not sent
    // again by itself.
    EXPECT_EQ(backend_->calls.filter(u"addComment"_s), QStringList{u"addComment $post-1 Tôi tham gia"_s});
}

TEST_F(PostCommentsPageTest, TheReactionButtonLikesOrTakesTheUsersOwnReactionBack)
{
    core::PostComment loved = comment(u"loved"_s, 0);
    // All these fields describe the same single reaction, so the comment is consistent before the
    // tap: one user, one ❤️, a count of 1.
    loved = loved.copyWith({.isLiked = true, .likedByUsers = QStringList{kMe}, .likesCount = 1,
                            .reactions = core::PostComment::ReactionCounts{{u"❤️"_s, 1}},
                            .reactionsByUsers = core::PostComment::ReactionsByUsers{{kMe, u"❤️"_s}},
                            .userReaction = core::ReactionType::love});
    open({loved, comment(u"plain"_s, 1)});
    EXPECT_EQ(textIn(u"loved"_s, u"commentReact"_s), u"❤️ Yêu thích"_s);
    EXPECT_EQ(textIn(u"loved"_s, u"commentLikes"_s), u"1 ❤️"_s);
    EXPECT_EQ(textIn(u"plain"_s, u"commentReact"_s), u"Thích"_s);

    // The same button takes back a reaction of another kind than a like, and gives a plain like
    // where there was none.
    click(item(u"commentReact"_s, bubble(u"loved"_s)));
    click(item(u"commentReact"_s, bubble(u"plain"_s)));

    // No wait lies between the taps and this read, so the feed's state must already have changed
    // when click() returns. Positions 0 and 1 follow the seeded order.
    const QList<core::PostComment> after = feed().state().commentsByPost.value(kPost);
    EXPECT_FALSE(after.at(0).userReaction());
    EXPECT_EQ(after.at(1).userReaction(), core::ReactionType::like);
    EXPECT_EQ(textIn(u"plain"_s, u"commentLikes"_s), u"1 👍"_s);
}

} // namespace
} // namespace tessaly::features::social
