#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QString>
#include <optional>

namespace tessaly::core {
class MatrixRoomService;
}

namespace tessaly::features::calls {

// The declined call a reminder is set on: its invite event in its room.
struct DeclinedCall {
    QString roomId;
    std::optional<QString> inviteEventId;
    QString callerUserId;
    QString callerName;
    bool isVideo = false;
};

// Sets the user's personal reminder on the call's invite event at `at`;
// the snackbar text and whether it reports a failure. Success is told only
// once the reminder is stored in the account data.
struct ReminderOutcome {
    QString text;
    bool failed = false;
};
QCoro::Task<ReminderOutcome> remindOfDeclinedCall(core::MatrixRoomService* rooms, DeclinedCall call, QDateTime at);

} // namespace tessaly::features::calls
