#pragma once

#include "core/rooms/timeline/timeline_message.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <functional>
#include <QtQml/qqmlregistration.h>

namespace tessaly::core {
class MatrixRoomService;
}

namespace tessaly::features::chat {

class MessageActionsController;

// What the menus do to a message in its room: copy, recall, delete for this
// device, report, star and pin.
class MessageOperations : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The operations of a MessageActionsController.")

public:
    explicit MessageOperations(MessageActionsController& actions);

    Q_INVOKABLE void copy(const QString& eventId);
    Q_INVOKABLE void recall(const QString& eventId);
    Q_INVOKABLE void deleteForMe(const QString& eventId);
    Q_INVOKABLE void report(const QString& eventId);
    Q_INVOKABLE void toggleStar(const QString& eventId);
    Q_INVOKABLE void togglePin(const QString& eventId);

Q_SIGNALS:
    // The screen stops showing the message at once.
    void hiddenForMe(const QString& eventId);

private:
    // How a request's answer is told: done for true, every failure after
    // failureLead, false as refused.
    struct Told {
        QString failureLead;
        QString done;
        QString refused;
    };
    QCoro::Task<void> runAsk(Told told, std::function<QCoro::Task<bool>(core::MatrixRoomService&)> ask);
    QCoro::Task<void> runStar(core::TimelineMessage message);
    QCoro::Task<void> runPin(QString eventId);

    MessageActionsController& actions_;
};

} // namespace tessaly::features::chat
