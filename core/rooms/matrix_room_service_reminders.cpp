#include "core/rooms/matrix_room_service.h"

#include "core/matrix/matrix_service.h"
#include "core/notifications/task_reminder_service.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/matrix_store.h"

#include <algorithm>

namespace tessaly::core {
namespace {

constexpr qint64 kReminderScanEveryMs = 30000;

} // namespace

void MatrixRoomService::scheduleKnownReminders()
{
    if (!session_.isLoggedIn()
        || (lastReminderScan_.isValid() && lastReminderScan_.elapsed() < kReminderScanEveryMs))
        return;
    lastReminderScan_.start();
    TaskReminderService::instance().loadFiredHistory();
    schedulePersonalReminders();
}

void MatrixRoomService::schedulePersonalReminders()
{
    for (const PersonalMessageReminder& reminder : personalReminders())
        TaskReminderService::instance().schedulePersonalReminder(reminder);
}

std::vector<PersonalMessageReminder> MatrixRoomService::personalReminders() const
{
    std::vector<PersonalMessageReminder> reminders;
    if (!session_.isLoggedIn())
        return reminders;
    const QDateTime now = QDateTime::currentDateTime();
    try {
        const auto data = session_.client().database().accountData("im.veska.personal_reminders");
        if (!data || !data->contains("reminders") || !(*data)["reminders"].is_array())
            return reminders;
        for (const auto& entry : (*data)["reminders"]) {
            if (!entry.is_object())
                continue;
            PersonalMessageReminder reminder = PersonalMessageReminder::fromJson(entry);
            if (reminder.remindAt > now)
                reminders.push_back(std::move(reminder));
        }
    } catch (const std::exception&) {
        // An unreadable list holds no reminders.
        return {};
    }
    std::stable_sort(reminders.begin(), reminders.end(),
                     [](const PersonalMessageReminder& a, const PersonalMessageReminder& b) {
                         return a.remindAt < b.remindAt;
                     });
    return reminders;
}

} // namespace tessaly::core
