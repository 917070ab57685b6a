#pragma once

#include "core/rooms/timeline/timeline_message.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::chat {

class MessageActionsController;

// A personal reminder of a message: the choices from now, or a moment picked.
class MessageReminders : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The reminders of a MessageActionsController.")

public:
    explicit MessageReminders(MessageActionsController& actions);

    // Maps of choice and label, from now.
    Q_INVOKABLE QVariantList rows() const;
    Q_INVOKABLE void remindIn(const QString& eventId, int choice);
    // The custom row's date and time; a moment not ahead is refused.
    Q_INVOKABLE void remindAt(const QString& eventId, const QDateTime& at);

private:
    QCoro::Task<void> runReminder(core::TimelineMessage message, QDateTime at);

    MessageActionsController& actions_;
};

} // namespace tessaly::features::chat
