/*
 * Carries out the user's actions on posts, from publishing and editing to reacting, voting and
 * saving. Edits, reactions, votes, event answers and saves show in state_ first and can be taken
 * back when sending fails; publishing and deleting change state_ only once the backend has
 * answered. An ActionAccount taken before the first co_await is checked after it, so a result that
 * comes in after an account switch, or after the notifier is gone, does not land in the wrong
 * feed. Post rollbacks go through restorePost, which starts from the post as it stands now.
 */
#include "core/social/feed/feed_notifier.h"

#include "core/social/feed/feed_action_rules.h"
#include "core/social/feed/feed_merge.h"
#include "core/services/app_log_service.h"
#include "core/utils/debug_console.h"

#include <QDateTime>

namespace tessaly::core {
namespace {

QString localpartOf(const QString& userId)
{
    // For "@an:host" the part before the first colon is "@an", and dropping the "@" leaves "an".
    // An id without a colon comes back whole apart from its "@".
    return userId.section(u':', 0, 0).remove(u'@');
}

// The post's reaction is still the one the user gave: only then may a rollback take it back.
bool showsReaction(const PostDto& current, const PostDto& changed)
{
    // The like count is compared too: if the user's like took it from 4 to 5 and a sync has since
    // made it 6, putting 4 back would lose the newer number.
    return current.isLiked() == changed.isLiked() && current.userReaction() == changed.userReaction()
           && current.likesCount() == changed.likesCount();
}

} // namespace

// Stands in as the author id when no user id is known, so createPost can still build a local post.
QString FeedNotifier::placeholderAuthorId()
{
    return QStringLiteral("@user:") + MatrixSocialService::settings().defaultHomeserverDomain;
}

// Take this before the first co_await, because it records who is acting. The generation is kept
// beside the user id so that the same user under a later generation does not count as the same
// account.
FeedNotifier::ActionAccount FeedNotifier::actionAccount() const
{
    return {this, activeUserId_, generation_};
}

// Reads the notifier through the account's holder and not through this, because it is asked after
// awaits during which the notifier may have been destroyed. On false the caller must not touch any
// member.
bool FeedNotifier::isActionAccount(const ActionAccount& account)
{
    const FeedNotifier* holder = account.holder.data();
    return holder && account.generation == holder->generation_ && account.userId == holder->activeUserId_;
}

// Publishes first and builds the local copy afterwards, because the post's id comes from the
// backend's answer. If publishing throws, nothing has been added to the feed and the error reaches
// the caller.
QCoro::Task<void> FeedNotifier::createPost(QString text, bool isPublic, PostOptions options)
{
    const ActionAccount account = actionAccount();
    const QString me = this->me();
    const QString authorId = me.isEmpty() ? placeholderAuthorId() : me;
    const std::optional<MatrixProfile> profile = co_await backend_->currentUserProfile();
    // The next steps read backend_ and state_, which are members, so they may run only once this
    // check has passed. The same holds after the later awaits.
    if (!isActionAccount(account))
        co_return;
    const QString name = profile && profile->displayName && !profile->displayName->isEmpty() ? *profile->displayName
                                                                                             : localpartOf(authorId);
    const QString content = textWithFeeling(text, options.feeling);
    // Tags given by the caller win; otherwise they are read from the final text, after the feeling
    // has been worked in.
    const QStringList hashtags = options.hashtags.isEmpty() ? hashtagsOf(content) : options.hashtags;
    // A missing group id and one made only of spaces both become an empty target, which means "no
    // group" from here on. The visibility, the room and the local copy's group fields follow from
    // it.
    const QString target = options.targetGroupRoomId.value_or(QString()).trimmed();
    const PostVisibility visibility = newPostVisibility(isPublic, options.visibility, !target.isEmpty());

    PostPublication publication{content,           options.eventData, options.feeling,  options.fileAttachments,
                                hashtags,          options.location,  options.mediaTypes, options.mediaUrls,
                                options.mentions,  options.pollData,  options.targetGroupName,
                                options.targetGroupRoomId, visibility};
    const PostDto published = co_await backend_->publishPost(std::move(publication));
    if (!isActionAccount(account))
        co_return;
    // A group post belongs to the group's room, and an ONLY_ME post gets no room. For the rest the
    // user's own room is looked up, under "friends" for CLOSE_FRIENDS and "public" otherwise. If
    // none is found roomId stays empty, and editPost then treats the post as kept only in the
    // account.
    std::optional<QString> roomId;
    if (!target.isEmpty()) {
        roomId = target;
    } else if (visibility != PostVisibility::ONLY_ME) {
        const QString partition = visibility == PostVisibility::CLOSE_FRIENDS ? QStringLiteral("friends")
                                                                              : QStringLiteral("public");
        const std::optional<std::string> own = co_await backend_->ownSocialRoom(partition);
        if (own)
            roomId = QString::fromStdString(*own);
    }
    if (!isActionAccount(account))
        co_return;

    QStringList mediaTypes = options.mediaTypes;
    // Without given types, one "image" is added per url, so three urls get three entries. Types
    // passed by the caller are kept unchanged.
    if (mediaTypes.isEmpty()) {
        for (qsizetype i = 0; i < options.mediaUrls.size(); ++i)
            mediaTypes.append(QStringLiteral("image"));
    }
    const QDateTime now = backend_->now();
    const PostDto local({.id = published.id(),
                         .roomId = roomId,
                         .groupId = target.isEmpty() ? std::nullopt : std::optional(target),
                         .groupName = target.isEmpty() ? std::nullopt : options.targetGroupName,
                         .content = content,
                         .mediaUrls = options.mediaUrls,
                         .mediaTypes = mediaTypes,
                         .fileAttachments = options.fileAttachments,
                         .visibility = visibility,
                         .viewsCount = 1,
                         .hashtags = hashtags,
                         .mentions = options.mentions,
                         .location = options.location,
                         .createdAt = now,
                         .updatedAt = now,
                         .author = PostAuthorDto({.id = authorId,
                                                  .matrixId = authorId,
                                                  .displayName = name,
                                                  .avatarUrl = profile ? profile->avatarUrl : std::nullopt,
                                                  .isVerified = true}),
                         .pollData = options.pollData,
                         .eventData = options.eventData});
    // state_.posts is read only now, after the awaits, so posts that arrived meanwhile are kept.
    // The new post goes in front, and the deduplication covers a sync that has already brought in
    // the same id.
    QList<PostDto> posts{local};
    posts.append(state_.posts);
    changeState({.posts = feed_merge::deduplicatePosts(posts)});
    _savePosts(state_.posts);
    AppLogService::info(QStringLiteral("Đã đăng bài viết mới thành công: ") + local.id(), QStringLiteral("SOCIAL"));
}

// Shows the edit at once, then sends it to the room if there is one, and last to the account's own
// copy. It throws before changing anything when the post is not in the feed or belongs to someone
// else.
QCoro::Task<void> FeedNotifier::editPost(QString postId, QString text, QStringList mediaUrls, QStringList mediaTypes,
                                         QList<SocialFileAttachment> fileAttachments)
{
    const std::optional<PostDto> before = findPost(state_.posts, postId);
    if (!before)
        throw std::runtime_error("Không tìm thấy bài viết để chỉnh sửa.");
    if (!postBelongsTo(*before, me()))
        throw SocialDeletionException(SocialDeletionErrorCode::forbidden,
                                      QStringLiteral("Bạn chỉ có thể chỉnh sửa bài viết của chính mình."));
    const ActionAccount account = actionAccount();
    const QDateTime now = backend_->now();
    const QString content = text.trimmed();
    // The given lists replace the old ones, so the caller passes the media and attachments that
    // stay as well as the new ones. Hashtags are read again from the trimmed text.
    const PostDto edited = before->copyWith({.content = content,
                                             .editedAt = now,
                                             .fileAttachments = fileAttachments,
                                             .hashtags = hashtagsOf(content),
                                             .isEdited = true,
                                             .mediaTypes = mediaTypes,
                                             .mediaUrls = mediaUrls,
                                             .updatedAt = now});
    changeState({.posts = withPost(state_.posts, edited)});
    _savePosts(state_.posts);

    // The post reads as before, unless it changed again meanwhile.
    const auto undo = [&] {
        if (isActionAccount(account)) {
            // The whole post is compared, so even a like that arrived meanwhile leaves the edit
            // showing; putting the old copy back would wipe out that like.
            restorePost(account, postId, [&](const PostDto& now) {
                return now == edited ? std::optional<PostDto>(*before) : std::nullopt;
            });
        }
    };
    // Matrix event ids begin with "$". A post with another kind of id, or without a room, has no
    // room event to edit and goes straight to the account copy.
    const bool inRoom = postId.startsWith(u'$') && !before->roomId().value_or(QString()).isEmpty();
    if (inRoom) {
        try {
            co_await backend_->editPublicPost(postId, *before->roomId(), edited);
        } catch (...) {
            // Nobody else will see the edit.
            undo();
            throw;
        }
        if (!isActionAccount(account))
            co_return;
    }
    // For a room post the edit has already reached the room, so a std::exception here is only
    // logged: undoing it would make this feed differ from what the room shows.
    try {
        co_await backend_->updatePersonalPost(edited);
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("⚠️ editPost Account Data note: ") + QString::fromUtf8(error.what()));
        // A post kept only in the account would come back unedited with the next sync.
        if (!inRoom) {
            undo();
            throw;
        }
    }
}

// Asks the backend first and removes the post only after the answer, so an exception leaves the
// feed as it was. A post that is not in the feed gives a default result without a backend call.
QCoro::Task<SocialDeletionResult> FeedNotifier::deletePost(QString postId)
{
    const std::optional<PostDto> post = findPost(state_.posts, postId);
    if (!post)
        co_return SocialDeletionResult{};
    if (!postBelongsTo(*post, me()))
        throw SocialDeletionException(SocialDeletionErrorCode::forbidden,
                                      QStringLiteral("Bạn chỉ có thể xóa bài viết do chính mình đăng."));
    const ActionAccount account = actionAccount();
    const QString authorId = postAuthorReference(*post);
    const SocialDeletionResult result = co_await backend_->deletePost(authorId, postId, post->roomId());
    if (!isActionAccount(account))
        co_return result;
    // Both copies are made after the await, so changes from the meantime are kept. The post and
    // its comments go in one change, which means no state in between has comments for a post that
    // is gone.
    QList<PostDto> posts = state_.posts;
    posts.removeIf([&](const PostDto& entry) { return entry.id() == postId; });
    QHash<QString, QList<PostComment>> comments = state_.commentsByPost;
    comments.remove(postId);
    changeState({.posts = posts, .commentsByPost = comments});
    _savePosts(state_.posts);
    _saveComments(state_.commentsByPost);
    co_return result;
}

// Works on this feed and its saved copy only: the backend is not told, so the post stays for
// everyone else.
void FeedNotifier::hidePost(const QString& postId)
{
    QList<PostDto> posts = state_.posts;
    posts.removeIf([&](const PostDto& entry) { return entry.id() == postId; });
    changeState({.posts = posts});
    _savePosts(state_.posts);
}

// Shows the reaction and returns while the sending goes on in the background. The post as it was
// is handed along, because state_ already holds the new reaction by the time a send can fail.
void FeedNotifier::reactPost(const QString& postId, ReactionType reaction)
{
    const std::optional<PostDto> before = findPost(state_.posts, postId);
    if (!before)
        return;
    const PostReactionChange change = reactedPost(*before, reaction);
    changeState({.posts = withPost(state_.posts, change.post)});
    _savePosts(state_.posts);
    launch(sendPostReaction(*before, change, reaction));
}

// No caller waits for the outcome, so a std::exception ends here in a rollback and an actionFailed
// signal instead of being thrown on.
QCoro::Task<void> FeedNotifier::sendPostReaction(PostDto before, PostReactionChange change, ReactionType reaction)
{
    // This reference keeps the backend alive for the second send, which follows an await without
    // an account check; by then the notifier and its backend_ may be gone.
    const std::shared_ptr<FeedBackend> backend = backend_;
    const ActionAccount account = actionAccount();
    const std::optional<PostDto> current = findPost(state_.posts, before.id());
    SocialReactionHints hints{current ? current->roomId() : before.roomId(), change.isRemove,
                              postAuthorReference(before), before.id(), std::nullopt};
    try {
        if (change.replacesEarlier) {
            // The sync counts each user's oldest live reaction: the earlier one goes first.
            SocialReactionHints takeBack = hints;
            takeBack.isRemove = true;
            // An earlier reaction that matches no known type is taken back by its stored text, so
            // the request still names what was set.
            const std::optional<ReactionType> resolved = tryResolveReaction(before.userReaction());
            const QString earlier = resolved ? reactionEmoji(*resolved) : before.userReaction().value_or(QString());
            co_await backend->sendReaction(earlier, before.id(), takeBack);
        }
        const QString key = reactionEmoji(reaction);
        co_await backend->sendReaction(key, before.id(), hints);
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("⚠️ reactPost Matrix background error: ") + QString::fromUtf8(error.what()));
        // For an account that is no longer active the failure is only logged: neither the rollback
        // nor the message belongs to the feed now shown.
        if (!isActionAccount(account))
            co_return;
        restorePost(account, before.id(), [&](const PostDto& now) -> std::optional<PostDto> {
            if (!showsReaction(now, change.post))
                return std::nullopt;
            // Only the reaction fields go back, so an edit that came in meanwhile survives. If
            // there was no reaction before, clearUserReaction is set as well, so that the new one
            // is really removed.
            return now.copyWith({.isLiked = before.isLiked(),
                                 .likesCount = before.likesCount(),
                                 .userReaction = before.userReaction(),
                                 .clearUserReaction = !before.userReaction()});
        });
        Q_EMIT actionFailed(feedActionErrorText(std::current_exception()));
    }
}

// Works out the poll with the user's vote locally and leaves showing, sending and undoing it to
// sendPostAnswer. Without a user id, the post or a poll in it, nothing happens.
QCoro::Task<void> FeedNotifier::votePoll(QString postId, int optionIndex)
{
    const QString me = this->me();
    const std::optional<PostDto> before = findPost(state_.posts, postId);
    if (me.isEmpty() || !before || !before->pollData())
        co_return;
    const bool allowMultiple = before->pollData()->allowMultiple();
    const std::optional<QString> roomId = before->roomId();
    PostDto voted = before->copyWith({.pollData = votedPoll(*before->pollData(), me, optionIndex)});
    // The values are copied into the lambda because another coroutine runs it. That coroutine
    // calls it before its first suspension, so backend_ is read while the notifier is still there.
    std::function<QCoro::Task<void>()> send = [this, allowMultiple, optionIndex, postId, roomId] {
        return backend_->votePoll(allowMultiple, optionIndex, postId, roomId);
    };
    co_await sendPostAnswer(*before, std::move(voted), std::move(send));
}

// Takes the same path as votePoll, with the event data changed in place of the poll.
QCoro::Task<void> FeedNotifier::rsvpEvent(QString postId, QString status)
{
    const QString me = this->me();
    const std::optional<PostDto> before = findPost(state_.posts, postId);
    if (me.isEmpty() || !before || !before->eventData())
        co_return;
    const std::optional<QString> roomId = before->roomId();
    PostDto answered = before->copyWith({.eventData = answeredEvent(*before->eventData(), me, status)});
    std::function<QCoro::Task<void>()> send = [this, postId, roomId, status] {
        return backend_->rsvpEvent(postId, roomId, status);
    };
    co_await sendPostAnswer(*before, std::move(answered), std::move(send));
}

// Takes its arguments by value so that they live in the coroutine's own frame and are still there
// for the rollback after the await. The error is thrown on, so the caller learns that the answer
// did not go out.
QCoro::Task<void> FeedNotifier::sendPostAnswer(PostDto before, PostDto answered, std::function<QCoro::Task<void>()> send)
{
    const ActionAccount account = actionAccount();
    changeState({.posts = withPost(state_.posts, answered)});
    _savePosts(state_.posts);
    try {
        co_await send();
    } catch (...) {
        // The answer the others will not see goes; whatever else changed meanwhile stays.
        if (isActionAccount(account)) {
            restorePost(account, before.id(), [&](const PostDto& now) -> std::optional<PostDto> {
                // An answer changes either the poll or the event, and comparing both lets one
                // check serve the two callers. If the user has voted again meanwhile, the polls
                // differ and the newer vote stays.
                if (now.pollData() != answered.pollData() || now.eventData() != answered.eventData())
                    return std::nullopt;
                return now.copyWith({.eventData = before.eventData(), .pollData = before.pollData()});
            });
        }
        throw;
    }
}

// Callers check the account first, since state_ is read here before anything else. The undo
// function gets the current post and returns nullopt to leave it alone; a post removed meanwhile
// is not brought back.
void FeedNotifier::restorePost(const ActionAccount& account, const QString& postId,
                               const std::function<std::optional<PostDto>(const PostDto&)>& undo)
{
    const std::optional<PostDto> current = findPost(state_.posts, postId);
    if (!isActionAccount(account) || !current)
        return;
    const std::optional<PostDto> restored = undo(*current);
    if (!restored)
        return;
    changeState({.posts = withPost(state_.posts, *restored)});
    _savePosts(state_.posts);
}

// Raises the count in this feed and its saved copy only, without a backend call.
void FeedNotifier::incrementShareCount(const QString& postId)
{
    const std::optional<PostDto> post = findPost(state_.posts, postId);
    if (!post)
        return;
    changeState({.posts = withPost(state_.posts, post->copyWith({.sharesCount = post->sharesCount() + 1}))});
    _savePosts(state_.posts);
}

bool FeedNotifier::isPostSaved(const QString& postId) const
{
    return state_.savedPostIds.contains(postId);
}

// The result is the new state: true after saving, false after unsaving. A failed backend call
// comes out as an exception, with the mark already put back by the method called.
QCoro::Task<bool> FeedNotifier::toggleSavePost(QString postId)
{
    if (isPostSaved(postId)) {
        co_await unsavePost(postId);
        co_return false;
    }
    co_await savePost(postId);
    co_return true;
}

// The post has to be in the feed, because the backend is given the whole post and not just its id.
QCoro::Task<void> FeedNotifier::savePost(QString postId)
{
    const std::optional<PostDto> post = findPost(state_.posts, postId);
    if (!post)
        co_return;
    const ActionAccount account = actionAccount();
    QSet<QString> saved = state_.savedPostIds;
    saved.insert(postId);
    changeState({.savedPostIds = saved});
    try {
        co_await backend_->savePost(*post);
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("⚠️ savePost error: ") + QString::fromUtf8(error.what()));
        if (!isActionAccount(account))
            throw;
        // Starts from the present set, not the one from before the await: if A is being saved, B
        // is added meanwhile and A then fails, B stays marked.
        QSet<QString> restored = state_.savedPostIds;
        restored.remove(postId);
        changeState({.savedPostIds = restored});
        throw;
    }
}

// Needs only the id, so a post that has left the feed can still be unsaved.
QCoro::Task<void> FeedNotifier::unsavePost(QString postId)
{
    const ActionAccount account = actionAccount();
    QSet<QString> saved = state_.savedPostIds;
    saved.remove(postId);
    changeState({.savedPostIds = saved});
    try {
        co_await backend_->unsavePost(postId);
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("⚠️ unsavePost error: ") + QString::fromUtf8(error.what()));
        if (!isActionAccount(account))
            throw;
        // Puts back just this id, so other marks changed during the wait keep their new state.
        QSet<QString> restored = state_.savedPostIds;
        restored.insert(postId);
        changeState({.savedPostIds = restored});
        throw;
    }
}

std::vector<PostDto> FeedNotifier::getSavedPosts() const
{
    std::vector<PostDto> saved = backend_->savedPosts();
    if (!saved.empty())
        return saved;
    // Reached only when the backend has no saved posts to give. It can find only posts still in
    // the feed, in feed order; saved ids without a post there are left out.
    for (const PostDto& post : state_.posts) {
        if (state_.savedPostIds.contains(post.id()))
            saved.push_back(post);
    }
    return saved;
}

} // namespace tessaly::core
