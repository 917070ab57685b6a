/*
 * Turns one post id into the values a QML post card binds to, and runs the card's actions against
 * the feed. A new id replaces two provider subscriptions, and news from either runs rebuild(),
 * which recomputes the stored header and bookmark and then emits changed(). The other regions are
 * worked out from live provider state whenever they are read, so changed() is what makes bindings
 * read them again. Actions that take time go through report(), which turns their outcome into a
 * snack bar.
 */
#include "features/social/widgets/post_card_controller.h"

#include "core/social/feed/feed_action_rules.h"
#include "core/social/feed/feed_notifier.h"
#include "core/social/matrix_social_service.h"
#include "core/providers/admin_providers.h"
#include "features/social/providers/post_comments_provider.h"
#include "features/social/widgets/post_card_labels.h"
#include "features/social/widgets/post_card_menu.h"
#include "features/social/widgets/post_card_model.h"
#include "platform/state/async_value.h"
#include "platform/state/view_providers.h"
#include "platform/ui/relative_time.h"
#include "shared/widgets/feedback/shown_error.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QUrl>

namespace tessaly::features::social {

using namespace Qt::StringLiterals;

namespace {

// Each awaits its action and gives the text that confirms it, or nothing to say.
QCoro::Task<QString> unconfirmed(QCoro::Task<void> action)
{
    // An exception held by the task is rethrown here and travels on to report(). The empty string
    // returned after it means success with nothing to show.
    co_await std::move(action);
    co_return QString();
}

// Both texts are held by value: they live in the coroutine's frame, whereas a reference to a
// temporary label would dangle after the first suspension.
QCoro::Task<QString> savedOrUnsaved(QCoro::Task<bool> toggle, QString saved, QString unsaved)
{
    const bool isSaved = co_await std::move(toggle);
    co_return isSaved ? saved : unsaved;
}

QCoro::Task<QString> deleted(QCoro::Task<core::SocialDeletionResult> deletion, QString done)
{
    co_await std::move(deletion);
    co_return done;
}

// An exception from the takedown skips the refresh, and one from either step skips the done text.
// The feed comes by reference, so it has to outlive both awaits.
QCoro::Task<QString> takenDown(core::FeedNotifier& feed, std::optional<QString> roomId, QString postId, QString done)
{
    co_await core::MatrixSocialService::instance().adminForceTakedownContent(std::move(roomId), std::move(postId));
    co_await feed.refresh();
    co_return done;
}

} // namespace

PostCardController::PostCardController(QObject* parent) : PostCardController(*platform::viewProviders(), parent) {}

PostCardController::PostCardController(platform::ProviderContainer& providers, QObject* parent)
    : widgets::PageController(providers, parent)
{
}

core::FeedNotifier& PostCardController::feed() const
{
    return providers().read(core::feedProvider);
}

// The result is a reference, and rebuild() resets bookmarked_, so don't keep it across a rebuild.
const std::optional<core::PostDto>& PostCardController::post() const
{
    if (postId_.isEmpty())
        return bookmarked_;
    const std::optional<core::PostDto>& inFeed = providers().read(core::postDetailProvider(postId_)).value();
    // The feed's copy wins over the bookmark; with neither, this is an empty optional.
    return inFeed ? inFeed : bookmarked_;
}

qsizetype PostCardController::commentCount() const
{
    return postId_.isEmpty() ? 0 : providers().read(postCommentsProvider(postId_)).value().size();
}

int PostCardController::loadedCommentCount() const
{
    return static_cast<int>(commentCount());
}

void PostCardController::setPostId(const QString& postId)
{
    if (postId == postId_)
        return;
    postId_ = postId;
    // The new post is followed and the header rebuilt before postIdChanged goes out, so its
    // handlers already read the new post's values.
    follow();
    Q_EMIT postIdChanged();
}

void PostCardController::setLanguageCode(const QString& code)
{
    if (code == languageCode_)
        return;
    languageCode_ = code;
    // The subscriptions don't depend on the language, but the header stores a translated group
    // fallback. The rebuild also emits changed(), which is the notify signal of languageCode.
    rebuild();
}

QString PostCardController::label(const char* role) const
{
    return PostCardLabels::text(role, languageCode_);
}

void PostCardController::follow()
{
    // Both handles are emptied first, so that an empty id leaves neither on the previous post.
    postSubscription_ = {};
    commentsSubscription_ = {};
    if (!postId_.isEmpty()) {
        postSubscription_ = providers().listen(core::postDetailProvider(postId_), [this](auto&) { rebuild(); });
        commentsSubscription_ = providers().listen(postCommentsProvider(postId_), [this](auto&) { rebuild(); });
    }
    // Called directly, not left to the listeners, so the header is filled at once, or cleared when
    // the id is empty.
    rebuild();
}

void PostCardController::rebuild()
{
    // Old values go first: if the post has vanished, the header stays empty, and a bookmark can't
    // outlast the rebuild that no longer finds it.
    header_.clear();
    bookmarked_.reset();
    if (!postId_.isEmpty() && !providers().read(core::postDetailProvider(postId_)).value() &&
        feed().isPostSaved(postId_)) {
        // A bookmark the feed has not loaded: the account's record, read-only.
        for (const core::PostDto& saved : feed().getSavedPosts()) {
            if (saved.id() == postId_)
                bookmarked_ = saved;
        }
    }
    // This has to follow the bookmark search, because post() falls back to what the search stored.
    const std::optional<core::PostDto>& shown = post();
    if (shown) {
        const core::PostAuthorDto& author = shown->author();
        core::FeedBackend& backend = feed().backend();
        const QString name = postAuthorName(author, backend.cachedDisplayName(author.matrixId()));
        QString avatar = author.avatarUrl().value_or(QString()).trimmed();
        if (avatar.isEmpty())
            avatar = backend.cachedAvatarUrl(author.matrixId()).value_or(QString());
        QVariantList tagged;
        for (const QString& userId : shown->mentions())
            tagged << QVariantMap{{u"userId"_s, userId},
                                  {u"name"_s, core::MatrixSocialService::instance().resolveUserDisplayName(userId)}};
        const QString groupId = shown->groupId().value_or(QString());
        const QString groupName = shown->groupName().value_or(QString()).trimmed();
        // groupName is for display and wallName keeps the bare name. A stored name of blanks is
        // trimmed to "", which gives "Group" in English for the first and "" for the second.
        header_ = {{u"name"_s, name},
                   {u"avatarUrl"_s, avatar},
                   {u"verified"_s, author.isVerified()},
                   {u"groupId"_s, groupId},
                   {u"groupName"_s, groupName.isEmpty() ? label("groupFallback") : groupName},
                   {u"wallName"_s, groupName},
                   {u"groupIsPage"_s, !groupId.isEmpty() && core::MatrixSocialService::isSocialPageRoomId(groupId)},
                   {u"tagged"_s, tagged},
                   {u"timeText"_s,
                    platform::RelativeTime::format(shown->createdAt().dateTime(), u"vi"_s)},
                   {u"visibilityIcon"_s, visibilityIconName(shown->visibility())},
                   {u"location"_s, shown->location().value_or(QString()).trimmed()}};
    }
    // Emitted without a post too, so that bindings drop the values of the previous one.
    Q_EMIT changed();
}

QString PostCardController::authorId() const
{
    return post() ? post()->author().id() : QString();
}

QString PostCardController::content() const
{
    return post() ? post()->content() : QString();
}

bool PostCardController::hasMedia() const
{
    return post() && !post()->mediaUrls().isEmpty();
}

bool PostCardController::hasFiles() const
{
    return post() && !post()->fileAttachments().isEmpty();
}

QVariantMap PostCardController::poll() const
{
    if (!post() || !post()->pollData())
        return {};
    return pollBlock(*post()->pollData(), feed().me(),
                     {label("pollTotalPrefix"), label("pollTotalSuffix"), label("pollMultiple"), label("pollHint")});
}

QVariantMap PostCardController::event() const
{
    if (!post() || !post()->eventData())
        return {};
    return eventBlock(*post()->eventData(), feed().me(), {label("eventGoingSuffix"), label("eventInterestedSuffix")});
}

QVariantMap PostCardController::counts() const
{
    if (!post())
        return {{u"visible"_s, false}};
    return countsLine(*post(), commentCount(), label("commentsSuffix"), label("sharesSuffix"));
}

QVariantMap PostCardController::reaction() const
{
    return reactAction(post() ? ownReaction(*post()) : std::nullopt);
}

QVariantList PostCardController::reactionEntries()
{
    return reactionBarEntries();
}

QPointF PostCardController::reactionBarPosition(qreal x, qreal y, qreal windowWidth, qreal windowHeight)
{
    // The qualifier is needed: inside the class, the member of the same name hides the free
    // function.
    return social::reactionBarPosition({x, y}, {windowWidth, windowHeight});
}

void PostCardController::react()
{
    if (!post())
        return;
    // The present reaction is sent again, so a press on a post the reader loves sends love, not
    // like.
    feed().reactPost(postId_, ownReaction(*post()).value_or(core::ReactionType::like));
}

void PostCardController::reactWith(int index)
{
    // The index counts along kReactionTypes, the array reactionBarEntries() walks, so the two
    // orders agree. Values such as -1 or the array's size are dropped here, before at() could
    // throw.
    if (index < 0 || index >= static_cast<int>(core::kReactionTypes.size()))
        return;
    feed().reactPost(postId_, core::kReactionTypes.at(static_cast<std::size_t>(index)));
}

void PostCardController::votePoll(int option)
{
    // The prefix is fixed in the language of the moment of the vote; the error text after it uses
    // the language at the time of failure.
    core::FeedNotifier::launch(report(unconfirmed(feed().votePoll(postId_, option)), label("errorPrefix")));
}

void PostCardController::rsvp(const QString& answer)
{
    core::FeedNotifier::launch(report(unconfirmed(feed().rsvpEvent(postId_, answer)), label("errorPrefix")));
}

QString PostCardController::likesLocation() const
{
    // Encoding keeps the id a single path segment: "$a/b" gives "/post/%24a%2Fb/likes".
    return u"/post/"_s + QString::fromUtf8(QUrl::toPercentEncoding(postId_)) + u"/likes"_s;
}

QVariant PostCardController::postExtra() const
{
    return post() ? QVariant::fromValue(*post()) : QVariant();
}

QVariantList PostCardController::menuEntries()
{
    if (!post())
        return {};
    const QString me = feed().me();
    const core::PostAuthorDto& author = post()->author();
    // Read, not awaited: while the role is still being asked for, the entry stays away.
    const auto& role = providers().read(core::systemAdminRoleProvider).value();
    // An empty reader id must not match an author whose id is empty too, hence the first test
    // under own.
    PostMenuFacts facts{
        .own = !me.isEmpty() && (author.id() == me || author.matrixId() == me),
        .saved = feed().isPostSaved(postId_),
        .administrator = role.hasData() && role.value->isSystemAdmin,
        .groupId = post()->groupId().value_or(QString()),
        .groupName = post()->groupName().value_or(QString()).trimmed(),
    };
    return postMenuEntries(facts, languageCode_);
}

void PostCardController::runMenuEntry(const QString& key)
{
    if (!post())
        return;
    // A key without a branch does nothing here, such as "edit" or "report", which the menu offers
    // as well.
    if (key == u"copy"_s) {
        QGuiApplication::clipboard()->setText(post()->content());
        showSnackBar(label("copied"));
    } else if (key == u"save"_s) {
        core::FeedNotifier::launch(report(
            savedOrUnsaved(feed().toggleSavePost(postId_), label("saved"), label("unsaved")), label("errorPrefix")));
    } else if (key == u"delete"_s) {
        core::FeedNotifier::launch(report(deleted(feed().deletePost(postId_), label("deleted")), label("deleteFailed")));
    } else if (key == u"hide"_s) {
        feed().hidePost(postId_);
        showSnackBar(label("hidden"));
    } else if (key == u"takedown"_s) {
        core::FeedNotifier::launch(
            report(takenDown(feed(), post()->groupId(), postId_, label("takedownDone")), label("takedownFailed")));
    }
}

QCoro::Task<void> PostCardController::report(QCoro::Task<QString> action, QString failurePrefix)
{
    // Taken before the first suspension, since the card may be destroyed while the action runs.
    // After the await, members are reached through self, not this.
    QPointer<PostCardController> self(this);
    try {
        const QString done = co_await std::move(action);
        if (self && !done.isEmpty())
            self->showSnackBar(done);
    } catch (...) {
        // The exception ends here whether or not the card still exists, so the launched task
        // doesn't fail with it.
        if (self)
            self->showSnackBar(failurePrefix + widgets::shownError(std::current_exception(), self->languageCode_),
                               Tone::error);
    }
}

} // namespace tessaly::features::social
