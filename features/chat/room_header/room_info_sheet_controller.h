#pragma once

#include "platform/state/provider_container.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::chat {

// The room information sheet: what it captured when it opened (kind,
// subtitle, unread threads) and the room's actions. Muting goes through the
// room service's notification levels, so the room list shows the level at
// once and gets the old one back when the server refuses.
class RoomInfoSheetController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString roomId READ roomId WRITE setRoomId NOTIFY roomIdChanged)
    Q_PROPERTY(QString chatName READ chatName WRITE setChatName NOTIFY chatNameChanged)
    Q_PROPERTY(bool isSelfChat READ isSelfChat NOTIFY captured)
    Q_PROPERTY(bool isGroup READ isGroup NOTIFY captured)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY captured)
    Q_PROPERTY(QString memberLabel READ memberLabel NOTIFY captured)
    Q_PROPERTY(int unreadThreadCount READ unreadThreadCount NOTIFY captured)
    Q_PROPERTY(bool notificationsOn READ notificationsOn NOTIFY notificationsChanged)
    Q_PROPERTY(bool roomKnown READ roomKnown NOTIFY captured)

public:
    explicit RoomInfoSheetController(QObject* parent = nullptr);
    RoomInfoSheetController(platform::ProviderContainer& providers, QObject* parent = nullptr);

    QString roomId() const { return roomId_; }
    void setRoomId(const QString& roomId);
    QString chatName() const { return chatName_; }
    void setChatName(const QString& name);
    bool isSelfChat() const { return selfChat_; }
    bool isGroup() const { return group_; }
    QString subtitle() const { return subtitle_; }
    QString memberLabel() const { return memberLabel_; }
    int unreadThreadCount() const { return unreadThreads_; }
    bool notificationsOn() const;
    bool roomKnown() const { return roomKnown_; }

    // Takes the values the sheet shows while it stays open.
    Q_INVOKABLE void capture(bool isSelfChat, bool isGroup, const QString& presenceLabel);
    // Between notify and don't notify; mentions only becomes notify.
    Q_INVOKABLE void toggleNotifications();
    Q_INVOKABLE void markRead();
    // Call when the confirmation opens; leave compares the session.
    Q_INVOKABLE int sessionGeneration() const;
    Q_INVOKABLE void leave(bool isGroup, int sessionGenerationAtConfirm);
    // Whether the room settings can open: the room and its list record are known.
    Q_INVOKABLE bool settingsAvailable() const;

Q_SIGNALS:
    void roomIdChanged();
    void chatNameChanged();
    void captured();
    void notificationsChanged();
    void feedback(const QString& text, int durationMs);
    // After the room was left: the frame closes it, or the room list shows.
    void roomLeft();

private:
    platform::ProviderContainer& providers_;
    QString roomId_;
    QString chatName_;
    bool selfChat_ = false;
    bool group_ = false;
    bool roomKnown_ = false;
    QString subtitle_;
    QString memberLabel_;
    int unreadThreads_ = 0;
};

} // namespace tessaly::features::chat
