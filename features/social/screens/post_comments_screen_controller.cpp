/*
 * Runs the comments page of one post: it loads and refreshes the comments, sends new ones and
 * replies, and passes on reactions. The comments themselves stay in the feed's state; this object
 * keeps the draft, the reply target and two flags that hold back a second refresh or send.
 * submit() empties the draft and starts send(), which puts it back on failure. The page can close
 * while a coroutine waits, so each one checks a QPointer before touching the object again. The
 * post id has to be set before activate(), which fetches by it.
 */
#include "features/social/screens/post_comments_screen_controller.h"

#include "core/social/feed/feed_notifier.h"
#include "core/services/guarded_zone.h"
#include "core/utils/debug_console.h"
#include "features/social/screens/post_pages_labels.h"
#include "features/social/widgets/comment_people.h"
#include "platform/state/view_providers.h"
#include "shared/widgets/feedback/shown_error.h"

#include <QPointer>

namespace tessaly::features::social {

using namespace Qt::StringLiterals;

PostCommentsScreenController::PostCommentsScreenController(QObject* parent)
    : PostCommentsScreenController(*platform::viewProviders(), parent)
{
}

PostCommentsScreenController::PostCommentsScreenController(platform::ProviderContainer& providers, QObject* parent)
    : widgets::PageController(providers, parent)
{
}

core::FeedNotifier& PostCommentsScreenController::feed() const
{
    return providers().read(core::feedProvider);
}

CommentPeople& PostCommentsScreenController::people() const
{
    return providers().read(commentPeopleProvider);
}

void PostCommentsScreenController::setPostId(const QString& postId)
{
    if (postId == postId_)
        return;
    postId_ = postId;
    // The target is a comment of the previous post, so it can't outlive the change; the draft text
    // stays.
    replyTo_.reset();
    Q_EMIT postIdChanged();
    Q_EMIT changed();
}

void PostCommentsScreenController::setText(const QString& text)
{
    // Stops an echo: a field that writes back the text it was just given causes no further signal.
    if (text == text_)
        return;
    text_ = text;
    Q_EMIT changed();
}

QString PostCommentsScreenController::replyToName() const
{
    return replyTo_ ? resolveCleanName(people(), replyTo_->authorId(), replyTo_->authorName()) : QString();
}

QString PostCommentsScreenController::ownName() const
{
    // Only the cached profile is read, so this never waits. Without one the name is resolved from
    // the user id alone, until ownProfileChanged() has the view ask again.
    const std::optional<core::MatrixProfile> own = feed().backend().cachedCurrentUserProfile();
    return resolveCleanName(people(), feed().me(), own ? own->displayName : std::nullopt);
}

QString PostCommentsScreenController::ownAvatarUrl() const
{
    const std::optional<core::MatrixProfile> own = feed().backend().cachedCurrentUserProfile();
    return resolveAvatarUrl(people(), feed().me(), own ? own->avatarUrl : std::nullopt, QString()).value_or(QString());
}

// Searches the current post's loaded comments and returns a copy, which stays valid when the feed
// moves to a new state.
std::optional<core::PostComment> PostCommentsScreenController::commentOf(const QString& commentId) const
{
    for (const core::PostComment& comment : feed().state().commentsByPost.value(postId_)) {
        if (comment.id() == commentId)
            return comment;
    }
    return std::nullopt;
}

// Both jobs start without being awaited, so the comments don't wait for the profile.
void PostCommentsScreenController::activate()
{
    core::FeedNotifier::launch(feed().fetchCommentsForPost(postId_));
    core::spawn(loadOwnProfile());
}

QCoro::Task<void> PostCommentsScreenController::loadOwnProfile()
{
    QPointer<PostCommentsScreenController> self(this);
    if (feed().me().isEmpty())
        co_return;
    // The result is dropped because ownName() and ownAvatarUrl() read the cached profile. A
    // failure is only logged, since the page works without it.
    try {
        (void)co_await feed().backend().currentUserProfile();
    } catch (const std::exception& error) {
        core::debugConsole(u"⚠️ Own profile for the comments page: "_s + QString::fromUtf8(error.what()));
    }
    if (self)
        Q_EMIT self->ownProfileChanged();
}

void PostCommentsScreenController::refresh()
{
    if (refreshing_)
        return;
    // Set before the fetch starts, so a second call returns early until fetch() clears the flag.
    refreshing_ = true;
    Q_EMIT refreshingChanged();
    core::spawn(fetch());
}

QCoro::Task<void> PostCommentsScreenController::fetch()
{
    QPointer<PostCommentsScreenController> self(this);
    // Its failures are logged inside and never reach here.
    co_await feed().fetchCommentsForPost(postId_);
    if (!self)
        co_return;
    self->refreshing_ = false;
    Q_EMIT self->refreshingChanged();
}

void PostCommentsScreenController::startReply(const QString& commentId)
{
    const std::optional<core::PostComment> comment = commentOf(commentId);
    if (!comment)
        return;
    // A copy is kept, so the reply still has its target if the comment leaves the feed's state
    // meanwhile.
    replyTo_ = comment;
    Q_EMIT changed();
    Q_EMIT focusRequested();
}

void PostCommentsScreenController::cancelReply()
{
    if (!replyTo_)
        return;
    replyTo_.reset();
    Q_EMIT changed();
}

void PostCommentsScreenController::submit()
{
    const QString text = text_.trimmed();
    // A draft of blanks only is not sent, and a second call during a send leaves the new draft
    // untouched.
    if (text.isEmpty() || sending_)
        return;
    std::optional<core::PostComment> target = std::move(replyTo_);
    // Needed after the move: a moved-from optional still holds a value, so the page would go on
    // showing a reply target.
    replyTo_.reset();
    text_.clear();
    // The field holds its own text, so clearing text_ alone would leave the sent words in it.
    Q_EMIT textReset(QString());
    sending_ = true;
    Q_EMIT changed();
    core::spawn(send(text, std::move(target)));
}

QCoro::Task<void> PostCommentsScreenController::send(QString text, std::optional<core::PostComment> target)
{
    QPointer<PostCommentsScreenController> self(this);
    // Copied before the wait, so the comment keeps its post even if the page is given another.
    const QString postId = postId_;
    std::optional<QString> addressee;
    std::optional<QString> parent;
    // Without a target both values stay empty and the comment goes out as a top-level one.
    if (target) {
        addressee = target->authorName();
        parent = target->id();
    }
    try {
        co_await feed().addComment(postId, text, std::move(addressee), std::move(parent));
    } catch (...) {
        // Gives back the trimmed text and the reply target that submit() took, so the user can try
        // again.
        if (self) {
            self->text_ = text;
            self->replyTo_ = target;
            Q_EMIT self->textReset(text);
            self->showSnackBar(PostPagesLabels::text("sendFailed", self->languageCode_)
                                   + widgets::shownError(std::current_exception()),
                               Tone::error);
        }
    }
    if (!self)
        co_return;
    // Reached after success and failure alike; if it were skipped, submit() would refuse every
    // later comment.
    self->sending_ = false;
    Q_EMIT self->changed();
}

// Passes on the reaction the user already has, or a like where there is none. A comment that is no
// longer loaded is ignored.
void PostCommentsScreenController::react(const QString& commentId)
{
    const std::optional<core::PostComment> comment = commentOf(commentId);
    if (!comment)
        return;
    feed().reactComment(postId_, commentId, comment->userReaction().value_or(core::ReactionType::like));
}

} // namespace tessaly::features::social
