/*
 * Reads the account's personal reminders from account data, keeps the upcoming ones in a cache and
 * hands reminders to the reminder service for scheduling. Lists for display come from the cache,
 * while scheduling reads the stored data again. Adding a reminder updates the cache and the local
 * schedule first and only then waits for the save. A throttled scan passes on the tasks of the
 * rooms, followed by the personal reminders.
 */
#include "core/rooms/matrix_room_service.h"

#include "core/matrix/matrix_service.h"
#include "core/notifications/task_reminder_service.h"
#include "core/rooms/tasks/account_data_lists.h"
#include "core/utils/debug_console.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/matrix_store.h"
#include "platform/matrix/room.h"

namespace tessaly::core {
namespace {

// Every readable reminder of the account, those already due included.
std::vector<PersonalMessageReminder> storedReminders(platform::matrix::MatrixClient& client)
{
    // A read or parse that throws gives an empty list, which callers can't tell from an account
    // without reminders.
    try {
        return readPersonalReminders(client.database().accountData("im.veska.personal_reminders"));
    } catch (const std::exception&) {
        return {};
    }
}

// The own member's name in the room, else the id's localpart.
QString ownNameIn(const platform::matrix::Room& room, const QString& ownUserId)
{
    const QString name = QString::fromStdString(room.memberDisplayName(ownUserId.toStdString()));
    if (!name.isEmpty())
        return name;
    const qsizetype colon = ownUserId.indexOf(u':');
    // For "@anna:host" the colon is at 5, so mid(1, 4) gives "anna". Without a colon the length is
    // -1, which takes everything after the first character.
    return ownUserId.mid(1, colon < 0 ? -1 : colon - 1);
}

} // namespace

const std::vector<PersonalMessageReminder>& MatrixRoomService::storedUpcomingReminders() const
{
    // The method returns a reference, so the case without a client needs an object that outlives
    // the call. It is not put in the cache, so a later call with a client still reads the store.
    static const std::vector<PersonalMessageReminder> none;
    if (taskLists_.remindersCache)
        return *taskLists_.remindersCache;
    auto* client = clientOrNull();
    if (!client)
        return none;
    // The time filter runs when the cache is filled, not on each read. The returned reference
    // points into the cache and must not be held across a reset or a new assignment.
    taskLists_.remindersCache = upcomingReminders(storedReminders(*client), QDateTime::currentDateTime());
    return *taskLists_.remindersCache;
}

std::vector<PersonalMessageReminder> MatrixRoomService::getPersonalReminders() const
{
    std::vector<PersonalMessageReminder> reminders;
    for (const PersonalMessageReminder& reminder : storedUpcomingReminders())
        reminders.push_back(withReadableSnippet(reminder));
    return reminders;
}

PersonalMessageReminder MatrixRoomService::withReadableSnippet(PersonalMessageReminder reminder) const
{
    // An empty snippet is filled from the event's readable body, since reminders can be stored
    // without their text. If no body is readable, the snippet is built from an empty string.
    if (reminder.snippet.isEmpty())
        reminder.snippet = reminderSnippet(readableBodyOf(reminder.roomId, reminder.eventId).value_or(QString()));
    return reminder;
}

void MatrixRoomService::refreshPersonalRemindersCache()
{
    // Dropped before the client check, so the old list goes even when no client is there. The next
    // read fills the cache again.
    taskLists_.remindersCache.reset();
    auto* client = clientOrNull();
    if (!client)
        return;
    // The stored list, so that one due while the app was closed fires now.
    for (const PersonalMessageReminder& reminder : storedReminders(*client))
        TaskReminderService::instance().schedulePersonalReminder(withReadableSnippet(reminder));
}

QCoro::Task<std::optional<PersonalMessageReminder>> MatrixRoomService::addPersonalMessageReminder(
    TimelineMessage message, QDateTime at, QString roomId)
{
    if (!clientOrNull())
        co_return std::nullopt;
    const QDateTime now = QDateTime::currentDateTime();
    const PersonalMessageReminder reminder = personalReminderFor(message, at, roomId, now);
    PersonalMessageReminder stored = reminder;
    // Only the copy meant for the server loses its snippet. The local schedule and the returned
    // reminder keep the text.
    if (keepsTextsOffServer(roomId))
        stored.snippet.clear();
    const nlohmann::ordered_json content = personalRemindersContent(stored, storedUpcomingReminders());
    // The cache is read back from the content about to be saved, so it has the same form as a
    // later read of the account data. It is set before the wait, so lists requested during the
    // save already use it.
    taskLists_.remindersCache = upcomingReminders(readPersonalReminders(content), now);
    TaskReminderService::instance().schedulePersonalReminder(reminder);
    try {
        co_await saveOwnAccountData("im.veska.personal_reminders", content);
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("⚠️ Không lưu được nhắc hẹn cá nhân lên Account Data: ")
                     + QString::fromUtf8(error.what()));
        throw;
    }
    co_return reminder;
}

void MatrixRoomService::scheduleKnownTaskReminders()
{
    // The first scan passes because the timer is not yet valid. After that the interval counts
    // from the start of a scan, so one that throws also uses up its turn.
    if (!session_.isLoggedIn() || taskLists_.scanRunning
        || (taskLists_.lastScan.isValid() && taskLists_.lastScan.elapsed() < RoomTaskLists::kScanEveryMs))
        return;
    taskLists_.lastScan.start();
    taskLists_.scanRunning = true;
    try {
        TaskReminderService::instance().loadFiredHistory();
        runTaskReminderScan();
    } catch (const std::exception&) {
        // The scan after the next sync tries again.
    }
    taskLists_.scanRunning = false;
}

void MatrixRoomService::runTaskReminderScan()
{
    auto* client = clientOrNull();
    if (!client)
        return;
    TaskReminderService& reminders = TaskReminderService::instance();
    const std::optional<QString> ownUserId = session_.userId();
    for (const MatrixTask& task : getAllTasksAcrossRooms()) {
        if (!task.roomId || task.roomId->isEmpty())
            continue;
        const auto room = getRoomById(*task.roomId);
        std::optional<QString> ownName;
        // The name stays unset when the room or the own id is unknown, and the task is still
        // handed over.
        if (room && ownUserId)
            ownName = ownNameIn(*room, *ownUserId);
        reminders.scheduleReminder(ownName, ownUserId, *task.roomId, task);
    }
    for (const PersonalMessageReminder& reminder : storedReminders(*client))
        reminders.schedulePersonalReminder(withReadableSnippet(reminder));
}

} // namespace tessaly::core
