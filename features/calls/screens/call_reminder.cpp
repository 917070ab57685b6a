/*
 * Turns a declined call into a personal reminder on its invite event and words the outcome for the
 * user. Missing data, a refusal by the room service and a thrown std::exception all end as a
 * failed outcome, whose text still says the call was declined.
 */
#include "call_reminder.h"

#include "core/rooms/matrix_room_service.h"
#include "shared/widgets/feedback/shown_error.h"

namespace tessaly::features::calls {

QCoro::Task<ReminderOutcome> remindOfDeclinedCall(core::MatrixRoomService* rooms, DeclinedCall call, QDateTime at)
{
    const QString refused = QStringLiteral("Đã từ chối cuộc gọi từ ") + call.callerName
                            + QStringLiteral(" nhưng không đặt được nhắc nhở");
    if (!rooms || call.roomId.isEmpty() || !call.inviteEventId || call.inviteEventId->isEmpty())
        co_return ReminderOutcome{refused + u'.', true};
    // The invite is put together from the call's own fields, without loading the event; its id
    // serves as both id and eventId.
    core::TimelineMessage invite;
    invite.id = *call.inviteEventId;
    invite.eventId = *call.inviteEventId;
    invite.senderId = call.callerUserId;
    invite.senderName = call.callerName;
    invite.body = call.isVideo ? QStringLiteral("Cuộc gọi video đến") : QStringLiteral("Cuộc gọi thoại đến");
    try {
        if (!co_await rooms->addPersonalMessageReminder(invite, at, call.roomId))
            co_return ReminderOutcome{refused + u'.', true};
    } catch (const std::exception&) {
        co_return ReminderOutcome{refused + QStringLiteral(": ") + widgets::shownError(std::current_exception()), true};
    }
    co_return ReminderOutcome{
        QStringLiteral("Đã từ chối và hẹn nhắc lại cuộc gọi từ ") + call.callerName + QStringLiteral(" sau."), false};
}

} // namespace tessaly::features::calls
