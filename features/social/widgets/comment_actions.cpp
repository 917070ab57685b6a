/*
 * Carries out what a user does to the comments of one post and reports how it went. Each lookup
 * goes through find, which reads the feed's current state, so no comment is cached here. Deleting
 * and editing start tasks on the feed notifier and return at once; reported waits for them and
 * shows a snack bar near context_. postId_ must be set before any call that takes a comment id, as
 * it selects the post.
 */
#include "features/social/widgets/comment_actions.h"

#include "core/social/feed/feed_action_rules.h"
#include "core/social/feed/feed_notifier.h"
#include "core/services/guarded_zone.h"
#include "features/social/widgets/comment_labels.h"
#include "features/social/widgets/comment_people.h"
#include "features/social/widgets/comment_text.h"
#include "platform/state/view_providers.h"
#include "shared/widgets/feedback/shown_error.h"
#include "shared/widgets/feedback/snack_bar_messenger.h"

#include <QClipboard>
#include <QGuiApplication>

namespace tessaly::features::social {
namespace {

using core::ReactionType;

} // namespace

// viewProviders is dereferenced at once, so the container has to exist before QML creates this
// object; it is kept by reference and must outlive it.
CommentActions::CommentActions(QObject* parent) : CommentActions(*platform::viewProviders(), parent) {}

CommentActions::CommentActions(platform::ProviderContainer& providers, QObject* parent)
    : QObject(parent), providers_(providers)
{
}

std::optional<core::PostComment> CommentActions::find(const QString& commentId) const
{
    // A post without loaded comments yields an empty value here, so an unknown post and a comment
    // already gone both end as none.
    return core::findComment(providers_.read(core::feedProvider).state().commentsByPost.value(postId_), commentId);
}

void CommentActions::setPostId(const QString& postId)
{
    if (postId == postId_)
        return;
    postId_ = postId;
    Q_EMIT changed();
}

void CommentActions::setContext(QQuickItem* context)
{
    if (context == context_)
        return;
    context_ = context;
    Q_EMIT changed();
}

void CommentActions::setLanguageCode(const QString& code)
{
    if (code == languageCode_)
        return;
    languageCode_ = code;
    Q_EMIT changed();
}

QVariantList CommentActions::reactions()
{
    QVariantList list;
    // The order of kReactionTypes is the contract: react takes an index into it and options
    // reports one.
    for (ReactionType type : core::kReactionTypes) {
        list << QVariantMap{{QStringLiteral("emoji"), core::reactionEmoji(type)},
                            {QStringLiteral("label"), core::reactionLabel(type)},
                            {QStringLiteral("color"), reactionColorText(type)},
                            {QStringLiteral("heart"), type == ReactionType::love}};
    }
    return list;
}

void CommentActions::toggleReaction(const QString& commentId)
{
    const std::optional<core::PostComment> comment = find(commentId);
    // Sending the reaction the user already has takes it back, so one call covers both directions.
    if (comment)
        providers_.read(core::feedProvider)
            .reactComment(postId_, commentId, comment->userReaction().value_or(ReactionType::like));
}

void CommentActions::react(const QString& commentId, int reactionIndex)
{
    // Also drops the -1 that options reports when there is no reaction.
    if (reactionIndex < 0 || reactionIndex >= int(core::kReactionTypes.size()))
        return;
    providers_.read(core::feedProvider).reactComment(postId_, commentId, core::kReactionTypes.at(reactionIndex));
}

void CommentActions::copyText(const QString& commentId)
{
    const std::optional<core::PostComment> comment = find(commentId);
    if (!comment)
        return;
    QGuiApplication::clipboard()->setText(comment->content());
    showMessage(label("copied"), false);
}

void CommentActions::remove(const QString& commentId)
{
    core::spawn(reported(deleted(providers_.read(core::feedProvider).deleteComment(postId_, commentId)), "deleted",
                         "deleteFailed"));
}

bool CommentActions::saveEdit(const QString& commentId, const QString& text)
{
    const std::optional<core::PostComment> comment = find(commentId);
    const QString result = text.trimmed();
    // Compared after trimming: " hi " over a stored "hi" counts as unchanged and starts no
    // request.
    if (!comment || result.isEmpty() || result == comment->content())
        return false;
    core::spawn(reported(providers_.read(core::feedProvider).editComment(postId_, commentId, result), "updated",
                         "updateFailed"));
    // True means the edit was started; whether it succeeded shows later in the snack bar.
    return true;
}

QCoro::Task<void> CommentActions::deleted(QCoro::Task<core::SocialDeletionResult> deletion)
{
    // Makes a task without a result of the deletion, as reported needs; the result is dropped, but
    // an exception still passes through.
    co_await std::move(deletion);
}

QCoro::Task<void> CommentActions::reported(QCoro::Task<void> action, const char* success, const char* failure)
{
    // The object may be destroyed while the action runs, so the guard is taken before the wait and
    // asked before any member is used. The two role names are kept as bare pointers and must
    // outlive the wait, as string literals do.
    const QPointer<CommentActions> self(this);
    try {
        co_await std::move(action);
        if (self)
            showMessage(label(success), false);
    } catch (...) {
        if (self)
            showMessage(label(failure) + widgets::shownError(std::current_exception(), languageCode_), true);
    }
}

QVariantMap CommentActions::options(const QString& commentId) const
{
    const std::optional<core::PostComment> comment = find(commentId);
    if (!comment)
        return {};
    CommentPeople& people = providers_.read(commentPeopleProvider);
    const QString me = providers_.read(core::feedProvider).me();
    int current = -1;
    // Without a reaction the loop body is not entered and -1 remains; with the third type it ends
    // at 2.
    for (int i = 0; comment->userReaction() && i < int(core::kReactionTypes.size()); ++i) {
        if (core::kReactionTypes.at(i) == *comment->userReaction())
            current = i;
    }
    // The empty check keeps a comment without an author id from counting as one's own while no
    // user is known.
    return {{QStringLiteral("isOwn"), !me.isEmpty() && comment->authorId() == me},
            {QStringLiteral("replyText"),
             label("replyToPrefix") + resolveCleanName(people, comment->authorId(), comment->authorName())},
            {QStringLiteral("userReaction"), current}};
}

QVariantList CommentActions::reactionUsers(const QString& commentId) const
{
    const std::optional<core::PostComment> comment = find(commentId);
    if (!comment)
        return {};
    CommentPeople& people = providers_.read(commentPeopleProvider);
    const std::optional<core::PostDto> post = core::findPost(providers_.read(core::feedProvider).state().posts, postId_);
    const QString roomId = post ? post->roomId().value_or(QString()) : QString();
    QVariantList users;
    for (const auto& [userId, stored] : comment->reactionsByUsers()) {
        const std::optional<ReactionType> reaction = core::tryResolveReaction(stored);
        // A stored value that is no known reaction is shown as it stands, trimmed, and a blank one
        // as 👍; both get the general label and no colour.
        const QString symbol = reaction ? core::reactionEmoji(*reaction)
                                        : (stored.trimmed().isEmpty() ? QStringLiteral("👍") : stored.trimmed());
        users << QVariantMap{
            {QStringLiteral("userId"), userId},
            {QStringLiteral("avatarUrl"), resolveAvatarUrl(people, userId, std::nullopt, roomId).value_or(QString())},
            {QStringLiteral("name"), resolveCleanName(people, userId, std::nullopt)},
            {QStringLiteral("symbol"), symbol},
            {QStringLiteral("heart"), reaction == ReactionType::love},
            {QStringLiteral("label"), reaction ? core::reactionLabel(*reaction) : label("feeling")},
            {QStringLiteral("color"), reaction ? reactionColorText(*reaction) : QString()}};
    }
    return users;
}

QPointF CommentActions::popupPosition(qreal x, qreal y, qreal width, qreal height) const
{
    return commentReactionPopupPosition({x, y}, {width, height});
}

void CommentActions::showMessage(const QString& text, bool error) const
{
    // Without a messenger the text is dropped silently.
    if (widgets::SnackBarMessenger* messenger = widgets::SnackBarMessenger::nearest(context_))
        messenger->showSnackBar({.message = text, .error = error});
}

QString CommentActions::label(const char* role) const
{
    return CommentLabels::text(role, languageCode_);
}

} // namespace tessaly::features::social
