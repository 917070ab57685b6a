/*
 * Ties the feed state to the signed-in account and decides when it is synced. A session change
 * either activates another account, which raises the generation, resets the state and loads the
 * feed anew, or syncs the current one again. Social updates from the client's sync stream go
 * through a debounce timer before they start a feed sync. Steps carry the user id and generation
 * they began with, which _isCurrentAccount compares with the active ones. The providers at the end
 * create and start the holder and look up single posts in its state.
 */
#include "core/social/feed/feed_notifier.h"

#include "core/services/guarded_zone.h"
#include "core/utils/debug_console.h"
#include "platform/matrix/sync_changes.h"

namespace tessaly::core {
namespace {

constexpr int kSocialUpdateDebounceMs = 500;

} // namespace

FeedNotifier::FeedNotifier(std::shared_ptr<FeedBackend> backend)
    : backend_(backend ? std::move(backend) : FeedBackend::matrix())
{
    debounce_.setSingleShot(true);
    debounce_.setInterval(kSocialUpdateDebounceMs);
    // Each social update restarts the timer, so the sync starts 500 ms after the last of a burst:
    // updates at 0, 300 and 600 ms give one sync at 1100 ms.
    connect(&debounce_, &QTimer::timeout, this, [this] {
        launch(_syncFromMatrix({.userId = debounceUserId_, .generation = debounceGeneration_}));
    });
    connect(&writer_, &FeedCacheWriter::failed, this,
            [](const QString& reason) { debugConsole(QStringLiteral("⚠️ Feed cache not written: ") + reason); });
}

// Disconnects before the members are destroyed, since the listeners use the timer and the account
// fields.
FeedNotifier::~FeedNotifier()
{
    dispose();
}

// Activation comes first because it drops the sync subscription, which listening then sets up.
// Without a user the active id stays empty and no feed is loaded until a session change brings
// one.
void FeedNotifier::start()
{
    const QString userId = backend_->currentUserId();
    _activateAccount(userId.isEmpty() ? std::nullopt : std::optional<QString>(userId));
    _listenToMatrixEvents();
}

void FeedNotifier::setState(FeedState state)
{
    if (state == state_)
        return;
    state_ = std::move(state);
    Q_EMIT changed();
}

QString FeedNotifier::me() const
{
    return backend_->currentUserId();
}

void FeedNotifier::launch(QCoro::Task<void> task)
{
    spawn(std::move(task));
}

void FeedNotifier::_activateAccount(const std::optional<QString>& userId)
{
    const std::optional<QString> id = userId ? std::optional<QString>(userId->trimmed()) : std::nullopt;
    if (id == activeUserId_)
        return;
    activeUserId_ = id;
    // Raised before anything else is reset, so steps still running are stale from here on. For
    // accounts A, B and A again the generations are 1, 2 and 3: a late result of the first A has
    // the right user id but is still told apart.
    ++generation_;
    writer_.setGeneration(generation_);
    // The data key is asked again for each account generation, and once.
    cache_.forgetKeys();
    QObject::disconnect(syncSubscription_);
    debounce_.stop();
    setState(FeedState{.isLoading = id && !id->isEmpty()});
    launch(_initFeed(generation_, id.value_or(QString())));
}

bool FeedNotifier::_isCurrentAccount(const QString& userId, int generation) const
{
    return generation == generation_ && activeUserId_ && userId == *activeUserId_;
}

std::optional<QString> FeedNotifier::_userPrefixFor(const std::optional<QString>& userId) const
{
    QString id = (userId ? *userId : activeUserId_.value_or(QString())).trimmed();
    if (id.isEmpty())
        return std::nullopt;
    // Works on single UTF-16 units, so "@u1:host" becomes "_u1_host", and a character outside the
    // basic plane becomes two underscores.
    for (QChar& c : id) {
        const char16_t u = c.unicode();
        const bool kept = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_';
        if (!kept)
            c = u'_';
    }
    return id;
}

std::optional<QString> FeedNotifier::_keyForCurrentUser(const QString& baseKey,
                                                        const std::optional<QString>& userId) const
{
    const std::optional<QString> prefix = _userPrefixFor(userId);
    if (!prefix)
        return std::nullopt;
    // Base "posts" and user "@u1:host" give "posts__u1_host": one underscore is the separator, the
    // other stands for the "@".
    return baseKey + u'_' + *prefix;
}

void FeedNotifier::_listenToMatrixEvents()
{
    // Dropping the earlier subscription first keeps a repeated call from delivering each state
    // twice.
    QObject::disconnect(stateSubscription_);
    stateSubscription_ =
        backend_->subscribeSessionState(this, [this](MatrixServiceState state) { onSessionState(state); });
    if (backend_->isLoggedIn())
        _listenToSyncStream();
}

void FeedNotifier::onSessionState(MatrixServiceState state)
{
    if (state != MatrixServiceState::loggedIn && state != MatrixServiceState::syncing)
        return;
    const QString userId = backend_->currentUserId().trimmed();
    // The same account reporting in again keeps its state and generation and is only synced and
    // subscribed anew.
    if (activeUserId_ && userId == *activeUserId_) {
        launch(_syncFromMatrix({.userId = userId, .generation = generation_}));
        _listenToSyncStream();
        return;
    }
    _activateAccount(userId);
}

void FeedNotifier::_listenToSyncStream()
{
    // Returns before the disconnect, so without a client the present subscription is left alone.
    if (!backend_->hasClient())
        return;
    QObject::disconnect(syncSubscription_);
    const QString userId = backend_->currentUserId().trimmed();
    const int generation = generation_;
    try {
        const auto connection = backend_->subscribeSyncUpdates(
            this, [this, userId, generation](const platform::matrix::SyncChanges& update) {
                if (!_hasSocialUpdateInSync(update))
                    return;
                // The account captured when listening began is stored, not the one active now, so
                // a sync started by a late update can be recognized as stale.
                debounceUserId_ = userId;
                debounceGeneration_ = generation;
                debounce_.start();
            });
        if (connection)
            syncSubscription_ = *connection;
    } catch (const std::exception& error) {
        // The feed then syncs on session changes and user actions only.
        debugConsole(QStringLiteral("⚠️ Feed sync listener not started: ") + QString::fromUtf8(error.what()));
    }
}

void FeedNotifier::dispose()
{
    debounce_.stop();
    QObject::disconnect(stateSubscription_);
    QObject::disconnect(syncSubscription_);
}

const platform::Provider<FeedNotifier> feedProvider{QStringLiteral("feedProvider"), [](platform::ProviderContainer&) {
                                                         auto holder = std::make_unique<FeedNotifier>();
                                                         holder->start();
                                                         return holder;
                                                     }};

const platform::Family<platform::Computed<std::optional<PostDto>>> postDetailProvider =
    platform::computedFamily<std::optional<PostDto>>(
        QStringLiteral("postDetailProvider"), [](platform::Ref& ref, const QString& postId) -> std::optional<PostDto> {
            const FeedState& state = ref.watch(feedProvider).state();
            // The feed's posts are searched before the wall posts, so a post present in both is
            // returned as the feed has it.
            for (const QList<PostDto>* posts : {&state.posts, &state.readWallPosts}) {
                for (const PostDto& post : *posts) {
                    if (post.id() == postId)
                        return post;
                }
            }
            return std::nullopt;
        });

} // namespace tessaly::core
