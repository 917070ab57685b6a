#pragma once

#include "platform/state/provider_container.h"

#include <QObject>
#include <optional>

namespace tessaly::features::home {

// The feed's badge on the navigation surfaces: its unread notification
// count and whether anything in it is unseen. It reads the feed, and so
// starts the feed's first load, only once followed: the home screen follows
// it after its room list has shown, so that load does not delay the list.
class FeedBadge : public QObject {
    Q_OBJECT
public:
    explicit FeedBadge(QObject* parent = nullptr);

    int count() const { return count_; }
    bool hasUnread() const { return hasUnread_; }
    bool following() const { return feed_.has_value(); }
    void follow();
    void markFeedAsSeen();

Q_SIGNALS:
    void changed();

private:
    void read();

    int count_ = 0;
    bool hasUnread_ = false;
    std::optional<platform::Subscription> feed_;
};

} // namespace tessaly::features::home
