/*
 * Drives the post screen's comment list and composer over a feed state written by the tests. One
 * group opens the screen with a target comment and follows the scroll to it; the other types,
 * attaches and sends, then reads the calls recorded by the fake backend and what is left in the
 * composer. Screen updates and sends finish later than the call that starts them, so the tests
 * wait with until(), sendDone() or awaitSheetMessage(), or move time on with advance().
 */
#include "tests/features/social/post_detail_fixture.h"
#include "tests/support/png_bytes.h"

namespace tessaly::features::social {
namespace {

using namespace Qt::StringLiterals;

// Twenty roots oldest first, the eleventh with a thread of three replies of which only the newest shows.
class PostDetailTargetTest : public PostDetailTest {
protected:
    static QList<core::PostComment> manyComments()
    {
        QList<core::PostComment> comments;
        // Roots are two minutes apart: $r0 is 300 minutes old, $r10 is 280 and $r19 is 262.
        for (int i = 0; i < 20; ++i)
            comments << comment(u"$r"_s + QString::number(i), 300 - 2 * i);
        // The replies under $r10 are one minute apart, so $c at 148 is the newest and $a and $b
        // start out hidden.
        comments << comment(u"$a"_s, 150, u"$r10"_s) << comment(u"$b"_s, 149, u"$r10"_s)
                 << comment(u"$c"_s, 148, u"$r10"_s);
        return comments;
    }
    QQuickItem* list() { return item(u"postDetailThreads"_s); }
    qreal contentY() { return list()->property("contentY").toReal(); }
    QObject* scroll() { return item(u"page"_s)->findChild<QObject*>(u"targetScroll"_s); }
    // Where the comment's row sits in the list, as a share of its height.
    qreal rowAt(const QString& id)
    {
        QQuickItem* row = item(u"social_cmt_"_s + id);
        // A missing row gives -1, which cannot pass for the expected 0.28.
        return row ? row->mapToItem(list(), QPointF(0, 0)).y() / list()->height() : -1;
    }
    bool scrolled() { return detail()->property("hasScrolledToTarget").toBool(); }
};

TEST_F(PostDetailTargetTest, AReplyInACollapsedThreadIsExpandedHighlightedAndEasedIntoViewOnce)
{
    setPost(wallPost(), manyComments());
    openScreen(kPost, u"$a"_s);
    EXPECT_EQ(text(u"commentSortLabel"_s), u"Tất cả bình luận"_s);
    // The flag is set before the movement ends, so the position read next is still near the start
    // of the curve.
    ASSERT_TRUE(until([&] { return scrolled(); }));

    const qreal from = contentY();
    const qreal to = scroll()->property("to").toReal();
    // The share below divides by this distance, so it must be clearly above zero for the tolerance
    // to mean anything.
    ASSERT_GT(to - from, 200.0);
    // At half time an ease-out cubic has covered 1 - 0.5 * 0.5 * 0.5 = 0.875 of the way.
    advance(190);
    // Half the time, 87.5 % of the way: an ease-out cubic curve.
    EXPECT_NEAR((contentY() - from) / (to - from), 0.875, 0.04);
    // Longer than the rest of the animation, so the row is measured at its final place, 28 % down
    // the list.
    advance(400);
    EXPECT_NEAR(rowAt(u"$a"_s), 0.28, 0.01);
    ASSERT_NE(find(u"social_cmt_$b"_s, list()), nullptr) << "its root's thread is open";
    EXPECT_TRUE(item(u"social_cmt_$a"_s)->property("highlighted").toBool());
    EXPECT_FALSE(item(u"social_cmt_$b"_s)->property("highlighted").toBool());

    // The user scrolls away; later comments neither scroll again nor end the highlight.
    list()->setProperty("contentY", list()->property("originY"));
    // The same comments plus one newer root, so the feed state changes while the target $a is
    // still in it.
    QList<core::PostComment> more = manyComments();
    more << comment(u"$new"_s, 1);
    setPost(wallPost(), more);
    advance(400);
    EXPECT_EQ(contentY(), list()->property("originY").toReal());
    EXPECT_FALSE(scroll()->property("running").toBool());
    EXPECT_TRUE(detail()->property("targetCommentId").toString() == u"$a"_s) << "still the highlighted one";
}

TEST_F(PostDetailTargetTest, ATargetThatArrivesWithALaterCommentLoadIsScrolledToThen)
{
    QList<core::PostComment> comments = manyComments();
    // At 285 minutes it falls between $r7 (286) and $r8 (284), so it lands inside the list and not
    // at its end.
    const core::PostComment late = comment(u"$late"_s, 285);
    setPost(wallPost(), comments);
    openScreen(kPost, u"$late"_s);
    advance(400);
    EXPECT_FALSE(scrolled()) << "not loaded yet";
    // With the target absent the list must stay at its origin; a later load can then still trigger
    // the single scroll.
    EXPECT_EQ(contentY(), list()->property("originY").toReal());

    comments << late;
    setPost(wallPost(), comments);
    ASSERT_TRUE(until([&] { return scrolled(); }));
    advance(400);
    EXPECT_NEAR(rowAt(u"$late"_s), 0.28, 0.01);
    EXPECT_TRUE(item(u"social_cmt_$late"_s)->property("highlighted").toBool());
}

TEST_F(PostDetailTest, SendNeedsTextOrAPictureAndTheHintsFollowTheReply)
{
    setPost(wallPost(), {comment(u"$c1"_s, 10)});
    openScreen(kPost);
    QQuickItem* send = item(u"composerSend"_s);
    EXPECT_FALSE(send->isEnabled());
    typeIntoField(u"   "_s);
    EXPECT_FALSE(send->isEnabled()) << "blank text";
    typeIntoField(u"Đồng ý"_s);
    EXPECT_TRUE(send->isEnabled());
    // Emptying the field first makes sure that the picture alone enables the button below.
    field()->setProperty("text", QString());
    settle();
    EXPECT_FALSE(send->isEnabled());
    attach(tessaly::testing::pngBytes({6, 6}, Qt::green), u"a.png"_s);
    EXPECT_TRUE(send->isEnabled()) << "a picture alone";
    EXPECT_TRUE(isShown(u"attachmentRow"_s));
    EXPECT_EQ(text(u"attachmentText"_s), u"Đã đính kèm hình ảnh"_s);

    QMetaObject::invokeMethod(composer(), "setReplyTarget", Q_ARG(QString, u"$c1"_s), Q_ARG(QString, u"Bình"_s));
    settle();
    EXPECT_EQ(field()->property("placeholderText").toString(), u"Viết câu trả lời... (Enter để gửi, Ctrl+V dán ảnh)"_s);
    EXPECT_EQ(text(u"replyBannerName"_s), u"Bình"_s);
    // Closing the banner drops the reply, which shows in the hint going back from answer to
    // comment.
    click(item(u"replyBannerClose"_s));
    EXPECT_EQ(field()->property("placeholderText").toString(), u"Viết bình luận... (Enter để gửi, Ctrl+V dán ảnh)"_s);
}

TEST_F(PostDetailTest, EnterSendsOnceShiftEnterBreaksTheLine)
{
    setPost(wallPost());
    openScreen(kPost);
    // Keeps addComment waiting until release(), so the second Enter and the click below fall into
    // a send that is still running.
    backend_->held.insert(u"addComment"_s);
    typeIntoField(u"Chào"_s);
    key(Qt::Key_Return, Qt::ShiftModifier);
    typeIntoField(u"cả nhà"_s);
    EXPECT_EQ(fieldText(), u"Chào\ncả nhà"_s);
    EXPECT_TRUE(backend_->calls.isEmpty());

    key(Qt::Key_Return);
    ASSERT_TRUE(until([&] { return backend_->waiting() == 1; }));
    EXPECT_TRUE(item(u"composerSendBusy"_s)->isVisible());
    // The field is given focus again so that the second Enter is sure to reach it.
    field()->forceActiveFocus();
    key(Qt::Key_Return);
    click(item(u"composerSend"_s));
    EXPECT_EQ(fieldText(), u"Chào\ncả nhà"_s) << "Enter during the send is taken and does nothing";
    backend_->release();
    ASSERT_TRUE(sendDone());
    // The whole list is compared: exactly one entry proves that neither the second Enter nor the
    // click sent anything.
    EXPECT_EQ(backend_->calls, QStringList{u"addComment "_s + kPost + u" Chào\ncả nhà"_s});
    EXPECT_TRUE(fieldText().isEmpty());
}

TEST_F(PostDetailTest, AReplyToAReplyOpensTheRootsThreadWhenSent)
{
    // $z is the newest of the three replies and thus the only one with a row to click; $x serves
    // as the sign that the thread is open.
    setPost(wallPost(), {comment(u"$root"_s, 9), comment(u"$x"_s, 8, u"$root"_s), comment(u"$y"_s, 7, u"$root"_s),
                         comment(u"$z"_s, 6, u"$root"_s)});
    openScreen(kPost);
    EXPECT_EQ(find(u"social_cmt_$x"_s, view_.window().contentItem()), nullptr) << "a thread of three shows its newest reply only";
    click(find(u"commentReply"_s, item(u"social_cmt_$z"_s)));
    EXPECT_EQ(text(u"replyBannerName"_s), u"Bình"_s);
    typeIntoField(u"Đúng vậy"_s);
    key(Qt::Key_Return);
    ASSERT_TRUE(sendDone());
    // The recorded call holds only the post id and the text, so the reply shows instead in the
    // root's thread opening, where $x gets a row.
    EXPECT_EQ(backend_->calls, QStringList{u"addComment "_s + kPost + u" Đúng vậy"_s});
    EXPECT_NE(item(u"social_cmt_$x"_s), nullptr);
    EXPECT_FALSE(isShown(u"replyBanner"_s));
}

TEST_F(PostDetailTest, MentionsLookInThePostsGroupThenItsRoomThenTheScreensRoom)
{
    // Each case takes away the room that won before it: group and room give the group, a room
    // alone gives the room, and neither gives the roomId passed to the screen.
    const struct {
        const char* what;
        std::optional<QString> groupId;
        std::optional<QString> roomId;
        QString asked;
    } cases[] = {
        {"a group post", u"!group:hs"_s, kWall, u"!group:hs"_s},
        {"a wall post", std::nullopt, kWall, kWall},
        {"a post without a room", std::nullopt, std::nullopt, u"!hint:hs"_s},
    };
    people_->colleagues = {core::MatrixProfile{.userId = u"@binh:hs"_s, .displayName = u"Bình"_s}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        core::PostDto shown = core::PostDto({.id = kPost, .roomId = c.roomId, .groupId = c.groupId,
                                             .content = u"Bài"_s, .author = core::PostAuthorDto({.id = u"@lan:hs"_s})});
        setPost(shown);
        openScreen(kPost, {}, u"!hint:hs"_s);
        // Drops the queries of earlier rounds, so the last one can only come from the text typed
        // now.
        people_->queries.clear();
        typeIntoField(u"Chào @bì"_s);
        ASSERT_FALSE(people_->queries.isEmpty());
        // A query is recorded as the room, a space and the text after the @, for example
        // "!group:hs bì".
        EXPECT_EQ(people_->queries.last(), c.asked + u" bì"_s);
        closeScreen();
    }
}

TEST_F(PostDetailTest, AFailedSendKeepsTextPictureReplyAndMentions)
{
    setPost(wallPost(), {comment(u"$c1"_s, 10)});
    people_->colleagues = {core::MatrixProfile{.userId = u"@binh:hs"_s, .displayName = u"Bình"_s}};
    openScreen(kPost);
    QMetaObject::invokeMethod(composer(), "setReplyTarget", Q_ARG(QString, u"$c1"_s), Q_ARG(QString, u"Bình"_s));
    typeIntoField(u"Hỏi @Bì"_s);
    click(item(u"mentionSuggestion_0"_s));
    typeIntoField(u"nhé"_s);
    const QString written = fieldText();
    // Picking the suggestion replaces "@Bì" with "@Bình" and a space, which is why "nhé" follows
    // without a space of its own.
    EXPECT_EQ(written, u"Hỏi @Bình nhé"_s);
    // Run after both failures. The mentioned ids are checked apart from the text, because the name
    // in the field does not carry @binh:hs.
    const auto keptForAnotherTry = [&] {
        EXPECT_EQ(fieldText(), written);
        EXPECT_TRUE(isShown(u"replyBanner"_s));
        EXPECT_EQ(composer()->property("mentionedUserIds").toStringList(), QStringList{u"@binh:hs"_s});
        EXPECT_TRUE(composer()->property("canSend").toBool());
    };

    // Refused by the feed: the feed's own text after the screen's prefix.
    backend_->refusals.insert(u"addComment"_s, u"Máy chủ bận"_s);
    key(Qt::Key_Return);
    ASSERT_TRUE(awaitSheetMessage(u"Lỗi gửi bình luận: Máy chủ bận"_s)) << sheetMessage().toStdString();
    keptForAnotherTry();
    // The one comment left is $c1 from the setup; the one being sent must not stay in the feed
    // after the refusal.
    EXPECT_EQ(feed().state().commentsByPost.value(kPost).size(), 1) << "the feed took its comment back";
    hideSheetMessage();

    // A picture that could not be uploaded (nobody is signed in): nothing goes out at all.
    backend_->calls.clear();
    // The refusal of addComment is still in place, but the message expected next is the upload's,
    // so the send has to stop before it reaches the backend.
    attach(tessaly::testing::pngBytes({8, 6}, Qt::red), u"/home/me/Ảnh/họp.png"_s);
    key(Qt::Key_Return);
    ASSERT_TRUE(awaitSheetMessage(u"Lỗi gửi bình luận: Gửi tệp không thành công, hãy thử lại"_s))
        << sheetMessage().toStdString();
    EXPECT_TRUE(backend_->calls.isEmpty()) << "no comment names the local file";
    keptForAnotherTry();
    EXPECT_TRUE(isShown(u"attachmentRow"_s));
}

} // namespace
} // namespace tessaly::features::social
