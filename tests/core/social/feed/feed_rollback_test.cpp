/*
 * Checks that the feed's actions change the state at once and that a refusal takes back only what
 * the action itself changed. SetUp puts in a small known state and keeps it for comparison. The
 * fake backend can refuse an operation by name, or hold its calls until they are released, which
 * leaves room for other changes in between. Refusals arrive in two ways: awaited actions throw to
 * their caller, while background ones end up in the fixture's list of failures.
 */
#include "tests/core/social/feed/feed_actions_fixture.h"

namespace tessaly::core {
namespace {

// The backend is given this text as its reason, and the tests expect it to reach the user
// unchanged.
const QString kRefused = QStringLiteral("Máy chủ Matrix chưa ghi nhận. Vui lòng thử lại.");

// Runs the action in the background and keeps the text of its refusal.
QCoro::Task<void> refusalInto(QCoro::Task<void> action, std::optional<QString>* text)
{
    // Nobody awaits a launched task, so whatever the action throws has to end here. After a
    // success the text stays empty. The pointer must outlive the task, so the tests wait for the
    // text before their locals go.
    try {
        co_await std::move(action);
    } catch (...) {
        *text = feedActionErrorText(std::current_exception());
    }
}

// One action against a state the test built, first answered, then refused: what it shows at once, what
// stays after the service said yes, and what it puts back after the service said no.
struct ActionCase {
    // Printed with each failed check, since the cases share the same lines of code.
    const char* name;
    QString operation; // the backend call that is refused
    // Must leave its refusal in the list of failures, or the second run of the case waits for it
    // in vain. Awaited actions are wrapped for this.
    std::function<void(FeedNotifier&)> act;
    std::function<void(const FeedState&)> shown; // the optimistic change
    std::function<void(const FeedState&)> undone; // after the refusal
};

// Starts every test from the same two posts, two stories and one comment.
class FeedRollbackTest : public FeedActionsTest {
protected:
    void SetUp() override
    {
        PostDto mine = at.post(QStringLiteral("$mine"), kFeedMe, QStringLiteral("Xin chào #team"));
        // The comment count of 1 matches the single comment stored below, and the user has no
        // reaction among the 3 likes. The cases count up from these numbers and back to them.
        mine = mine.copyWith({.commentsCount = 1, .likesCount = 3});
        PostDto poll = at.post(QStringLiteral("$poll"), kFeedOther, QStringLiteral("Ăn gì?"));
        // This post carries both an event and a poll, so the vote and the event answer can use it.
        // The user has already voted for option 0, which makes the tested vote a change of vote.
        poll = poll.copyWith({.eventData = SocialEventData({.title = QStringLiteral("Tiệc")}),
                              .pollData = SocialPollData({.question = QStringLiteral("Ăn gì?"),
                                                          .options = {QStringLiteral("Phở"), QStringLiteral("Bún")},
                                                          .votesByOption = {{0, {kFeedMe}}}})});
        PostComment comment = at.comment(QStringLiteral("$c1"), QStringLiteral("$mine"), kFeedMe, QStringLiteral("Đầu tiên"));
        feed->setState(FeedState{}.copyWith({.posts = QList<PostDto>{mine, poll},
                                             .stories = QList<StoryItem>{at.story(QStringLiteral("$s1"), kFeedMe),
                                                                         at.story(QStringLiteral("$s2"), kFeedMe)},
                                             .commentsByPost = QHash<QString, QList<PostComment>>{
                                                 {QStringLiteral("$mine"), {comment}}}}));
        // Taken from the holder, so later comparisons are against the state as it keeps it.
        initial = state();
    }

    // Runs the action twice from the same state, accepted and then refused. A failed assertion
    // leaves only this function, so the remaining cases still run.
    void runCase(const ActionCase& c)
    {
        SCOPED_TRACE(c.name);
        // Clears what the case before left behind, both its changes and its refusal.
        feed->setState(initial);
        backend->refusals.clear();
        c.act(*feed);
        // Nothing is held in these cases, so this lasts until the backend has no call left
        // waiting. The checks therefore see the confirmed result, such as a comment under the id
        // the server gave it.
        ASSERT_TRUE(testing::runUntil([&] { return backend->waiting() == 0; }));
        c.shown(state());

        feed->setState(initial);
        // The wait below ends at the first failure in the list, so an old one would end it before
        // this action was refused.
        failures.clear();
        backend->refusals.insert(c.operation, kRefused);
        c.act(*feed);
        ASSERT_TRUE(testing::runUntil([&] { return !failures.isEmpty(); }));
        // Compares the whole list, so a refusal reported twice fails as well.
        EXPECT_EQ(failures, QStringList{kRefused});
        c.undone(state());
    }

    // Awaited actions report their refusal to the caller, background ones through actionFailed.
    template <class T>
    std::function<void(FeedNotifier&)> awaited(std::function<QCoro::Task<T>(FeedNotifier&)> action)
    {
        // The action is copied into the returned function, which is called long after the
        // parameter is gone. The refusal helper waits for the action and gives its text, or none
        // after a success; adding it to the failures lets one check serve both kinds of action.
        return [this, action](FeedNotifier& notifier) {
            if (const std::optional<QString> text = refusal(action(notifier)))
                failures << *text;
        };
    }

    // The state every run starts from and most refusals have to lead back to.
    FeedState initial;
};

TEST_F(FeedRollbackTest, EachActionShowsAtOnceAndTakesBackOnlyItsOwnChange)
{
    const ActionCase cases[] = {
        {"reaction to a post", QStringLiteral("sendReaction"),
         [](FeedNotifier& f) { f.reactPost(QStringLiteral("$mine"), ReactionType::like); },
         [this](const FeedState&) {
             EXPECT_TRUE(post(QStringLiteral("$mine")).isLiked());
             // SetUp gives the post 3 likes without the user's, so the reaction makes 4 and the
             // refusal brings back 3.
             EXPECT_EQ(post(QStringLiteral("$mine")).likesCount(), 4);
         },
         [this](const FeedState&) {
             EXPECT_FALSE(post(QStringLiteral("$mine")).isLiked());
             EXPECT_FALSE(post(QStringLiteral("$mine")).userReaction());
             EXPECT_EQ(post(QStringLiteral("$mine")).likesCount(), 3);
         }},
        {"reaction to a comment", QStringLiteral("sendReaction"),
         [](FeedNotifier& f) { f.reactComment(QStringLiteral("$mine"), QStringLiteral("$c1"), ReactionType::haha); },
         [this](const FeedState&) {
             EXPECT_EQ(comments(QStringLiteral("$mine")).at(0).userReaction(), ReactionType::haha);
             EXPECT_EQ(comments(QStringLiteral("$mine")).at(0).likesCount(), 1);
         },
         [this](const FeedState&) { EXPECT_EQ(comments(QStringLiteral("$mine")), initial.commentsByPost.value(QStringLiteral("$mine"))); }},
        {"comment", QStringLiteral("addComment"),
         awaited<void>([](FeedNotifier& f) { return f.addComment(QStringLiteral("$mine"), QStringLiteral(" Hay quá ")); }),
         [this](const FeedState&) {
             // The second id is the one the backend returned. The text is stored without its outer
             // spaces, and the post's own count rises with the list from 1 to 2, so a refusal has
             // to undo both.
             EXPECT_EQ(commentIdsOf(comments(QStringLiteral("$mine"))),
                       (QStringList{QStringLiteral("$c1"), QStringLiteral("$comment-event")}));
             EXPECT_EQ(comments(QStringLiteral("$mine")).at(1).content(), QStringLiteral("Hay quá"));
             EXPECT_EQ(comments(QStringLiteral("$mine")).at(1).authorName(), QStringLiteral("An Nguyễn"));
             EXPECT_EQ(post(QStringLiteral("$mine")).commentsCount(), 2);
         },
         [this](const FeedState& s) {
             EXPECT_EQ(s.commentsByPost, initial.commentsByPost);
             EXPECT_EQ(post(QStringLiteral("$mine")).commentsCount(), 1);
         }},
        {"edit of a post", QStringLiteral("editPublicPost"),
         awaited<void>([](FeedNotifier& f) {
             return f.editPost(QStringLiteral("$mine"), QStringLiteral(" Đã sửa #mới "), {}, {}, {});
         }),
         [this](const FeedState&) {
             EXPECT_EQ(post(QStringLiteral("$mine")).content(), QStringLiteral("Đã sửa #mới"));
             // The hashtags are worked out again from the new text: #team goes and #mới takes its
             // place.
             EXPECT_EQ(post(QStringLiteral("$mine")).hashtags(), QStringList{QStringLiteral("#mới")});
             EXPECT_TRUE(post(QStringLiteral("$mine")).isEdited());
         },
         [this](const FeedState& s) { EXPECT_EQ(s.posts, initial.posts); }},
        {"edit of a comment", QStringLiteral("editComment"),
         awaited<void>([](FeedNotifier& f) {
             return f.editComment(QStringLiteral("$mine"), QStringLiteral("$c1"), QStringLiteral("Sửa rồi"));
         }),
         [this](const FeedState&) {
             EXPECT_EQ(comments(QStringLiteral("$mine")).at(0).content(), QStringLiteral("Sửa rồi"));
             EXPECT_TRUE(comments(QStringLiteral("$mine")).at(0).isEdited());
         },
         [this](const FeedState& s) { EXPECT_EQ(s.commentsByPost, initial.commentsByPost); }},
        {"poll vote", QStringLiteral("votePoll"),
         awaited<void>([](FeedNotifier& f) { return f.votePoll(QStringLiteral("$poll"), 1); }),
         [this](const FeedState&) {
             const SocialPollData poll = *post(QStringLiteral("$poll")).pollData();
             // The vote moves from option 0 to option 1. A refusal therefore has to restore the
             // old vote and not just remove the new one.
             EXPECT_FALSE(poll.hasUserVotedOption(0, kFeedMe));
             EXPECT_TRUE(poll.hasUserVotedOption(1, kFeedMe));
         },
         [this](const FeedState& s) { EXPECT_EQ(s.posts, initial.posts); }},
        {"event answer", QStringLiteral("rsvpEvent"),
         awaited<void>([](FeedNotifier& f) { return f.rsvpEvent(QStringLiteral("$poll"), QStringLiteral("going")); }),
         [this](const FeedState&) {
             EXPECT_EQ(post(QStringLiteral("$poll")).eventData()->goingUserIds(), QStringList{kFeedMe});
         },
         [this](const FeedState& s) { EXPECT_EQ(s.posts, initial.posts); }},
        {"story deletion", QStringLiteral("deleteStory"),
         awaited<void>([](FeedNotifier& f) { return f.deleteStory(QStringLiteral("$s1")); }),
         [](const FeedState& s) {
             // With one story left, the next line names the one that must remain. A failed
             // assertion returns from this lambda only.
             ASSERT_EQ(s.stories.size(), 1);
             EXPECT_EQ(s.stories.value(0).id, QStringLiteral("$s2"));
         },
         [this](const FeedState& s) { EXPECT_EQ(s.stories, initial.stories); }},
        {"bookmark", QStringLiteral("savePost"),
         awaited<void>([](FeedNotifier& f) { return f.savePost(QStringLiteral("$poll")); }),
         [](const FeedState& s) { EXPECT_EQ(s.savedPostIds, QSet<QString>{QStringLiteral("$poll")}); },
         [](const FeedState& s) { EXPECT_TRUE(s.savedPostIds.isEmpty()); }},
    };
    for (const ActionCase& c : cases)
        runCase(c);
}

// Putting back a copy of the state from before the send would pass the cases above but fail here,
// as it would also wipe out what came in meanwhile. The undo has to work on the state as it is
// when the refusal arrives.
TEST_F(FeedRollbackTest, WhatArrivesDuringARefusedSendStays)
{
    backend->held = {QStringLiteral("sendReaction"), QStringLiteral("addComment")};
    backend->refusals = {{QStringLiteral("sendReaction"), kRefused}, {QStringLiteral("addComment"), kRefused}};
    feed->reactPost(QStringLiteral("$mine"), ReactionType::love);
    std::optional<QString> commentRefusal;
    FeedNotifier::launch(refusalInto(feed->addComment(QStringLiteral("$mine"), QStringLiteral("Của tôi")), &commentRefusal));
    // Both calls must have reached the backend before the state changes, so that both optimistic
    // changes are in it.
    ASSERT_TRUE(testing::runUntil([&] { return backend->waiting() == 2; }));

    // A sync brings a new post, another user's comment and a new share count meanwhile.
    QList<PostDto> posts = state().posts;
    posts.prepend(at.post(QStringLiteral("$new"), kFeedOther, QStringLiteral("Mới")));
    // Built on the current post, so it still carries the 4 likes and 2 comments of the waiting
    // actions; only the share count is new.
    posts = withPost(posts, post(QStringLiteral("$mine")).copyWith({.sharesCount = 7}));
    QHash<QString, QList<PostComment>> byPost = state().commentsByPost;
    byPost[QStringLiteral("$mine")].append(
        at.comment(QStringLiteral("$c2"), QStringLiteral("$mine"), kFeedOther, QStringLiteral("Của bạn")));
    feed->changeState({.posts = posts, .commentsByPost = byPost});

    backend->release();
    // The comment's refusal comes through its awaited task and the reaction's through the
    // failures, so both have to be waited for.
    ASSERT_TRUE(testing::runUntil([&] { return commentRefusal.has_value() && !failures.isEmpty(); }));
    EXPECT_EQ(idsOf(state().posts), (QStringList{QStringLiteral("$new"), QStringLiteral("$mine"), QStringLiteral("$poll")}));
    EXPECT_EQ(commentIdsOf(comments(QStringLiteral("$mine"))), (QStringList{QStringLiteral("$c1"), QStringLiteral("$c2")}));
    const PostDto mine = post(QStringLiteral("$mine"));
    EXPECT_EQ(mine.sharesCount(), 7);
    EXPECT_FALSE(mine.isLiked());
    EXPECT_EQ(mine.likesCount(), 3);
    // The waiting comment had raised the count to 2, and taking it back gives 1. The arriving $c2
    // did not touch the number, as the test changed only the list.
    EXPECT_EQ(mine.commentsCount(), 1);
}

// The three actions are suspended inside the backend when the holder is destroyed. On waking they
// must find out that it is gone before they touch its state or report through it, while callers
// who await them still get their answer.
TEST_F(FeedRollbackTest, AHolderThatEndsWhileItsActionsWaitIsLeftAlone)
{
    backend->held = {QStringLiteral("sendReaction"), QStringLiteral("addComment"), QStringLiteral("deleteStory")};
    backend->refusals = {{QStringLiteral("sendReaction"), kRefused}, {QStringLiteral("addComment"), kRefused},
                         {QStringLiteral("deleteStory"), kRefused}};
    feed->reactPost(QStringLiteral("$mine"), ReactionType::love);
    std::optional<QString> commentRefusal;
    std::optional<QString> storyRefusal;
    FeedNotifier::launch(refusalInto(feed->addComment(QStringLiteral("$mine"), QStringLiteral("Muộn")), &commentRefusal));
    FeedNotifier::launch(refusalInto(feed->deleteStory(QStringLiteral("$s1")), &storyRefusal));
    ASSERT_TRUE(testing::runUntil([&] { return backend->waiting() == 3; }));

    // The backend lives on without the holder, so the held calls can still be released and
    // refused.
    feed.reset();
    backend->release();
    // Only the awaited actions can be waited for. The reaction has nobody left to report to, which
    // the empty list below confirms.
    ASSERT_TRUE(testing::runUntil([&] { return commentRefusal && storyRefusal; }));
    EXPECT_EQ(commentRefusal, kRefused);
    EXPECT_EQ(storyRefusal, kRefused);
    EXPECT_TRUE(failures.isEmpty()) << "nothing is said by a holder that is gone";
}

// The three taps come without a pause, yet their sends must reach the server in order. The first
// adds the like, the second removes it and adds the love, and the third, repeating the same
// reaction, removes that. The likes go from 3 to 4, stay at 4 and return to 3.
TEST_F(FeedRollbackTest, AChangedReactionIsTakenBackBeforeTheNewOneGoes)
{
    feed->reactPost(QStringLiteral("$mine"), ReactionType::like);
    feed->reactPost(QStringLiteral("$mine"), ReactionType::love);
    feed->reactPost(QStringLiteral("$mine"), ReactionType::love);
    // The sends run in the background, so the order can be compared once all four have been
    // recorded.
    ASSERT_TRUE(testing::runUntil([&] { return backend->calls.size() == 4; }));
    EXPECT_EQ(backend->calls, (QStringList{QStringLiteral("sendReaction add 👍 $mine"),
                                           QStringLiteral("sendReaction remove 👍 $mine"),
                                           QStringLiteral("sendReaction add ❤️ $mine"),
                                           QStringLiteral("sendReaction remove ❤️ $mine")}));
    EXPECT_EQ(post(QStringLiteral("$mine")).likesCount(), 3);
    EXPECT_FALSE(post(QStringLiteral("$mine")).isLiked());
}

TEST_F(FeedRollbackTest, AServerThatDoesNotConfirmACommentTakesItBack)
{
    // The call itself succeeds but brings back no event id. The holder treats that as a refusal
    // with a text of its own and undoes the comment and the count.
    backend->commentEventId = std::nullopt;
    EXPECT_EQ(refusal(feed->addComment(QStringLiteral("$mine"), QStringLiteral("Không tới"))),
              QStringLiteral("Máy chủ chưa xác nhận bình luận."));
    EXPECT_EQ(state().commentsByPost, initial.commentsByPost);
    EXPECT_EQ(post(QStringLiteral("$mine")).commentsCount(), 1);
}

// Blank text with no picture ends quietly: no call and no error. With a picture the same blank
// text is allowed, and it is sent trimmed to nothing, which is why the recorded call ends in a
// space.
TEST_F(FeedRollbackTest, ACommentNeedsTextOrAPicture)
{
    testing::awaitTask(feed->addComment(QStringLiteral("$mine"), QStringLiteral("   ")));
    EXPECT_TRUE(backend->calls.isEmpty());
    testing::awaitTask(feed->addComment(QStringLiteral("$mine"), QStringLiteral(" "), std::nullopt, std::nullopt,
                                        {.imageUrl = QStringLiteral("mxc://example.org/pic")}));
    EXPECT_EQ(backend->calls, QStringList{QStringLiteral("addComment $mine ")});
    ASSERT_EQ(comments(QStringLiteral("$mine")).size(), 2);
    EXPECT_EQ(comments(QStringLiteral("$mine")).at(1).imageUrl(), QStringLiteral("mxc://example.org/pic"));
}

TEST_F(FeedRollbackTest, RefusalsBeforeAnythingChanges)
{
    // The service refuses to delete the user's own post: it stays, with its comments.
    backend->refusals.insert(QStringLiteral("deletePost"), kRefused);
    EXPECT_EQ(refusal(feed->deletePost(QStringLiteral("$mine"))), kRefused);
    // Compares the whole state, so a post or comment list that was removed and not fully put back
    // would show.
    EXPECT_EQ(state(), initial);
    // With no refusal left in the backend, the texts below can come only from the holder's own
    // checks.
    backend->refusals.clear();

    feed->setState(initial.copyWith({.posts = QList<PostDto>{at.post(QStringLiteral("$theirs"), kFeedOther,
                                                                     QStringLiteral("Của Bình"))},
                                     .commentsByPost = QHash<QString, QList<PostComment>>{
                                         {QStringLiteral("$theirs"),
                                          {at.comment(QStringLiteral("$tc"), QStringLiteral("$theirs"), kFeedOther,
                                                      QStringLiteral("Bình nói"))}}}}));
    // One copy serves all five refusals that follow, since none of them may change anything.
    const FeedState before = state();
    EXPECT_EQ(refusal(feed->deletePost(QStringLiteral("$theirs"))),
              QStringLiteral("Bạn chỉ có thể xóa bài viết do chính mình đăng."));
    EXPECT_EQ(refusal(feed->editPost(QStringLiteral("$theirs"), QStringLiteral("x"), {}, {}, {})),
              QStringLiteral("Bạn chỉ có thể chỉnh sửa bài viết của chính mình."));
    // A post that is not in the state gets a text of its own, different from that for someone
    // else's post.
    EXPECT_EQ(refusal(feed->editPost(QStringLiteral("$gone"), QStringLiteral("x"), {}, {}, {})),
              QStringLiteral("Không tìm thấy bài viết để chỉnh sửa."));
    EXPECT_EQ(refusal(feed->editComment(QStringLiteral("$theirs"), QStringLiteral("$tc"), QStringLiteral("x"))),
              QStringLiteral("Bạn chỉ có thể chỉnh sửa bình luận của chính mình."));
    EXPECT_EQ(refusal(feed->deleteComment(QStringLiteral("$theirs"), QStringLiteral("$tc"))),
              QStringLiteral("Bạn chỉ có thể xóa bình luận của chính mình."));
    EXPECT_EQ(state(), before);

    // Without a signed-in user no comment is the user's to delete, while any post is.
    backend->userId.clear();
    EXPECT_EQ(refusal(feed->deleteComment(QStringLiteral("$theirs"), QStringLiteral("$tc"))),
              QStringLiteral("Bạn chỉ có thể xóa bình luận của chính mình."));
    EXPECT_EQ(refusal(feed->deletePost(QStringLiteral("$theirs"))), std::nullopt);
    EXPECT_TRUE(state().posts.isEmpty());
    // A deletion that succeeds drops the post's comments along with it, where the refused one
    // above kept both.
    EXPECT_FALSE(state().commentsByPost.contains(QStringLiteral("$theirs")));
    EXPECT_TRUE(backend->calls.contains(QStringLiteral("deletePost @binh:example.org $theirs")));
}

} // namespace
} // namespace tessaly::core
