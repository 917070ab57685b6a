/*
 * Carries out the feed's comment actions: reacting, adding, editing and deleting. All but deletion
 * change the state first and send afterwards, so the user sees the result at once, and undo it if
 * the service fails. Each undo first checks that the same account is still active and that the
 * entry still shows what the action put there, so later changes survive. State is read again after
 * a wait, since syncs and other actions may have replaced the lists. replaceComments updates the
 * state only; saving to the cache is a separate step after it.
 */
#include "core/social/feed/feed_notifier.h"

#include "core/social/feed/feed_action_rules.h"
#include "core/utils/debug_console.h"
#include "core/utils/display_name_sanitizer.h"

#include <QDateTime>

namespace tessaly::core {
namespace {

// Trimming serves only the test: "  " gives nothing, while " An " comes back with its spaces.
std::optional<QString> nonEmpty(const std::optional<QString>& text)
{
    return text && !text->trimmed().isEmpty() ? text : std::nullopt;
}

// Here only a zero-length string counts as empty; one of spaces is passed on.
std::optional<QString> nonEmpty(const std::string& text)
{
    return text.empty() ? std::nullopt : std::optional(QString::fromStdString(text));
}

// The comment's reaction is still the one the user gave.
bool showsCommentReaction(const PostComment& current, const PostComment& changed)
{
    // Text and edit marks are left out on purpose of the comparison, so an edit made meanwhile
    // does not stop a failed reaction from being taken back.
    return current.userReaction() == changed.userReaction() && current.likesCount() == changed.likesCount()
           && current.reactions() == changed.reactions();
}

} // namespace

// Puts the post's new comment list, and its new count when one is given, into a single state
// change, so listeners never see the two disagree. Without a count, or when the post is not in the
// feed, the posts stay untouched.
void FeedNotifier::replaceComments(const QString& postId, const QList<PostComment>& comments,
                                   std::optional<qint64> commentsCount)
{
    QHash<QString, QList<PostComment>> byPost = state_.commentsByPost;
    byPost.insert(postId, comments);
    FeedState::Changes changes{.commentsByPost = byPost};
    if (const std::optional<PostDto> post = findPost(state_.posts, postId); post && commentsCount)
        changes.posts = withPost(state_.posts, post->copyWith({.commentsCount = *commentsCount}));
    changeState(std::move(changes));
}

// Shows the reaction, saves it, and sends it in the background. The comment as it was goes along,
// as it is what a failure restores.
void FeedNotifier::reactComment(const QString& postId, const QString& commentId, ReactionType reaction)
{
    const std::optional<PostComment> before = findComment(state_.commentsByPost.value(postId), commentId);
    if (!before)
        return;
    const CommentReactionChange change = reactedComment(*before, me(), reaction);
    replaceComments(postId, withComment(state_.commentsByPost.value(postId), change.comment));
    _saveComments(state_.commentsByPost);
    launch(sendCommentReaction(postId, *before, change, reaction));
}

// Launched without being awaited, so it takes copies: the locals of reactComment are gone by the
// time the service answers.
QCoro::Task<void> FeedNotifier::sendCommentReaction(QString postId, PostComment before, CommentReactionChange change,
                                                    ReactionType reaction)
{
    // The shared pointer held here keeps the backend alive across the waits.
    const std::shared_ptr<FeedBackend> backend = backend_;
    const ActionAccount account = actionAccount();
    const std::optional<PostDto> post = findPost(state_.posts, postId);
    SocialReactionHints hints{post ? post->roomId() : std::nullopt, change.isRemove, before.authorId(), postId,
                              before.id()};
    try {
        // A change of kind takes two sends. Going from reaction A to B first sends A with isRemove
        // true, then B with the original hints, where isRemove is false. Reading the earlier
        // reaction relies on replacesEarlier being set only when there was one.
        if (change.replacesEarlier) {
            SocialReactionHints takeBack = hints;
            takeBack.isRemove = true;
            const QString earlier = reactionEmoji(*before.userReaction());
            co_await backend->sendReaction(earlier, before.id(), takeBack);
        }
        const QString key = reactionEmoji(reaction);
        co_await backend->sendReaction(key, before.id(), hints);
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("⚠️ reactComment Matrix background error: ") + QString::fromUtf8(error.what()));
        // After a switch of account, the state belongs to someone else, so neither the undo nor
        // the error message may reach it.
        if (!isActionAccount(account))
            co_return;
        const QList<PostComment> comments = state_.commentsByPost.value(postId);
        const std::optional<PostComment> current = findComment(comments, before.id());
        // If the user reacted again while this was being sent, the comment shows the newer choice
        // and is left alone; the failure is still reported below.
        if (current && showsCommentReaction(*current, change.comment)) {
            // Only the reaction fields go back to their earlier values, on top of the current
            // comment, so other changes stay. The clear flag covers the case where there was no
            // reaction before, which an empty userReaction alone would not express.
            replaceComments(postId, withComment(comments, current->copyWith({.isLiked = before.isLiked(),
                                                                              .likedByUsers = before.likedByUsers(),
                                                                              .likesCount = before.likesCount(),
                                                                              .reactions = before.reactions(),
                                                                              .reactionsByUsers = before.reactionsByUsers(),
                                                                              .userReaction = before.userReaction(),
                                                                              .clearUserReaction = !before.userReaction()})));
            _saveComments(state_.commentsByPost);
        }
        Q_EMIT actionFailed(feedActionErrorText(std::current_exception()));
    }
}

// Finds the name and picture to show on the user's new comment. Both are sought in the profile
// first, then in the feed's cache, then in the member record of the post's room, and the first
// usable value wins.
QCoro::Task<FeedNotifier::CommentAuthor> FeedNotifier::ownCommentAuthor(ActionAccount account, QString me,
                                                                         std::optional<QString> roomId)
{
    std::optional<MatrixProfile> profile = backend_->cachedCurrentUserProfile();
    // Waits for the service only when no profile is cached. If the account changes during that
    // wait, an empty author comes back, and the caller has to check the account itself before
    // using it.
    if (!profile) {
        profile = co_await backend_->currentUserProfile();
        if (!isActionAccount(account))
            co_return CommentAuthor{};
    }
    const platform::matrix::RoomMember member = backend_->memberRecord(roomId.value_or(QString()), me);
    std::optional<QString> name = profile ? nonEmpty(profile->displayName) : std::nullopt;
    if (!name)
        name = nonEmpty(backend_->cachedDisplayName(me));
    if (!name)
        name = nonEmpty(member.displayName);
    QString shown = name.value_or(QString()).trimmed();
    // A missing name, the literal "Tôi" or one the sanitizer rejects is replaced by a name derived
    // from the user id, so the comment does not carry an unusable one.
    if (shown.isEmpty() || shown == QStringLiteral("Tôi") || DisplayNameSanitizer::isRawOrInvalid(shown))
        shown = DisplayNameSanitizer::cleanMatrixId(me, QStringLiteral("Thành viên"));
    std::optional<QString> avatar = profile ? backend_->mediaUrl(profile->avatarUrl) : std::nullopt;
    if (!avatar)
        avatar = nonEmpty(backend_->cachedAvatarUrl(me));
    // Profile and member pictures pass through mediaUrl to become loadable addresses; the cached
    // one is used as it stands.
    if (!avatar)
        avatar = backend_->mediaUrl(nonEmpty(member.avatarUrl));
    co_return CommentAuthor{shown, avatar};
}

// Appends the comment under a temporary id, then sends it and swaps in the event id the service
// returns. On failure the entry is removed and the error passed on, so the caller can tell the
// user. A comment needs text or a picture; with neither, nothing happens.
QCoro::Task<void> FeedNotifier::addComment(QString postId, QString text, std::optional<QString> replyToAuthorName,
                                           std::optional<QString> replyToCommentId, CommentOptions options)
{
    const QString content = text.trimmed();
    const std::optional<QString> imageUrl = nonEmpty(options.imageUrl);
    if (content.isEmpty() && !imageUrl)
        co_return;
    const ActionAccount account = actionAccount();
    const QString me = this->me().isEmpty() ? placeholderAuthorId() : this->me();
    const std::optional<PostDto> post = findPost(state_.posts, postId);
    const std::optional<QString> roomId = post ? post->roomId() : std::nullopt;
    const CommentAuthor author = co_await ownCommentAuthor(account, me, roomId);
    if (!isActionAccount(account))
        co_return;
    const QDateTime now = backend_->now();
    // The id comes from the clock, for example "cmt_1700000000000", and is how this entry is found
    // again after sending.
    const QString temporaryId = QStringLiteral("cmt_") + QString::number(now.toMSecsSinceEpoch());
    PostComment::Fields fields;
    fields.id = temporaryId;
    fields.postId = postId;
    fields.authorId = me;
    fields.authorName = author.name;
    fields.authorAvatar = author.avatarUrl;
    fields.content = content;
    fields.imageUrl = imageUrl;
    fields.replyToAuthorName = replyToAuthorName;
    fields.replyToCommentId = replyToCommentId;
    fields.createdAt = now;

    QList<PostComment> comments = state_.commentsByPost.value(postId);
    comments.append(PostComment(fields));
    // The post is looked up again because its count may have moved during the wait for the author;
    // a count of 4 now becomes 5.
    const std::optional<PostDto> counted = findPost(state_.posts, postId);
    replaceComments(postId, comments, counted ? std::optional(counted->commentsCount() + 1) : std::nullopt);
    _savePosts(state_.posts);
    _saveComments(state_.commentsByPost);

    try {
        std::optional<QString> replyToAuthorId;
        if (replyToCommentId) {
            if (const auto replied = findComment(state_.commentsByPost.value(postId), *replyToCommentId))
                replyToAuthorId = replied->authorId();
        }
        CommentExtras extras{imageUrl, options.mentions, post ? std::optional(postAuthorReference(*post)) : std::nullopt,
                             replyToAuthorId, replyToAuthorName};
        const std::optional<QString> eventId =
            co_await backend_->addComment(postId, replyToCommentId, roomId, content, std::move(extras));
        // Without an event id, the temporary entry could never be tied to the one a sync brings,
        // so a missing or empty id is a failure.
        if (!eventId || eventId->isEmpty())
            throw SocialDeletionException(SocialDeletionErrorCode::networkError,
                                          QStringLiteral("Máy chủ chưa xác nhận bình luận."));
        if (isActionAccount(account)) {
            const QList<PostComment> current = state_.commentsByPost.value(postId);
            // The temporary entry may have gone in the meantime, for instance when the list was
            // replaced; then there is nothing to rename.
            if (const std::optional<PostComment> sent = findComment(current, temporaryId)) {
                QList<PostComment> confirmed = current;
                for (PostComment& entry : confirmed) {
                    if (entry.id() == temporaryId)
                        entry = sent->copyWith({.id = *eventId});
                }
                // No count is passed, since it was already raised when the entry was appended.
                replaceComments(postId, confirmed);
                _saveComments(state_.commentsByPost);
            }
            // Checked once more because the state change and the save above run other code, which
            // may have ended the account's turn.
            if (isActionAccount(account))
                launch(_syncFromMatrix());
        }
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("⚠️ addComment Matrix error: ") + QString::fromUtf8(error.what()));
        if (isActionAccount(account))
            dropOptimisticComment(account, postId, temporaryId);
        throw;
    }
}

void FeedNotifier::dropOptimisticComment(const ActionAccount& account, const QString& postId, const QString& commentId)
{
    if (!isActionAccount(account))
        return;
    QList<PostComment> comments = state_.commentsByPost.value(postId);
    // When the entry is already gone, the function stops before the count, which would otherwise
    // drop for a comment no longer listed.
    if (!comments.removeIf([&](const PostComment& entry) { return entry.id() == commentId; }))
        return;
    const std::optional<PostDto> post = findPost(state_.posts, postId);
    replaceComments(postId, comments, post ? std::optional(decreasedCount(post->commentsCount())) : std::nullopt);
    _savePosts(state_.posts);
    _saveComments(state_.commentsByPost);
}

// Shows the edited text at once and puts the old comment back if sending fails. Blank text or an
// unknown comment ends it silently, while another user's comment raises a refusal.
QCoro::Task<void> FeedNotifier::editComment(QString postId, QString commentId, QString text)
{
    const QString content = text.trimmed();
    const std::optional<PostComment> before = findComment(state_.commentsByPost.value(postId), commentId);
    if (content.isEmpty() || !before)
        co_return;
    const QString me = this->me();
    // Refuses only when both ids are known and differ, so a comment without an author can be
    // edited.
    if (!me.isEmpty() && !before->authorId().isEmpty() && before->authorId() != me)
        throw SocialDeletionException(SocialDeletionErrorCode::forbidden,
                                      QStringLiteral("Bạn chỉ có thể chỉnh sửa bình luận của chính mình."));
    const ActionAccount account = actionAccount();
    const PostComment edited = before->copyWith({.content = content, .editedAt = backend_->now(), .isEdited = true});
    replaceComments(postId, withComment(state_.commentsByPost.value(postId), edited));
    _saveComments(state_.commentsByPost);
    if (!isActionAccount(account))
        co_return;
    const std::optional<PostDto> post = findPost(state_.posts, postId);
    const std::optional<QString> roomId = post ? post->roomId() : std::nullopt;
    try {
        co_await backend_->editComment(postId, roomId, edited);
    } catch (...) {
        // The others would not see the edit: the comment reads as before unless it changed again meanwhile.
        const QList<PostComment> comments = state_.commentsByPost.value(postId);
        // Compares the whole comment, not just its text: a reaction or second edit made during the
        // wait means the old copy would overwrite it, so no undo takes place.
        if (isActionAccount(account) && findComment(comments, commentId) == edited) {
            replaceComments(postId, withComment(comments, *before));
            _saveComments(state_.commentsByPost);
        }
        throw;
    }
}

// Waits for the service before removing anything, so a failed deletion leaves the list and count
// as they were. An unknown comment gives a default result, not an error.
QCoro::Task<SocialDeletionResult> FeedNotifier::deleteComment(QString postId, QString commentId)
{
    const std::optional<PostComment> comment = findComment(state_.commentsByPost.value(postId), commentId);
    if (!comment)
        co_return SocialDeletionResult{};
    const QString me = this->me();
    // Stricter than editing: a signed-in user is required here. A comment without an author still
    // passes, as commentBelongsTo counts it as the user's.
    if (me.isEmpty() || !commentBelongsTo(*comment, me))
        throw SocialDeletionException(SocialDeletionErrorCode::forbidden,
                                      QStringLiteral("Bạn chỉ có thể xóa bình luận của chính mình."));
    const ActionAccount account = actionAccount();
    const std::optional<PostDto> post = findPost(state_.posts, postId);
    const std::optional<QString> roomId = post ? post->roomId() : std::nullopt;
    const SocialDeletionResult result = co_await backend_->deleteComment(comment->authorId(), commentId, roomId);
    // The deletion itself has happened, so its result is returned even though the new account's
    // state must not be changed.
    if (!isActionAccount(account))
        co_return result;
    QList<PostComment> comments = state_.commentsByPost.value(postId);
    comments.removeIf([&](const PostComment& entry) { return entry.id() == commentId; });
    const std::optional<PostDto> counted = findPost(state_.posts, postId);
    replaceComments(postId, comments, counted ? std::optional(decreasedCount(counted->commentsCount())) : std::nullopt);
    _savePosts(state_.posts);
    _saveComments(state_.commentsByPost);
    co_return result;
}

} // namespace tessaly::core
