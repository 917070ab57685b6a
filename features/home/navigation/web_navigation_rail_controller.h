#pragma once

#include "features/home/navigation/feed_badge.h"
#include "features/home/navigation/language_labels.h"
#include "features/home/navigation/navigation_badge_counts.h"
#include "platform/state/provider_container.h"

#include "core/matrix/matrix_service.h"

#include <QCoroTask>
#include <QQuickItem>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace tessaly::features::home {

// What the navigation rail draws: the own name and avatar, the section
// badges, the spaces with theirs and the feed badge; and the creation of a
// space. Recomputed whenever the room list, the session or the feed change.
class WebNavigationRailController : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tessaly::features::home::LanguageLabels* texts READ texts CONSTANT)
    Q_PROPERTY(QString displayName READ displayName NOTIFY profileChanged)
    Q_PROPERTY(QString avatarUrl READ avatarUrl NOTIFY profileChanged)
    Q_PROPERTY(int allCount READ allCount NOTIFY countsChanged)
    Q_PROPERTY(int directCount READ directCount NOTIFY countsChanged)
    Q_PROPERTY(int groupsCount READ groupsCount NOTIFY countsChanged)
    Q_PROPERTY(int invitesCount READ invitesCount NOTIFY countsChanged)
    // Each space as a map of roomId, name, initial and badge.
    Q_PROPERTY(QVariantList spaces READ spaces NOTIFY countsChanged)
    Q_PROPERTY(int feedCount READ feedCount NOTIFY feedChanged)
    Q_PROPERTY(bool feedHasUnread READ feedHasUnread NOTIFY feedChanged)
    // Once true, the badge reads the feed (see FeedBadge).
    Q_PROPERTY(bool followsFeed READ followsFeed WRITE setFollowsFeed NOTIFY feedChanged)
    Q_PROPERTY(bool creating READ creating NOTIFY creatingChanged)

public:
    explicit WebNavigationRailController(QQuickItem* parent = nullptr);
    ~WebNavigationRailController() override;

    LanguageLabels* texts() { return &texts_; }
    QString displayName() const;
    QString avatarUrl() const;
    int allCount() const { return counts_.all; }
    int directCount() const { return counts_.direct; }
    int groupsCount() const { return counts_.groups; }
    int invitesCount() const { return counts_.invites; }
    QVariantList spaces() const { return spaces_; }
    int feedCount() const { return feed_.count(); }
    bool feedHasUnread() const { return feed_.hasUnread(); }
    bool followsFeed() const { return feed_.following(); }
    void setFollowsFeed(bool follows)
    {
        if (follows)
            feed_.follow();
    }
    bool creating() const { return creating_; }

    Q_INVOKABLE QString badgeText(int count) const { return countBadgeText(count); }
    // The label, and the count with the badge suffix in brackets when above 0.
    Q_INVOKABLE QString tooltip(const QString& label, int count) const;
    Q_INVOKABLE void markFeedAsSeen();
    // A blank name does nothing; otherwise the creation runs with the form busy.
    Q_INVOKABLE void createSpace(bool isPublic, const QString& name, const QString& topic);

    // The space tile's letter: the name's first character in upper case, "S" for none.
    static QString spaceInitial(const QString& name);
    // The profile's name, else the user id's localpart, else "".
    static QString fallbackDisplayName(const std::optional<core::MatrixProfile>& profile,
                                       const std::optional<QString>& userId);

Q_SIGNALS:
    void profileChanged();
    void countsChanged();
    void feedChanged();
    void creatingChanged();
    // The form is to close: the creation ended with a room id.
    void spaceCreated(const QString& roomId);

private:
    platform::ProviderContainer* providers() const;
    void follow();
    void followRoomList();
    void recount();
    void loadProfile();
    QCoro::Task<void> runProfileLoad();
    QCoro::Task<void> runCreation(bool isPublic, QString name, QString topic);
    void showError(const QString& text);

    LanguageLabels texts_;
    std::optional<core::MatrixProfile> profile_;
    NavigationBadgeCounts counts_;
    QVariantList spaces_;
    FeedBadge feed_;
    bool creating_ = false;
    std::vector<platform::Subscription> subscriptions_;
    std::optional<platform::Subscription> roomList_;
};

} // namespace tessaly::features::home
