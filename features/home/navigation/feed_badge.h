#pragma once

#include "platform/state/provider_container.h"

#include <QObject>
#include <optional>

namespace tessaly::features::home {

// The feed's badge on the navigation surfaces: its unread notification
// count and whether anything in it is unseen.
class FeedBadge : public QObject {
    Q_OBJECT
public:
    explicit FeedBadge(QObject* parent = nullptr);

    int count() const { return count_; }
    bool hasUnread() const { return hasUnread_; }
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
