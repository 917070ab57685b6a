/*
 * Drives the comment list as a user would, by clicking QML items found by name, and checks what
 * the items show, what the snack bar says and which calls reached the recording backend. The
 * fixture opens the list with one comment of the user's own and one of Bob's; its helpers open a
 * row's options sheet and carry an edit through the dialog. After a click that opens a popup,
 * letPopupsOpen() has to run before the popup's contents are used. A test makes the backend refuse
 * a call by naming it in refusals.
 */
#include "tests/features/social/comment_views_fixture.h"

#include <QClipboard>
#include <QGuiApplication>

namespace tessaly::features::social {
namespace {

using namespace Qt::StringLiterals;

class CommentOptionsTest : public CommentViewsTest {
protected:
    void SetUp() override
    {
        CommentViewsTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(showView(u"CommentThreadList"_s));
        setComments({comment(u"$mine"_s, kMe, u"Của tôi"_s, 5), comment(u"$theirs"_s, u"@bob:hs"_s, u"Của Bob"_s, 4)});
    }
    QQuickItem* openOptions(const QString& commentId)
    {
        click(item(u"commentMore"_s, row(commentId)));
        letPopupsOpen();
        return contentOf(popup(u"commentOptionsSheet"_s));
    }
    // The entry is in the sheet either way; only its visibility tells whether it is offered.
    bool offered(QQuickItem* sheet, const char* entry) { return find(QString::fromUtf8(entry), sheet)->isVisible(); }
    QQuickItem* editField() { return item(u"commentEditField"_s, contentOf(popup(u"commentEditDialog"_s))); }
    void editTo(const QString& text)
    {
        click(item(u"commentOptionEdit"_s, openOptions(u"$mine"_s)));
        letPopupsOpen();
        editField()->setProperty("text", text);
        // The save button sits in the dialog's footer, outside the content that editField()
        // searches.
        click(item(u"commentEditSave"_s, popup(u"commentEditDialog"_s)->property("footer").value<QQuickItem*>()));
    }
    QString content(const QString& id)
    {
        // The id has to be that of a comment the feed holds for post $p.
        return core::findComment(feed().state().commentsByPost.value(u"$p"_s), id)->content();
    }
};

TEST_F(CommentOptionsTest, OnlyTheUsersOwnCommentOffersEditAndDelete)
{
    const struct {
        QString id;
        bool own;
        QString reply;
    } cases[] = {{u"$mine"_s, true, u"Trả lời me"_s}, {u"$theirs"_s, false, u"Trả lời bob"_s}};
    for (const auto& c : cases) {
        QQuickItem* sheet = openOptions(c.id);
        EXPECT_EQ(text(u"optionText"_s, item(u"commentOptionReply"_s, sheet)), c.reply);
        EXPECT_EQ(text(u"optionText"_s, item(u"commentOptionCopy"_s, sheet)), u"Sao chép bình luận"_s);
        EXPECT_TRUE(offered(sheet, "commentOptionsReactions"));
        EXPECT_EQ(offered(sheet, "commentOptionEdit"), c.own) << c.id.toStdString();
        EXPECT_EQ(offered(sheet, "commentOptionDelete"), c.own) << c.id.toStdString();
        QMetaObject::invokeMethod(popup(u"commentOptionsSheet"_s), "close");
        letPopupsOpen();
    }
}

TEST_F(CommentOptionsTest, CopyPutsTheTextAsStoredOnTheClipboard)
{
    click(item(u"commentOptionCopy"_s, openOptions(u"$mine"_s)));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"Của tôi"_s);
    EXPECT_TRUE(awaitSnackBar(u"Đã sao chép nội dung bình luận"_s));
}

TEST_F(CommentOptionsTest, ABlankOrUnchangedEditSavesNothing)
{
    // The trimmed entry is compared with the stored text as it stands: "  Của tôi \n" trims to
    // "Của tôi", equals the stored text and is dropped without a message. Further down the stored
    // "Của tôi " differs from its own trimmed form, so the same text left untouched does get
    // saved.
    for (const QString& text : {u"   "_s, u"Của tôi"_s, u"  Của tôi \n"_s}) {
        editTo(text);
        EXPECT_TRUE(backend_->calls.filter(u"editComment"_s).isEmpty()) << text.toStdString();
        EXPECT_EQ(snackBar(), QString());
    }
    // A stored text with a trailing space, saved as it stands, is trimmed and saved.
    setComments({comment(u"$mine"_s, kMe, u"Của tôi "_s, 5)});
    editTo(u"Của tôi "_s);
    EXPECT_TRUE(awaitSnackBar(u"Đã cập nhật bình luận"_s));
    EXPECT_EQ(backend_->calls.filter(u"editComment"_s), QStringList{u"editComment $p Của tôi"_s});
    EXPECT_EQ(content(u"$mine"_s), u"Của tôi"_s);
    EXPECT_TRUE(find(u"commentEdited"_s, row(u"$mine"_s))->isVisible());
}

TEST_F(CommentOptionsTest, ARefusedEditBringsThePreviousTextBackAndSaysWhy)
{
    // The backend's reason reaches the user behind a fixed prefix, so the message below is checked
    // as prefix plus this text.
    backend_->refusals = {{u"editComment"_s, u"Máy chủ Matrix không xác nhận việc cập nhật bình luận."_s}};
    editTo(u"Bản mới"_s);
    EXPECT_TRUE(awaitSnackBar(u"Không thể cập nhật bình luận: "
                              u"Máy chủ Matrix không xác nhận việc cập nhật bình luận."_s));
    EXPECT_EQ(content(u"$mine"_s), u"Của tôi"_s);
    EXPECT_FALSE(find(u"commentEdited"_s, row(u"$mine"_s))->isVisible());
}

TEST_F(CommentOptionsTest, DeletingWaitsForTheServerAndReportsEitherWay)
{
    backend_->refusals = {{u"deleteComment"_s, u"Máy chủ Matrix từ chối xóa bình luận: nope"_s}};
    click(item(u"commentOptionDelete"_s, openOptions(u"$mine"_s)));
    EXPECT_TRUE(awaitSnackBar(u"Không thể xóa bình luận: "
                              u"Máy chủ Matrix từ chối xóa bình luận: nope"_s));
    // The row goes only once the server agrees; a refused delete leaves it in place.
    EXPECT_TRUE(isShown(u"social_cmt_$mine"_s));
    hideSnackBar();

    backend_->refusals.clear();
    click(item(u"commentOptionDelete"_s, openOptions(u"$mine"_s)));
    EXPECT_TRUE(awaitSnackBar(u"Đã xóa bình luận trên Matrix"_s));
    EXPECT_FALSE(isShown(u"social_cmt_$mine"_s));
}

TEST_F(CommentOptionsTest, TheSheetsReactionsToggleThroughTheFeed)
{
    // Choice 3 is Haha. With no reactions before it, the pick gives a count of 1 and shows in both
    // the row's label and its pill.
    click(item(u"reactionChoice_3"_s, openOptions(u"$theirs"_s)));
    EXPECT_EQ(textIn(u"$theirs"_s, u"commentReact"_s), u"Haha"_s);
    EXPECT_EQ(textIn(u"$theirs"_s, u"pillCount"_s), u"1"_s);
    // The current reaction sits on its disc; picking it again takes it back.
    QQuickItem* sheet = openOptions(u"$theirs"_s);
    EXPECT_EQ(popup(u"commentOptionsSheet"_s)->property("options").toMap().value(u"userReaction"_s).toInt(), 3);
    click(item(u"reactionChoice_3"_s, sheet));
    EXPECT_EQ(textIn(u"$theirs"_s, u"commentReact"_s), u"Thích"_s);
    // The count is back at nothing, and the pill is hidden rather than left showing 0.
    EXPECT_FALSE(find(u"commentPill"_s, row(u"$theirs"_s))->isVisible());
}

TEST_F(CommentOptionsTest, AReactionTheServerRefusedIsTakenBack)
{
    backend_->refusals = {{u"sendReaction"_s, u"M_FORBIDDEN"_s}};
    click(item(u"commentReact"_s, row(u"$theirs"_s)));
    // Shown at once, then taken back once the refusal arrives.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The recorded call is part of the condition because the label and the hidden pill
            // also match the state before the click; without it the wait could end before the
            // reaction was ever sent.
            settle();
            return backend_->calls.filter(u"sendReaction"_s).size() == 1
                   && textIn(u"$theirs"_s, u"commentReact"_s) == u"Thích"_s
                   && !find(u"commentPill"_s, row(u"$theirs"_s))->isVisible();
        },
        tessaly::testing::kAwaitCeilingMs));
    // The feed's own count has to fall back too, not just what the row draws.
    EXPECT_EQ(core::findComment(feed().state().commentsByPost.value(u"$p"_s), u"$theirs"_s)->likesCount(), 0);
}

TEST_F(CommentOptionsTest, TheReactingUsersSheetListsWhoReactedWithWhat)
{
    // Only Lan has a name here, so @minh:hs is shown by the local part of the id, "minh".
    people_->names = {{u"@lan:hs"_s, u"Lan Phạm"_s}};
    // This comment has a bare total, while the next one names its users. With only a total the
    // sheet shows a summary line; with users it lists a row for each and hides the summary.
    core::PostComment counted = comment(u"$c"_s, u"@bob:hs"_s, u"Đếm"_s, 2).copyWith({.likesCount = 3});
    core::PostComment listed = comment(u"$l"_s, u"@bob:hs"_s, u"Có người"_s, 1).copyWith(
        {.likesCount = 2,
         .reactionsByUsers = core::PostComment::ReactionsByUsers{{u"@lan:hs"_s, u"LOVE"_s}, {u"@minh:hs"_s, u"🎉"_s}}});
    setComments({counted, listed});

    click(item(u"commentPill"_s, row(u"$c"_s)));
    letPopupsOpen();
    QQuickItem* sheet = contentOf(popup(u"commentReactorsSheet"_s));
    EXPECT_EQ(text(u"reactorsTitle"_s, sheet), u"Người đã bày tỏ cảm xúc"_s);
    EXPECT_EQ(text(u"reactorsCount"_s, sheet), u"3"_s);
    EXPECT_EQ(text(u"reactorsSummary"_s, sheet), u"3 người đã bày tỏ cảm xúc"_s);
    QMetaObject::invokeMethod(popup(u"commentReactorsSheet"_s), "close");
    letPopupsOpen();

    click(item(u"commentPill"_s, row(u"$l"_s)));
    letPopupsOpen();
    // The pointer taken at the first opening is used again: the popup shows the second comment in
    // the same content item.
    EXPECT_FALSE(find(u"reactorsSummary"_s, sheet)->isVisible());
    QQuickItem* lan = item(u"reactor_@lan:hs"_s, sheet);
    EXPECT_EQ(text(u"reactorName"_s, lan), u"Lan Phạm"_s);
    EXPECT_EQ(text(u"reactorLabel"_s, lan), u"Yêu thích"_s);
    EXPECT_TRUE(find(u"reactionHeart"_s, lan)->isVisible());
    QQuickItem* minh = item(u"reactor_@minh:hs"_s, sheet);
    EXPECT_EQ(text(u"reactorName"_s, minh), u"minh"_s);
    // The 🎉 is not one of the named reactions, so it gets a general label and its own emoji, while
    // LOVE has a label of its own and is drawn as a heart.
    EXPECT_EQ(text(u"reactorLabel"_s, minh), u"Cảm xúc"_s);
    EXPECT_EQ(text(u"reactionEmoji"_s, minh), u"🎉"_s);
    EXPECT_LT(lan->y(), minh->y());
}

TEST_F(CommentOptionsTest, TheReactionBarOpensBesideTheRightClickAndReacts)
{
    QQuickItem* control = item(u"commentReact"_s, row(u"$theirs"_s));
    const QPointF at = control->mapToScene(QPointF(4, 4));
    QTest::mouseClick(&view_.window(), Qt::RightButton, Qt::NoModifier, at.toPoint());
    letPopupsOpen();
    QQuickItem* bar = item(u"commentReactionBar"_s, contentOf(popup(u"commentReactionPopup"_s)));
    ASSERT_TRUE(popup(u"commentReactionPopup"_s)->property("opened").toBool() || bar->isVisible());
    const QPointF place = bar->mapToScene({});
    // The bar aims for 120 left of and 58 above the pointer but stays within the window's margins:
    // a pointer at x = 500 gives 380, one at x = 30 gives 12 instead of -90. std::clamp needs a
    // low bound no greater than the high one, so the window must be at least 332 wide and 140
    // high. The click is rounded to whole pixels, hence the tolerance of 1.
    EXPECT_NEAR(place.x(), std::clamp(at.x() - 120, 12.0, view_.window().width() - 320.0), 1);
    EXPECT_NEAR(place.y(), std::clamp(at.y() - 58, 40.0, view_.window().height() - 100.0), 1);
    click(item(u"reactionChoice_1"_s, bar));
    EXPECT_EQ(textIn(u"$theirs"_s, u"commentReact"_s), u"Yêu thích"_s);
}

} // namespace
} // namespace tessaly::features::social
