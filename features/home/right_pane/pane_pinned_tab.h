#pragma once

#include "features/chat/room_header/timeline_follower.h"
#include "platform/state/provider_container.h"

#include <QDateTime>
#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <vector>

namespace tessaly::features::chat {

// The pinned tab of the desktop pane: the room's pinned messages that can be
// shown, in the pinned order, counted by their ids; a tap asks the chat to
// show one, and an unpin that fails says so.
class PanePinnedTab : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString roomId READ roomId WRITE setRoomId NOTIFY changed)
    Q_PROPERTY(bool roomKnown READ roomKnown NOTIFY changed)
    Q_PROPERTY(int pinnedCount READ pinnedCount NOTIFY changed)
    // eventId, senderId, senderName, senderAvatar, ageText, text.
    Q_PROPERTY(QVariantList cards READ cards NOTIFY changed)
    // "" when every pinned id has its card.
    Q_PROPERTY(QString olderText READ olderText NOTIFY changed)

public:
    explicit PanePinnedTab(QObject* parent = nullptr);
    PanePinnedTab(platform::ProviderContainer& providers, QObject* parent = nullptr);

    QString roomId() const { return roomId_; }
    void setRoomId(const QString& roomId);
    bool roomKnown() const;
    int pinnedCount() const { return int(ids().size()); }
    QVariantList cards() const;
    QString olderText() const;
    void setClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }

    void classBegin() override {}
    void componentComplete() override;

    Q_INVOKABLE void jumpTo(const QString& eventId);
    Q_INVOKABLE void unpin(const QString& eventId);

Q_SIGNALS:
    void changed();
    void toast(const QString& text);

private:
    QStringList ids() const;
    void subscribe();

    platform::ProviderContainer& providers_;
    std::vector<platform::Subscription> subscriptions_;
    TimelineFollower timeline_;
    std::function<QDateTime()> clock_ = [] { return QDateTime::currentDateTime(); };
    QString roomId_;
    bool completed_ = false;
};

} // namespace tessaly::features::chat
