#pragma once

#include "features/home/navigation/feed_badge.h"
#include "features/home/navigation/language_labels.h"
#include "features/home/navigation/navigation_badge_counts.h"
#include "platform/state/provider_container.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace tessaly::features::home {

// The badges and labels of the bottom navigation of the narrow layout.
class VeskaBottomNavController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tessaly::features::home::LanguageLabels* texts READ texts CONSTANT)
    // Invitations and unread messages.
    Q_PROPERTY(int messagesCount READ messagesCount NOTIFY countsChanged)
    Q_PROPERTY(int contactsCount READ contactsCount NOTIFY countsChanged)
    Q_PROPERTY(int feedCount READ feedCount NOTIFY countsChanged)
    Q_PROPERTY(bool feedHasUnread READ feedHasUnread NOTIFY countsChanged)
    // Once true, the badge reads the feed (see FeedBadge).
    Q_PROPERTY(bool followsFeed READ followsFeed WRITE setFollowsFeed NOTIFY countsChanged)

public:
    explicit VeskaBottomNavController(QObject* parent = nullptr);

    LanguageLabels* texts() { return &texts_; }
    int messagesCount() const { return counts_.all; }
    int contactsCount() const { return counts_.invites; }
    int feedCount() const { return feed_.count(); }
    bool feedHasUnread() const { return feed_.hasUnread(); }
    bool followsFeed() const { return feed_.following(); }
    void setFollowsFeed(bool follows)
    {
        if (follows)
            feed_.follow();
    }

    Q_INVOKABLE bool usesDesktopLayout(double width, double height) const;
    Q_INVOKABLE QString badgeText(int count) const { return countBadgeText(count); }
    Q_INVOKABLE void markFeedAsSeen() { feed_.markFeedAsSeen(); }

Q_SIGNALS:
    void countsChanged();

private:
    void recount();

    LanguageLabels texts_;
    NavigationBadgeCounts counts_;
    FeedBadge feed_;
    std::optional<platform::Subscription> rooms_;
};

} // namespace tessaly::features::home
