#pragma once

#include "platform/state/observable.h"
#include "platform/state/provider_container.h"

#include <QCoroTask>
#include <QString>

#include <vector>

namespace tessaly::features::social {

// A chat room a post can be sent to, as the share sheet shows it.
struct ShareRoom {
    QString roomId;
    QString name;
    QString avatarUrl;
};

// Where the share sheet takes the chat rooms from and sends a post to them:
// the room service when it exists, else no rooms.
class ShareRooms : public platform::Observable {
    Q_OBJECT
public:
    // In the room list's order.
    virtual std::vector<ShareRoom> rooms();
    // An ordinary text message of the room; raises MessageSendException when refused.
    virtual QCoro::Task<void> sendText(QString roomId, QString text);
};

extern const platform::Provider<ShareRooms> shareRoomsProvider;

} // namespace tessaly::features::social
