#pragma once

#include "features/social/models/feed_post_list_model.h"
#include "shared/widgets/feedback/page_controller.h"
#include "platform/state/provider_container.h"

#include <QCoroTask>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tessaly::core {
class FeedNotifier;
struct MatrixProfile;
}

namespace tessaly::features::social {

// The feed screen over the feed's state holder: what each part of the page
// shows, rebuilt on every new state, and the actions of its controls.
class FeedScreenController : public widgets::PageController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString languageCode READ languageCode WRITE setLanguageCode NOTIFY labelsChanged)
    Q_PROPERTY(QString title READ title NOTIFY labelsChanged)
    // Key and label of each filter chip, left to right.
    Q_PROPERTY(QVariantList filters READ filters CONSTANT)
    Q_PROPERTY(QString currentUserId READ currentUserId NOTIFY changed)
    Q_PROPERTY(QString currentFilter READ currentFilter NOTIFY changed)
    Q_PROPERTY(QString sortMode READ sortMode NOTIFY changed)
    // "" without unread notifications, "1" to "9", then "9+".
    Q_PROPERTY(QString bellBadge READ bellBadge NOTIFY changed)
    Q_PROPERTY(bool isPublicFeedJoined READ isPublicFeedJoined NOTIFY changed)
    Q_PROPERTY(bool showsOptInBanner READ showsOptInBanner NOTIFY changed)
    Q_PROPERTY(int bodyMode READ bodyMode NOTIFY changed)
    // The filtered posts, in their order.
    Q_PROPERTY(tessaly::features::social::FeedPostListModel* posts READ posts CONSTANT)
    // key, first (a story row), count, allViewed and ids of each author group.
    Q_PROPERTY(QVariantList storyGroups READ storyGroups NOTIFY changed)
    Q_PROPERTY(bool showsPagesStrip READ showsPagesStrip NOTIFY changed)
    Q_PROPERTY(bool showsGroupsStrip READ showsGroupsStrip NOTIFY changed)
    Q_PROPERTY(QVariantList pages READ pages NOTIFY changed)
    Q_PROPERTY(QVariantList groups READ groups NOTIFY changed)
    Q_PROPERTY(QString composerName READ composerName NOTIFY composerChanged)
    Q_PROPERTY(QString composerAvatarUrl READ composerAvatarUrl NOTIFY composerChanged)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged)

public:
    enum BodyMode { Placeholders, Posts, Empty };
    Q_ENUM(BodyMode)

    explicit FeedScreenController(QObject* parent = nullptr);
    FeedScreenController(platform::ProviderContainer& providers, QObject* parent = nullptr);

    QString languageCode() const { return languageCode_; }
    void setLanguageCode(const QString& code);
    QString title() const { return title_; }
    static QVariantList filters();
    QString currentUserId() const;
    QString currentFilter() const;
    QString sortMode() const;
    QString bellBadge() const;
    bool isPublicFeedJoined() const;
    bool showsOptInBanner() const;
    int bodyMode() const;
    FeedPostListModel* posts() { return &posts_; }
    QVariantList storyGroups() const { return storyGroups_; }
    bool showsPagesStrip() const;
    bool showsGroupsStrip() const;
    QVariantList pages() const { return pages_; }
    QVariantList groups() const { return groups_; }
    QString composerName() const;
    QString composerAvatarUrl() const;
    bool refreshing() const { return refreshing_; }

    // The badge text of an unread count.
    static QString badgeFor(int unread);

    Q_INVOKABLE void setFilter(const QString& key);
    Q_INVOKABLE void toggleSortMode();
    Q_INVOKABLE void dismissOptInBanner();
    // From the banner the welcome is said; from the menu, that it was joined.
    Q_INVOKABLE void joinCompanyFeed(bool fromBanner);
    Q_INVOKABLE void leaveCompanyFeed();
    // The first frame was drawn: the feed was seen, and it is synced.
    Q_INVOKABLE void appeared();
    Q_INVOKABLE void pullToRefresh();
    // Marks the group's stories viewed; their ids, for the viewer.
    Q_INVOKABLE QStringList openStoryGroup(int index);
    Q_INVOKABLE void reloadStrips();

Q_SIGNALS:
    void changed();
    void labelsChanged();
    void composerChanged();
    void refreshingChanged();

private:
    core::FeedNotifier& feed() const;
    void follow();
    void readStrips();
    void loadComposerProfile();
    QCoro::Task<void> runJoin(bool fromBanner);
    QCoro::Task<void> runLeave();
    QCoro::Task<void> runRefresh();
    QCoro::Task<void> runLoadProfile();

    QString languageCode_;
    QString title_;
    FeedPostListModel posts_{this};
    QVariantList storyGroups_;
    QList<QStringList> storyGroupIds_;
    QVariantList pages_;
    QVariantList groups_;
    std::optional<QString> profileName_;
    std::optional<QString> profileAvatar_;
    bool refreshing_ = false;
    platform::Subscription feed_;
};

} // namespace tessaly::features::social
