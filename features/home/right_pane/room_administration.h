#pragma once

#include "features/home/room_tools/room_options_operations.h"
#include "platform/state/provider_container.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tessaly::platform::matrix {
class MatrixApi;
}

namespace tessaly::features::home {

class PaneRoom;

// What the room info tab and its member rows change in the room: leaving,
// members' roles, removals, bans and unbans, the name, topic and avatar, the
// notification level and a 1-1 chat with a member. Each tells its outcome
// once the server answered, and only while the pane still shows the room.
class RoomAdministration : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of the right pane's controller")

public:
    RoomAdministration(platform::ProviderContainer& providers, PaneRoom& room, QObject* parent);

    // The leave confirmation's answer; a direct room is deleted from the list.
    Q_INVOKABLE void leave(bool direct);
    // The member dialogs' answers, with the member's name as they quote it.
    Q_INVOKABLE void kick(const QString& userId, const QString& name);
    Q_INVOKABLE void ban(const QString& userId, const QString& name);
    Q_INVOKABLE void unban(const QString& userId, const QString& name);
    Q_INVOKABLE void setPowerLevel(const QString& userId, const QString& name, int level, const QString& roleName);
    // False for a blank name, which is not sent: the dialog stays open.
    Q_INVOKABLE bool rename(const QString& name);
    // An empty topic clears it.
    Q_INVOKABLE void setTopic(const QString& topic);
    // Asks the host's picker for one picture and makes it the room's avatar.
    Q_INVOKABLE void changeAvatar();
    // 0 notify, 1 mentions only, 2 don't notify.
    Q_INVOKABLE void setNotificationLevel(int level);
    Q_INVOKABLE void startDirectChat(const QString& userId);
    // The room's name and topic for the edit dialogs.
    Q_INVOKABLE QString currentName() const;
    Q_INVOKABLE QString currentTopic() const;
    // What the room settings let the user edit: the room service's rule.
    Q_INVOKABLE bool mayChangeRoomInfo() const;

Q_SIGNALS:
    void feedback(const QString& text, int durationMs, bool error);
    // The room's members or state changed through this pane.
    void roomChanged();
    // The user left the room: the frame deselects it.
    void roomLeft();

private:
    // One change of the room through the client's API: success says
    // `done`, a refusal the failure's lead and the server's text.
    void change(std::function<QCoro::Task<void>(platform::matrix::MatrixApi&, std::string roomId)> send, QString done,
                QString failureLead, std::function<void()> afterSuccess = {});

    platform::ProviderContainer& providers_;
    PaneRoom& room_;
    RoomOptionsOperations ops_ = RoomOptionsOperations::app();
};

} // namespace tessaly::features::home
