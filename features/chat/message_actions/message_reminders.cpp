/*
 * Sets a personal reminder of a message, at a moment worked out from a listed choice or at one the
 * user picked. rows() offers the choices and remindIn takes one back, while remindAt takes a free
 * moment. Both start runReminder, which hands the reminder to the room service and tells the
 * outcome; an event id without a message starts nothing.
 */
#include "features/chat/message_actions/message_reminders.h"

#include "core/rooms/matrix_room_service.h"
#include "core/services/guarded_zone.h"
#include "features/chat/message_actions/message_action_rules.h"
#include "features/chat/message_actions/message_actions_controller.h"
#include "shared/widgets/feedback/shown_error.h"

#include <QPointer>

namespace tessaly::features::chat {

using core::TimelineMessage;

MessageReminders::MessageReminders(MessageActionsController& actions) : actions_(actions) {}

QVariantList MessageReminders::rows() const
{
    QVariantList list;
    for (const ReminderRow& row : chat::reminderRows(QDateTime::currentDateTime()))
        list.push_back(QVariantMap{{QStringLiteral("choice"), int(row.choice)}, {QStringLiteral("label"), row.label}});
    return list;
}

void MessageReminders::remindIn(const QString& eventId, int choice)
{
    // choice is the number rows() put in the chosen row's map, cast back to the enum. One reading
    // of the clock serves both arguments, so they cannot fall on two sides of midnight.
    const QDateTime now = QDateTime::currentDateTime();
    if (const std::optional<TimelineMessage> shown = actions_.message(eventId))
        core::spawn(runReminder(*shown, reminderTime(ReminderChoice(choice), now, now)));
}

void MessageReminders::remindAt(const QString& eventId, const QDateTime& at)
{
    // The present moment counts as past: at 10:00 sharp, a pick of 10:00 sharp is refused.
    if (!at.isValid() || at <= QDateTime::currentDateTime()) {
        actions_.snack(QStringLiteral("Vui lòng chọn thời điểm trong tương lai."));
        return;
    }
    if (const std::optional<TimelineMessage> shown = actions_.message(eventId))
        core::spawn(runReminder(*shown, at));
}

QCoro::Task<void> MessageReminders::runReminder(TimelineMessage shown, QDateTime at)
{
    QPointer<MessageReminders> self(this);
    core::MatrixRoomService* service = actions_.rooms();
    if (!service)
        co_return;
    try {
        const auto reminder = co_await service->addPersonalMessageReminder(shown, at, actions_.roomId());
        if (!self)
            co_return;
        // An empty answer is told as signed out, whereas a failed save throws and is told in the
        // catch below.
        if (reminder)
            actions_.snack(QStringLiteral("⏰ Đã đặt nhắc hẹn tin nhắn lúc ") + reminderTimeText(at));
        else
            actions_.snack(QStringLiteral("Không đặt được nhắc hẹn: chưa đăng nhập"), 4000, true);
    } catch (const std::exception&) {
        // Not in the account data: it would be gone after a restart.
        if (self)
            actions_.snack(QStringLiteral("Không lưu được nhắc hẹn: ") + widgets::shownError(std::current_exception()),
                           4000, true);
    }
}

} // namespace tessaly::features::chat
