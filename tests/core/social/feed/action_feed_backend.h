/*
 * Stands in for the feed's backend in tests of user actions, recording calls and giving answers
 * that the test chooses. Each action goes through pass(), which writes the call down and hands the
 * waiting and refusing to gate(). Only after that does the action change the friends, following,
 * joined or publications state and return its answer. A test that holds an operation sees it in
 * calls and in waiting(), then lets it go on with release().
 */
#pragma once

#include "core/utils/shared_completion.h"
#include "tests/core/social/feed/fake_feed_backend.h"

#include <QHash>

namespace tessaly::core {

// The feed's backend whose actions a test answers: each is written down, may wait until the test lets it
// go, and is refused with the message the test gave it.
// Answers are copies of the members: QCoro's Task moves from an lvalue that co_return names.
class ActionFeedBackend : public FakeFeedBackend {
public:
    // One entry per action, the operation name followed by its detail, such as "savePost $post".
    // Refused and held calls are listed too, so an entry does not mean that the action succeeded.
    QStringList calls;
    // An operation is refused as long as its name is a key here, even with an empty message.
    QHash<QString, QString> refusals; // operation → message
    // Looked up when the operation is called. Removing a name later does not free a call that
    // already waits.
    QSet<QString> held; // operations that wait for release()
    std::optional<MatrixProfile> profile;
    // Clear it to have addComment succeed without an event id.
    std::optional<QString> commentEventId = QStringLiteral("$comment-event");
    QString publishedPostId = QStringLiteral("$published");
    QString storyId = QStringLiteral("$story-event");
    QString directRoom = QStringLiteral("!dm:example.org");
    std::optional<std::string> ownRoom = std::string("!own-public:example.org");
    // False makes joining complete with a false result, unlike a refusal, which throws and leaves
    // joined untouched.
    bool joinSucceeds = true;
    // Holds only the publications that got past the gate, so a refused one appears in calls but
    // not here.
    std::vector<PostPublication> publications;

    // Lets every held operation go on.
    void release()
    {
        // A completed gate stays behind with the calls that waited on it, and the fresh one makes
        // later held calls wait again. Names stay in held, so the same operation stops once more
        // until the next release().
        gate_->complete();
        gate_ = std::make_shared<SharedCompletion>();
    }
    // Counts the calls that are stopped at the gate now, not those that were ever held.
    int waiting() const { return waiting_; }

    QCoro::Task<std::optional<MatrixProfile>> currentUserProfile() override { co_return std::optional<MatrixProfile>(profile); }
    std::optional<MatrixProfile> cachedCurrentUserProfile() const override { return profile; }
    std::optional<QString> cachedDisplayName(const QString&) override { return std::nullopt; }
    std::optional<QString> cachedAvatarUrl(const QString&) override { return std::nullopt; }
    platform::matrix::RoomMember memberRecord(const QString&, const QString&) const override { return {}; }
    // Returns the address unconverted, so tests can compare media by the value they put in.
    std::optional<QString> mediaUrl(const std::optional<QString>& mxc) const override { return mxc; }

    QCoro::Task<PostDto> publishPost(PostPublication publication) override
    {
        co_await pass(QStringLiteral("publishPost"), publication.content);
        publications.push_back(publication);
        // The answer carries only the id, the content and an empty author, so anything else in the
        // publication must be checked through publications.
        co_return PostDto({.id = publishedPostId, .content = publication.content, .author = PostAuthorDto({})});
    }
    QCoro::Task<std::optional<std::string>> ownSocialRoom(QString partition) override
    {
        co_await pass(QStringLiteral("ownSocialRoom"), partition);
        co_return std::optional<std::string>(ownRoom);
    }
    QCoro::Task<void> editPublicPost(QString eventId, QString, PostDto post) override
    {
        // The second parameter is unnamed and not recorded, so a test cannot see its value from
        // calls.
        co_await pass(QStringLiteral("editPublicPost"), eventId + u' ' + post.content());
    }
    QCoro::Task<bool> updatePersonalPost(PostDto post) override
    {
        co_await pass(QStringLiteral("updatePersonalPost"), post.id());
        co_return true;
    }
    QCoro::Task<SocialDeletionResult> deletePost(QString authorId, QString postId, std::optional<QString>) override
    {
        co_await pass(QStringLiteral("deletePost"), authorId + u' ' + postId);
        co_return SocialDeletionResult{QStringLiteral("$redaction")};
    }
    QCoro::Task<void> sendReaction(QString key, QString targetId, SocialReactionHints hints) override
    {
        // The direction comes first, so removing LIKE from $post is recorded as "sendReaction
        // remove LIKE $post".
        co_await pass(QStringLiteral("sendReaction"),
                      (hints.isRemove ? QStringLiteral("remove ") : QStringLiteral("add ")) + key + u' ' + targetId);
    }
    QCoro::Task<std::optional<QString>> addComment(QString postId, std::optional<QString>, std::optional<QString>,
                                                   QString text, CommentExtras) override
    {
        // Only the post id and the text are recorded; the two optional ids and the extras are
        // ignored.
        co_await pass(QStringLiteral("addComment"), postId + u' ' + text);
        co_return std::optional<QString>(commentEventId);
    }
    QCoro::Task<void> editComment(QString postId, std::optional<QString>, PostComment comment) override
    {
        co_await pass(QStringLiteral("editComment"), postId + u' ' + comment.content());
    }
    QCoro::Task<SocialDeletionResult> deleteComment(QString authorId, QString commentId, std::optional<QString>) override
    {
        co_await pass(QStringLiteral("deleteComment"), authorId + u' ' + commentId);
        co_return SocialDeletionResult{};
    }
    QCoro::Task<void> votePoll(bool, int option, QString postId, std::optional<QString>) override
    {
        // Records the option as a number, for example "votePoll $post 2", and leaves out the
        // leading flag.
        co_await pass(QStringLiteral("votePoll"), postId + u' ' + QString::number(option));
    }
    QCoro::Task<void> rsvpEvent(QString postId, std::optional<QString>, QString status) override
    {
        co_await pass(QStringLiteral("rsvpEvent"), postId + u' ' + status);
    }
    QCoro::Task<void> savePost(PostDto post) override { co_await pass(QStringLiteral("savePost"), post.id()); }
    QCoro::Task<void> unsavePost(QString postId) override { co_await pass(QStringLiteral("unsavePost"), postId); }
    std::vector<PostDto> savedPosts() const override { return {}; }

    QCoro::Task<QString> publishStory(std::optional<QString> caption, QString mediaUrl) override
    {
        // A missing caption becomes an empty string but its separating space stays, so the entry
        // then has two spaces between the operation and the media address.
        co_await pass(QStringLiteral("publishStory"), caption.value_or(QString()) + u' ' + mediaUrl);
        co_return QString(storyId);
    }
    QCoro::Task<void> deleteStory(std::optional<QString> authorId, QString id) override
    {
        // A missing author is written as "none", which keeps it apart from an empty id.
        co_await pass(QStringLiteral("deleteStory"), authorId.value_or(QStringLiteral("none")) + u' ' + id);
    }
    QCoro::Task<QString> directChatWith(QString userId) override
    {
        co_await pass(QStringLiteral("directChatWith"), userId);
        co_return QString(directRoom);
    }
    QCoro::Task<void> sendText(QString roomId, QString text) override
    {
        co_await pass(QStringLiteral("sendText"), roomId + u' ' + text);
    }
    QCoro::Task<void> connectFriend(QString id) override
    {
        co_await pass(QStringLiteral("connectFriend"), id);
        // Reached only when the gate lets the call through, so a refused or waiting request leaves
        // the friends list as it was.
        friends << id;
    }
    QCoro::Task<void> disconnectFriend(QString id) override
    {
        co_await pass(QStringLiteral("disconnectFriend"), id);
        friends.removeAll(id);
    }
    QCoro::Task<void> followUser(QString id) override
    {
        co_await pass(QStringLiteral("followUser"), id);
        following << id;
    }
    QCoro::Task<void> unfollowUser(QString id) override
    {
        co_await pass(QStringLiteral("unfollowUser"), id);
        // Removes every copy of the id, because following the same user twice appends it twice.
        following.removeAll(id);
    }
    QCoro::Task<void> loadUserWall(QString id) override { co_await pass(QStringLiteral("loadUserWall"), id); }
    QCoro::Task<void> loadRoomHistory(QString id) override { co_await pass(QStringLiteral("loadRoomHistory"), id); }
    QCoro::Task<bool> joinPublicCompanyFeed() override
    {
        co_await pass(QStringLiteral("joinPublicCompanyFeed"), QString());
        // Assigns the result instead of true, so a join that fails also clears an earlier joined
        // state.
        joined = joinSucceeds;
        co_return joinSucceeds;
    }
    QCoro::Task<bool> leavePublicCompanyFeed() override
    {
        co_await pass(QStringLiteral("leavePublicCompanyFeed"), QString());
        joined = false;
        co_return true;
    }

private:
    // Not a coroutine: the call is written down at once.
    QCoro::Task<void> pass(const QString& operation, const QString& detail)
    {
        calls << (detail.isEmpty() ? operation : operation + u' ' + detail);
        return gate(held.contains(operation), refusals.contains(operation), refusals.value(operation));
    }
    // The message is taken by value because the coroutine may be suspended long after the caller's
    // string is gone. A call that is both held and refused first waits and throws only after
    // release(). The same exception type and network error code serve all operations, not just
    // deletions.
    QCoro::Task<void> gate(bool hold, bool refuse, QString message)
    {
        if (hold) {
            ++waiting_;
            co_await SharedCompletion::wait(gate_);
            // Lowered before a refusal can throw, so a refused call does not stay counted as
            // waiting.
            --waiting_;
        }
        if (refuse)
            throw SocialDeletionException(SocialDeletionErrorCode::networkError, message);
    }

    // Shared by the calls held since the last release(), which is why one release lets all of them
    // go on.
    std::shared_ptr<SharedCompletion> gate_ = std::make_shared<SharedCompletion>();
    int waiting_ = 0;
};

} // namespace tessaly::core
