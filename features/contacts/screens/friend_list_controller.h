#pragma once

#include "core/veska/friend_models.h"
#include "shared/widgets/feedback/page_controller.h"
#include "platform/state/provider_container.h"

#include <QCoroTask>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <map>
#include <vector>

namespace tessaly::features::contacts {

// The friend list page: the friends that match the search, each with his
// presence, the chat with him and the end of the friendship.
class FriendListController : public widgets::PageController {
    Q_OBJECT
    QML_ELEMENT
    // 0 loading (only before the first answer), 1 error, 2 the list.
    Q_PROPERTY(int status READ status NOTIFY listChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY listChanged)
    // The search field's text; matching uses it trimmed and lower-cased.
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY listChanged)
    Q_PROPERTY(int totalCount READ totalCount NOTIFY listChanged)
    // Maps with matrixId, displayName and avatarUrl, in the list's order.
    Q_PROPERTY(QVariantList matches READ matches NOTIFY listChanged)
    // Bumped whenever a listed friend's presence changes.
    Q_PROPERTY(int presenceRevision READ presenceRevision NOTIFY presenceChanged)

public:
    enum Status { Loading, Error, Data };
    Q_ENUM(Status)

    explicit FriendListController(QObject* parent = nullptr);
    FriendListController(platform::ProviderContainer& providers, QObject* parent = nullptr);

    int status() const { return status_; }
    QString errorText() const { return errorText_; }
    QString query() const { return query_; }
    void setQuery(const QString& query);
    int totalCount() const { return int(friends_.size()); }
    QVariantList matches() const;
    int presenceRevision() const { return presenceRevision_; }

    // kind (a Presence.Kind; unknown while loading) and lastActive.
    Q_INVOKABLE QVariantMap presenceOf(const QString& userId) const;
    Q_INVOKABLE void retry();
    Q_INVOKABLE void startChat(const QString& userId);
    Q_INVOKABLE void unfriend(const QString& userId);

Q_SIGNALS:
    void listChanged();
    void presenceChanged();
    void chatOpened(const QString& location);

private:
    void follow();
    void followPresence();
    QCoro::Task<void> runStartChat(QString userId);
    QCoro::Task<void> runUnfriend(QString userId);

    int status_ = Loading;
    QString errorText_;
    QString query_;
    std::vector<core::FriendDto> friends_;
    int presenceRevision_ = 0;
    platform::Subscription list_;
    std::map<QString, platform::Subscription> presence_;
};

} // namespace tessaly::features::contacts
