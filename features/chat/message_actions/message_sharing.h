#pragma once

#include "core/rooms/timeline/timeline_message.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::chat {

class MessageActionsController;

// A message going out of its room: shared with another app, its link, its
// attachment saved, kept in the personal cloud room or forwarded to a room.
class MessageSharing : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The sharing of a MessageActionsController.")

public:
    explicit MessageSharing(MessageActionsController& actions);

    Q_INVOKABLE void share(const QString& eventId);
    Q_INVOKABLE void copyLink(const QString& eventId);
    Q_INVOKABLE void download(const QString& eventId);
    Q_INVOKABLE void saveToCloud(const QString& eventId);
    // Maps of roomId, name, avatarUrl: the rooms a message may go on to, now.
    Q_INVOKABLE QVariantList forwardRooms() const;
    // Those of the rooms whose names hold the query, accents and case ignored.
    Q_INVOKABLE QVariantList matchingRooms(const QVariantList& rooms, const QString& query) const;
    Q_INVOKABLE void forward(const QString& eventId, const QString& targetRoomId, const QString& targetName);

Q_SIGNALS:
    // "Xem Cloud" of the saved snack bar.
    void cloudRoomRequested(const QString& roomId);

private:
    QCoro::Task<void> runShare(core::TimelineMessage message);
    QCoro::Task<void> runSaveToCloud(core::TimelineMessage message);
    QCoro::Task<void> runForward(core::TimelineMessage message, QString targetRoomId, QString targetName);

    MessageActionsController& actions_;
};

} // namespace tessaly::features::chat
