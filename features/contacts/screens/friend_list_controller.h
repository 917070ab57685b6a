#pragma once

#include "core/veska/friend_models.h"
#include "shared/widgets/feedback/page_controller.h"
#include "platform/state/provider_container.h"

#include <QCoroTask>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace tessaly::features::contacts {

// The friend list page: the friends that match the search, the chat with
// each and the end of the friendship; rows follow presence themselves.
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

    Q_INVOKABLE void retry();
    Q_INVOKABLE void startChat(const QString& userId);
    Q_INVOKABLE void unfriend(const QString& userId);

Q_SIGNALS:
    void listChanged();
    void chatOpened(const QString& location);

private:
    void follow();
    QCoro::Task<void> runStartChat(QString userId);
    QCoro::Task<void> runUnfriend(QString userId);

    int status_ = Loading;
    QString errorText_;
    QString query_;
    std::vector<core::FriendDto> friends_;
    platform::Subscription list_;
};

} // namespace tessaly::features::contacts
