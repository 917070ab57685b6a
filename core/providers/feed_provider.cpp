#include "core/providers/feed_provider.h"

#include "core/providers/session_providers.h"
#include "platform/storage/preferences_store.h"

#include <QDateTime>

namespace tessaly::core {

void FeedNotifier::build(platform::Ref& ref)
{
    userKey_ = ref.watch(currentUserIdProvider).value().value_or(QString());
    FeedState fresh;
    if (!userKey_.isEmpty())
        fresh.lastSeenFeedAtMs = platform::PreferencesStore::instance().getInt(lastSeenKey(userKey_));
    setState(fresh);
}

QString FeedNotifier::lastSeenKey(const QString& userKey)
{
    return QStringLiteral("orvex_social_last_seen_feed_v1_") + userKey;
}

void FeedNotifier::setState(FeedState state)
{
    if (state == state_)
        return;
    state_ = std::move(state);
    Q_EMIT changed();
}

void FeedNotifier::markFeedAsSeen()
{
    FeedState next = state_;
    next.lastSeenFeedAtMs = QDateTime::currentMSecsSinceEpoch();
    setState(next);
    if (!userKey_.isEmpty())
        platform::PreferencesStore::instance().setInt(lastSeenKey(userKey_), *next.lastSeenFeedAtMs);
}

const platform::Provider<FeedNotifier> feedProvider{
    QStringLiteral("feedProvider"), [](platform::ProviderContainer&) { return std::make_unique<FeedNotifier>(); }};

} // namespace tessaly::core
