/*
 * Follows the feed state and derives from it the preview texts for one post: the last comment's
 * author, picture, time and content, and a line with the total. A new post id, a new language or a
 * feed change leads to follow(), which compares with what it saw last, rebuilds the fields
 * together and emits one signal.
 */
#include "features/social/widgets/inline_comments_controller.h"

#include "core/social/feed/feed_action_rules.h"
#include "core/social/feed/feed_notifier.h"
#include "features/social/widgets/comment_labels.h"
#include "features/social/widgets/comment_people.h"
#include "features/social/widgets/comment_row.h"
#include "platform/state/view_providers.h"

#include <QRegularExpression>

#include <algorithm>

namespace tessaly::features::social {

InlineCommentsController::InlineCommentsController(QObject* parent)
    : InlineCommentsController(*platform::viewProviders(), parent)
{
}

InlineCommentsController::InlineCommentsController(platform::ProviderContainer& providers, QObject* parent)
    : QObject(parent), providers_(providers)
{
    // The feed may change for other posts, so this call is not forced and can end early.
    feed_ = providers.listen(core::feedProvider, [this](auto&) { follow(false); });
}

void InlineCommentsController::setPostId(const QString& postId)
{
    if (postId == postId_)
        return;
    postId_ = postId;
    Q_EMIT postIdChanged();
    follow(true);
}

void InlineCommentsController::setLanguageCode(const QString& code)
{
    if (code == languageCode_)
        return;
    languageCode_ = code;
    // Comments and count are unchanged here, so without force the texts would stay in the old
    // language.
    follow(true);
}

void InlineCommentsController::follow(bool force)
{
    const core::FeedState& state = providers_.read(core::feedProvider).state();
    const QList<core::PostComment> comments = state.commentsByPost.value(postId_);
    const std::optional<core::PostDto> post = core::findPost(state.posts, postId_);
    const qint64 count = post ? post->commentsCount() : 0;
    // Before the first read the remembered list is unset, so even a post without comments gets
    // through once.
    if (!force && seenComments_ == comments && seenCount_ == count)
        return;
    seenComments_ = comments;
    seenCount_ = count;
    hasComments_ = !comments.isEmpty();
    // Cleared first, so a post that loses its comments keeps no old text.
    countText_.clear();
    name_.clear();
    avatarUrl_.clear();
    timeText_.clear();
    preview_.clear();
    if (hasComments_) {
        const core::PostComment& newest = comments.last();
        // The post's count may exceed the comments loaded, or be 0 when the post is not found: 12
        // with 3 loaded gives 12, 0 with 3 gives 3.
        const qint64 total = std::max(count, qint64(comments.size()));
        if (total > 1)
            countText_ = CommentLabels::text("seeAllPrefix", languageCode_) + QString::number(total)
                         + CommentLabels::text("seeAllSuffix", languageCode_);
        CommentPeople& people = providers_.read(commentPeopleProvider);
        const QString roomId = post ? post->roomId().value_or(QString()) : QString();
        name_ = resolveCleanName(people, newest.authorId(), newest.authorName());
        avatarUrl_ = resolveAvatarUrl(people, newest.authorId(), newest.authorAvatar(), roomId).value_or(QString());
        timeText_ = commentTimeText(newest, QDateTime::currentDateTime());
        static const QRegularExpression whitespace(QStringLiteral("\\s+"));
        // Line breaks and runs of spaces become one space; a comment without text falls back to
        // the image label if it has an image.
        if (!newest.content().trimmed().isEmpty())
            preview_ = QString(newest.content()).replace(whitespace, QStringLiteral(" ")).trimmed();
        else if (newest.imageUrl() && !newest.imageUrl()->trimmed().isEmpty())
            preview_ = CommentLabels::text("imageOnly", languageCode_);
    }
    Q_EMIT changed();
}

} // namespace tessaly::features::social
