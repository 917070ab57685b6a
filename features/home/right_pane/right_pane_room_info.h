#pragma once

#include "features/home/room_tools/room_options_operations.h"
#include "platform/state/provider_container.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace tessaly::features::home {

class PaneRoom;

// What the room info tab shows of the room: who it is, what the user is in
// it and what the room's m.room.power_levels let the user change. Read
// afresh whenever the room's record, presentation or state changes.
class RightPaneRoomInfo : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of the right pane's controller")
    Q_PROPERTY(bool known READ known NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString topic READ topic NOTIFY changed)
    Q_PROPERTY(QString avatarUrl READ avatarUrl NOTIFY changed)
    Q_PROPERTY(bool isDirect READ isDirect NOTIFY changed)
    Q_PROPERTY(QString peerUserId READ peerUserId NOTIFY changed)
    Q_PROPERTY(int ownPowerLevel READ ownPowerLevel NOTIFY changed)
    Q_PROPERTY(bool isAdmin READ isAdmin NOTIFY changed)
    Q_PROPERTY(bool isModerator READ isModerator NOTIFY changed)
    Q_PROPERTY(QString roleLabel READ roleLabel NOTIFY changed)
    // "green", "amber", "blue" or "grey".
    Q_PROPERTY(QString roleTone READ roleTone NOTIFY changed)
    Q_PROPERTY(bool canEditName READ canEditName NOTIFY changed)
    Q_PROPERTY(bool canEditTopic READ canEditTopic NOTIFY changed)
    Q_PROPERTY(bool canEditAvatar READ canEditAvatar NOTIFY changed)
    Q_PROPERTY(bool canInvite READ canInvite NOTIFY changed)
    Q_PROPERTY(bool canChangeRoles READ canChangeRoles NOTIFY changed)
    Q_PROPERTY(bool showsAdministration READ showsAdministration NOTIFY changed)
    Q_PROPERTY(bool isEncrypted READ isEncrypted NOTIFY changed)
    // The joined count of the room's summary, "?" while unknown.
    Q_PROPERTY(QString joinedCountText READ joinedCountText NOTIFY changed)
    // The room settings need the room's list record.
    Q_PROPERTY(bool settingsAvailable READ settingsAvailable NOTIFY changed)

public:
    RightPaneRoomInfo(platform::ProviderContainer& providers, PaneRoom& room, QObject* parent);
    ~RightPaneRoomInfo() override;

    bool known() const { return facts_.known; }
    QString title() const { return facts_.title; }
    QString topic() const { return facts_.topic; }
    QString avatarUrl() const { return facts_.avatarUrl; }
    bool isDirect() const { return facts_.isDirect; }
    QString peerUserId() const { return facts_.peerUserId; }
    int ownPowerLevel() const { return facts_.ownPowerLevel; }
    bool isAdmin() const;
    bool isModerator() const;
    QString roleLabel() const;
    QString roleTone() const;
    bool canEditName() const { return facts_.canEditName; }
    bool canEditTopic() const { return facts_.canEditTopic; }
    bool canEditAvatar() const { return facts_.canEditAvatar; }
    bool canInvite() const { return facts_.canInvite; }
    bool canChangeRoles() const { return facts_.canChangeRoles; }
    bool showsAdministration() const;
    bool isEncrypted() const { return facts_.isEncrypted; }
    QString joinedCountText() const { return facts_.joinedCountText; }
    bool settingsAvailable() const { return facts_.settingsAvailable; }

    // Puts the room's web link on the clipboard.
    Q_INVOKABLE void copyLink();
    // The room and its threads; feedback follows with the server's answer.
    Q_INVOKABLE void markRead();

    // The shell's calls: the room to follow, and a read after a change this pane made.
    void follow();
    void refresh();

Q_SIGNALS:
    void changed();
    void linkCopied();
    void feedback(const QString& text, int durationMs, bool error);

private:
    struct Facts {
        bool known = false;
        QString title;
        QString topic;
        QString avatarUrl;
        bool isDirect = false;
        QString peerUserId;
        int ownPowerLevel = 0;
        bool canEditName = false;
        bool canEditTopic = false;
        bool canEditAvatar = false;
        bool canInvite = false;
        bool canChangeRoles = false;
        bool isEncrypted = false;
        QString joinedCountText;
        bool settingsAvailable = false;
        bool operator==(const Facts&) const = default;
    };
    Facts read() const;

    platform::ProviderContainer& providers_;
    PaneRoom& room_;
    RoomOptionsOperations ops_ = RoomOptionsOperations::app();
    std::vector<platform::Subscription> subscriptions_;
    QMetaObject::Connection synced_;
    Facts facts_;
};

} // namespace tessaly::features::home
