/*
 * Turns the id a post screen was opened with into a post, then loads its comments and leads the
 * view to a target comment. The setters only store their values until open(); after that a change
 * queues one configure(), which resets the state and starts initializeAndResolvePost(). The shared
 * key is effectivePostId_: it begins as the opened id, is replaced by the id of the post found,
 * and is what the feed lookups use. Feed changes come in from the side through the subscription,
 * which refreshes the view and tries the reveal again.
 */
#include "features/social/screens/post_detail_controller.h"

#include "core/social/feed/feed_notifier.h"
#include "core/notifications/in_app_notification_service.h"
#include "core/services/guarded_zone.h"
#include "core/utils/debug_console.h"
#include "features/social/widgets/comment_people.h"
#include "features/social/widgets/comment_threads.h"
#include "platform/state/view_providers.h"

#include <QPointer>
#include <QTimer>
#include <QUrl>

namespace tessaly::features::social {

using namespace Qt::StringLiterals;

namespace {

QString trimmedOrEmpty(const std::optional<QString>& text) { return text.value_or(QString()).trimmed(); }

} // namespace

PostDetailController::PostDetailController(QObject* parent)
    : PostDetailController(*platform::viewProviders(), parent)
{
}

PostDetailController::PostDetailController(platform::ProviderContainer& providers, QObject* parent)
    : widgets::PageController(providers, parent), commentSortMode_(comment_sort::relevant)
{
    feedSubscription_ = providers.listen(core::feedProvider, [this](auto&) {
        Q_EMIT changed();
        tryReveal();
    });
}

PostDetailController::~PostDetailController()
{
    // Another post screen that took the slot since keeps it.
    auto& inApp = core::InAppNotificationService::instance();
    // Both ids are given up because the slot may have been claimed under either: opened as "c1"
    // and resolved to "p1", it held first the one and then the other.
    inApp.clearActivePostId(effectivePostId_);
    inApp.clearActivePostId(postId_);
}

core::FeedNotifier& PostDetailController::feed() const { return providers().read(core::feedProvider); }

std::optional<core::PostDto> PostDetailController::post() const
{
    return core::findPost(feed().state().posts, effectivePostId_);
}

void PostDetailController::setPostId(const QString& id)
{
    if (id == postId_)
        return;
    postId_ = id;
    Q_EMIT inputsChanged();
    scheduleReconfigure();
}

void PostDetailController::setCommentId(const QString& id)
{
    if (id == commentId_)
        return;
    commentId_ = id;
    Q_EMIT inputsChanged();
    scheduleReconfigure();
}

void PostDetailController::setRoomId(const QString& id)
{
    if (id == roomId_)
        return;
    roomId_ = id;
    Q_EMIT inputsChanged();
    scheduleReconfigure();
}

void PostDetailController::setCommentSortMode(const QString& mode)
{
    if (mode == commentSortMode_)
        return;
    commentSortMode_ = mode;
    Q_EMIT changed();
}

QString PostDetailController::body() const
{
    // A held post wins over a running resolution, so a forced reload keeps it on screen instead of
    // going back to "loading".
    if (post())
        return u"post"_s;
    return resolving_ || feed().state().isLoading ? u"loading"_s : u"notFound"_s;
}

QString PostDetailController::authorName() const
{
    const std::optional<core::PostDto> shown = post();
    if (!shown)
        return {};
    const core::PostAuthorDto& author = shown->author();
    // The Matrix id is preferred for the name lookup; the author's plain id stands in when it is
    // empty.
    return resolveCleanName(providers().read(commentPeopleProvider),
                            author.matrixId().isEmpty() ? author.id() : author.matrixId(), author.displayName());
}

QString PostDetailController::groupName() const
{
    const std::optional<core::PostDto> shown = post();
    return shown ? trimmedOrEmpty(shown->groupName()) : QString();
}

void PostDetailController::open()
{
    if (opened_)
        return;
    opened_ = true;
    configure();
}

void PostDetailController::scheduleReconfigure()
{
    // The three parameters arrive one by one; one new start for all of them.
    if (!opened_ || reconfigureQueued_)
        return;
    reconfigureQueued_ = true;
    // Runs at the next turn of the event loop, so setting the post, comment and room ids in a row
    // gives one configure(). The flag is cleared first, so that a change made during configure()
    // can queue another run. With this object as context, the call is dropped if the controller is
    // gone by then.
    QTimer::singleShot(0, this, [this] {
        reconfigureQueued_ = false;
        configure();
    });
}

void PostDetailController::configure()
{
    // Set before the rest, since claimActivePost() and post() below both read it.
    effectivePostId_ = postId_;
    hasScrolledToTarget_ = false;
    targetCommentId_.clear();
    setTarget(commentId_);
    claimActivePost();
    // Set before changed() goes out, so that body() says "loading" and does not flash "notFound"
    // before the lookup has begun.
    if (!post())
        resolving_ = true;
    Q_EMIT changed();
    // Comments already held are revealed once the view has laid them out.
    QTimer::singleShot(0, this, &PostDetailController::tryReveal);
    core::spawn(initializeAndResolvePost(false));
}

void PostDetailController::setTarget(const QString& commentId)
{
    // A target of blanks only counts as none and leaves the sort as it was.
    targetCommentId_ = commentId.trimmed();
    if (!targetCommentId_.isEmpty())
        commentSortMode_ = comment_sort::all;
}

void PostDetailController::claimActivePost()
{
    core::InAppNotificationService::instance().setActivePostId(effectivePostId_);
}

void PostDetailController::refresh()
{
    core::spawn(initializeAndResolvePost(!post()));
}

void PostDetailController::reload() { core::spawn(initializeAndResolvePost(true)); }

void PostDetailController::pullComments()
{
    // A second pull while one is running is dropped, not queued.
    if (pulling_)
        return;
    pulling_ = true;
    Q_EMIT changed();
    core::spawn(runPull());
}

QCoro::Task<void> PostDetailController::runPull()
{
    // The controller can be destroyed while the fetch is awaited, so its members are touched again
    // only if this pointer still holds. The id and the room hint are taken beforehand and stay the
    // same for the whole fetch.
    QPointer<PostDetailController> self(this);
    const QString postId = effectivePostId_;
    const std::optional<QString> hint = roomId_.isEmpty() ? std::nullopt : std::optional(roomId_);
    co_await feed().fetchCommentsForPost(postId, hint);
    if (!self)
        co_return;
    pulling_ = false;
    Q_EMIT changed();
}

void PostDetailController::markScrolledToTarget()
{
    if (hasScrolledToTarget_)
        return;
    hasScrolledToTarget_ = true;
    Q_EMIT changed();
}

void PostDetailController::tryReveal()
{
    if (targetCommentId_.isEmpty() || hasScrolledToTarget_)
        return;
    const QList<core::PostComment> comments = feed().state().commentsByPost.value(effectivePostId_);
    // The reveal has to wait until the comment is in the feed's list; until then each feed change
    // brings another try.
    const bool held = std::any_of(comments.cbegin(), comments.cend(),
                                  [&](const core::PostComment& c) { return c.id() == targetCommentId_; });
    if (held)
        Q_EMIT revealRequested(targetCommentId_);
}

// Looks the post up when it is missing or when forced, then marks its notifications read and
// fetches its comments. After each wait the controller may be gone, so self is checked before a
// member is used.
QCoro::Task<void> PostDetailController::initializeAndResolvePost(bool forceRefresh)
{
    QPointer<PostDetailController> self(this);
    core::FeedNotifier& holder = feed();
    const std::optional<QString> hint = roomId_.isEmpty() ? std::nullopt : std::optional(roomId_);
    if (forceRefresh || !post()) {
        if (!resolving_) {
            resolving_ = true;
            Q_EMIT changed();
        }
        try {
            const core::ResolvedSocialPost found = co_await holder.ensurePostLoaded(effectivePostId_, hint);
            if (!self)
                co_return;
            const QString profile = trimmedOrEmpty(found.resolvedProfileUserId);
            // An id that named a profile ends the run here, with no notifications marked and no
            // comments fetched. The profile id is escaped to fit one path segment: "@u1:host"
            // gives "/user/%40u1%3Ahost".
            if (!profile.isEmpty()) {
                resolving_ = false;
                Q_EMIT changed();
                Q_EMIT locationReplaced(u"/user/"_s + QString::fromUtf8(QUrl::toPercentEncoding(profile)));
                co_return;
            }
            if (found.post) {
                // The post found can have another id than the one opened, for example when that
                // was a comment's, so the active slot is claimed again under the new id.
                effectivePostId_ = found.post->id();
                claimActivePost();
                // A comment asked for by the caller goes before the one the lookup found.
                if (targetCommentId_.isEmpty())
                    setTarget(trimmedOrEmpty(found.resolvedCommentId));
            } else if (forceRefresh) {
                // Only a forced run goes on to refresh the whole feed; an ordinary opening that
                // finds nothing leaves it alone.
                co_await holder.refresh();
            }
        } catch (const std::exception& error) {
            // A failed lookup is only logged. The run goes on, ends the resolving state and still
            // asks for the comments under the id it has.
            core::debugConsole(u"⚠️ Cold-start PostDetail resolve error: "_s + QString::fromUtf8(error.what()));
        }
        if (!self)
            co_return;
        resolving_ = false;
        Q_EMIT changed();
    }
    holder.markPostNotificationsAsRead(effectivePostId_);
    co_await holder.fetchCommentsForPost(effectivePostId_, hint);
    if (self)
        tryReveal();
}

} // namespace tessaly::features::social
