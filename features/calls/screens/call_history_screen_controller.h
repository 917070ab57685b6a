#pragma once

#include "platform/state/provider_container.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::calls {

// The call history page: the direct chats of the room list, the one picked,
// and the checks before calling a room's peer again.
class CallHistoryScreenController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Each direct chat in list order: roomId, name.
    Q_PROPERTY(QVariantList directRooms READ directRooms NOTIFY roomsChanged)
    Q_PROPERTY(QString selectedRoomId READ selectedRoomId WRITE setSelectedRoomId NOTIFY selectionChanged)
    // The picked room while it is a listed direct chat, else empty.
    Q_PROPERTY(QString shownRoomId READ shownRoomId NOTIFY selectionChanged)
    Q_PROPERTY(QString shownRoomName READ shownRoomName NOTIFY selectionChanged)

public:
    explicit CallHistoryScreenController(QObject* parent = nullptr);
    CallHistoryScreenController(platform::ProviderContainer& providers, QObject* parent = nullptr);
    ~CallHistoryScreenController() override;

    QVariantList directRooms() const;
    QString selectedRoomId() const { return selected_; }
    void setSelectedRoomId(const QString& roomId);
    QString shownRoomId() const;
    QString shownRoomName() const;

    // Whom calling the room again would reach: roomId, calleeUserId,
    // calleeName, calleeAvatarUrl; empty unless the room is a listed direct
    // chat with a peer.
    Q_INVOKABLE QVariantMap callAgainTarget(const QString& roomId) const;
    // The target again after the user confirmed: empty unless the room is
    // still a listed direct chat with the same peer, and that peer is active.
    Q_INVOKABLE QVariantMap confirmedTarget(const QVariantMap& asked) const;

Q_SIGNALS:
    void roomsChanged();
    void selectionChanged();

private:
    platform::ProviderContainer& providers_;
    platform::Subscription rooms_;
    QString selected_;
};

} // namespace tessaly::features::calls
