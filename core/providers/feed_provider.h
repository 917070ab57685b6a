#pragma once

#include "platform/state/observable.h"
#include "platform/state/provider_container.h"

#include <QString>
#include <optional>

namespace tessaly::core {

// What the navigation surfaces show of the social feed.
struct FeedState {
    int unreadNotificationsCount = 0;
    bool hasUnreadFeedContent = false;
    std::optional<qint64> lastSeenFeedAtMs;
    bool operator==(const FeedState&) const = default;
};

// The social feed state of the signed-in user; built again, in place, for
// each user that signs in.
class FeedNotifier : public platform::Observable, public platform::Buildable {
    Q_OBJECT
public:
    void build(platform::Ref& ref) override;

    const FeedState& state() const { return state_; }
    void setState(FeedState state);
    // Remembers now as the time the feed was last seen.
    void markFeedAsSeen();

    static QString lastSeenKey(const QString& userKey);

private:
    // Empty without a user: nothing is stored.
    QString userKey_;
    FeedState state_;
};

extern const platform::Provider<FeedNotifier> feedProvider;

} // namespace tessaly::core
