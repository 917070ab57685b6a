/*
 * Arms one in-process timer per reminder key, for tasks and for personal message reminders alike,
 * and hands longer waits to the system's notification service as well. Scheduling first drops
 * reminders that no longer apply, then skips those whose identity is already armed or fired, and
 * otherwise replaces the key's timer. Firing disarms the key, records the identity in the
 * preferences and only then shows the in-app and system cards. The stored history and the last
 * watched time let a later run tell a missed reminder from an old one, so loadFiredHistory() has
 * to run before reminders are scheduled. System failures are caught and leave the in-app path
 * working.
 */
#include "core/notifications/task_reminder_service.h"

#include "core/notifications/in_app_notification_service.h"
#include "core/notifications/task_reminder_rules.h"
#include "core/utils/error_type_name.h"
#include "core/utils/debug_console.h"
#include "platform/storage/preferences_store.h"

#include <QTimer>

#include <algorithm>

namespace tessaly::core {
namespace rules = task_reminder_rules;
namespace {

const QString kFiredKey = QStringLiteral("veska_task_reminders_fired_v1");
// Until when this device last watched the reminders: only those due after it were missed.
const QString kWatchedKey = QStringLiteral("veska_task_reminders_watched_until_v1");
constexpr qsizetype kFiredKept = 500;
// Waits of up to five seconds, such as the two-second delay for a lead time already begun, are
// left to the timer alone.
constexpr qint64 kSystemScheduleAfterMs = 5000;

SystemNotification reminderNotification(int id, const QString& title, const QString& body, const QString& payload)
{
    return {id,
            title,
            body,
            payload,
            QStringLiteral("task_reminders_channel"),
            QStringLiteral("Nhắc nhở Nhiệm vụ & Lịch hẹn"),
            QStringLiteral("Thông báo nhắc nhở trước hạn chót công việc")};
}

int notificationIdOfKey(const QString& key)
{
    // Must build the same text that scheduling hashes: personal keys already carry "msg:", while
    // task keys get "task:" here. Otherwise cancelling or showing would address a different card
    // from the scheduled one.
    return rules::notificationIdFor(key.startsWith(QStringLiteral("msg:")) ? key : QStringLiteral("task:") + key);
}

} // namespace

TaskReminderService& TaskReminderService::instance()
{
    static TaskReminderService service(InAppNotificationService::instance(),
                                       std::make_unique<DesktopSystemNotificationService>(),
                                       [] { return QDateTime::currentDateTime(); });
    return service;
}

TaskReminderService::TaskReminderService(InAppNotificationService& inApp,
                                         std::unique_ptr<SystemNotificationService> system, Clock clock,
                                         std::chrono::milliseconds longestTimerStep)
    : inApp_(inApp), system_(std::move(system)), clock_(std::move(clock)), longestTimerStep_(longestTimerStep)
{
}

TaskReminderService::~TaskReminderService()
{
    dispose();
}

std::optional<QDateTime> TaskReminderService::computeFireTime(const MatrixTask& task) const
{
    return rules::computeFireTime(task, clock_());
}

void TaskReminderService::scheduleReminder(const std::optional<QString>& displayName,
                                           const std::optional<QString>& userId, const QString& roomId,
                                           const MatrixTask& task)
{
    const QString key = rules::reminderKey(task);
    if (key.isEmpty())
        return;
    const QDateTime now = clock_();
    // A task that fell due while the app was closed is reminded of once, now.
    const bool missed = rules::isOpenWithDueDate(task) && wasMissed(*task.dueDate);
    // The fallback matters only when the rules give no time. For an open task that means it is
    // already due, so a missed one gets the present moment and any other an invalid time, which
    // cancels below.
    const auto fireAt = rules::computeFireTime(task, now).value_or(missed ? now : QDateTime());
    // Without a user id the audience is not checked and the reminder is armed for whoever uses the
    // device. A task reassigned to somebody else loses its existing timer here.
    if ((userId && !rules::shouldRemindUser(displayName, userId, task)) || !fireAt.isValid()) {
        cancelReminder(key);
        return;
    }
    const QString identity = rules::reminderIdentity(task);
    // Scheduling an unchanged task again leaves its running timer alone. A new due date or lead
    // time changes the identity, so arm() replaces the timer.
    if (alreadyHandled(key, identity))
        return;
    const qint64 untilFire = now.msecsTo(fireAt);
    const qint64 delayMs = untilFire < 0 ? 1000 : untilFire;
    arm({key, identity, now.addMSecs(delayMs)},
        [this, key, identity, roomId, task] { fireTaskReminder(key, identity, roomId, task); });
    if (untilFire > kSystemScheduleAfterMs)
        scheduleSystem(reminderNotification(rules::notificationIdFor(QStringLiteral("task:") + key),
                                            QStringLiteral("⏰ Nhắc việc: ") + task.title,
                                            rules::formatTaskReminderBody(task),
                                            rules::notificationPayload(roomId, task.eventId)),
                       fireAt);
    debugConsole(QStringLiteral("⏰ [TaskReminder] Đã đặt lịch nhắc cho \"") + task.title + QStringLiteral("\" lúc ")
                 + fireAt.toString(Qt::ISODate) + QStringLiteral(" (còn ") + QString::number(delayMs / 60000)
                 + QStringLiteral(" phút)"));
}

void TaskReminderService::schedulePersonalReminder(const PersonalMessageReminder& reminder)
{
    const QString key = QStringLiteral("msg:") + reminder.id;
    const QDateTime now = clock_();
    // A past time is accepted only if it came after the last watched moment; an invalid or older
    // one also removes any timer left under this key.
    if (!reminder.remindAt.isValid() || (reminder.remindAt <= now && !wasMissed(reminder.remindAt))) {
        cancelReminder(key);
        return;
    }
    const QString identity = key + u'@' + QString::number(reminder.remindAt.toMSecsSinceEpoch());
    if (alreadyHandled(key, identity))
        return;
    // One that fell due while the app was closed fires now, once.
    const qint64 delayMs = std::max<qint64>(0, now.msecsTo(reminder.remindAt));
    arm({key, identity, reminder.remindAt},
        [this, key, identity, reminder] { firePersonalReminder(key, identity, reminder); });
    if (delayMs > kSystemScheduleAfterMs)
        scheduleSystem(reminderNotification(rules::notificationIdFor(key),
                                            QStringLiteral("⏰ Nhắc hẹn tin nhắn từ ") + reminder.senderName,
                                            reminder.snippet,
                                            rules::notificationPayload(reminder.roomId, reminder.eventId)),
                       reminder.remindAt);
}

bool TaskReminderService::alreadyHandled(const QString& key, const QString& identity) const
{
    // A fired identity stays handled without a timer. An armed one counts only while both its
    // timer and the same identity are present.
    return fired_.contains(identity) || (timers_.contains(key) && scheduledIdentities_.value(key) == identity);
}

void TaskReminderService::arm(const Arming& arming, std::function<void()> onFire)
{
    // Dropping the previous timer first keeps one timer per key, so a moved reminder cannot also
    // fire at its old time.
    disarm(arming.key);
    scheduledIdentities_.insert(arming.key, arming.identity);
    auto* timer = new QTimer();
    timer->setSingleShot(true);
    // Set once the timer covers all that is left of the wait.
    auto lastStep = std::make_shared<bool>(false);
    // Splits a long wait into steps and reads the clock again at each one, so a clock change is
    // taken into account at the next step. With a longest step of 10 hours, a 25-hour wait runs
    // 10, 10 and 5 hours, and only the timeout of the last calls onFire.
    const auto step = [this, timer, lastStep, fireAt = arming.fireAt] {
        const qint64 left = std::max<qint64>(0, clock_().msecsTo(fireAt));
        *lastStep = left <= longestTimerStep_.count();
        timer->start(*lastStep ? std::chrono::milliseconds(left) : longestTimerStep_);
    };
    QObject::connect(timer, &QTimer::timeout, timer, [step, lastStep, onFire = std::move(onFire)] {
        if (*lastStep)
            onFire();
        else
            step();
    });
    step();
    timers_.insert(arming.key, timer);
}

void TaskReminderService::disarm(const QString& key)
{
    if (QTimer* timer = timers_.take(key)) {
        timer->stop();
        // Firing reaches this from the timer's own timeout, with the key still owned by the
        // running callback. Deleting at once would destroy both in mid-call, so deletion waits for
        // the event loop.
        timer->deleteLater();
    }
    scheduledIdentities_.remove(key);
}

void TaskReminderService::cancelReminder(const QString& key)
{
    if (key.isEmpty())
        return;
    disarm(key);
    // Cancelling does not initialise the system service. The fired history is untouched too, so a
    // cancelled reminder that has already fired does not fire again under the same identity.
    if (!systemReady_)
        return;
    try {
        system_->cancel(notificationIdOfKey(key));
    } catch (...) {
        // The system notification may already be gone.
    }
}

void TaskReminderService::fireTaskReminder(const QString& key, const QString& identity, const QString& roomId,
                                           const MatrixTask& task)
{
    disarm(key);
    // Recorded before anything is shown, so a schedule call triggered by the notification finds
    // this identity handled.
    markFired(identity);
    const QString title = QStringLiteral("⏰ Nhắc việc: ") + task.title;
    const QString body = rules::formatTaskReminderBody(task);
    inApp_.notify({body,
                   QStringLiteral("task_reminder_") + task.id + u'_' + QString::number(clock_().toMSecsSinceEpoch()),
                   roomId, title, QStringLiteral("system"), true});
    // Uses the id under which scheduleReminder() scheduled the system card, so both calls refer to
    // the same notification.
    showSystem(reminderNotification(notificationIdOfKey(key), title, body,
                                    rules::notificationPayload(roomId, task.eventId)),
               QStringLiteral("⚠️ Không thể phát system notification cho task reminder: "));
}

void TaskReminderService::firePersonalReminder(const QString& key, const QString& identity,
                                               const PersonalMessageReminder& reminder)
{
    disarm(key);
    markFired(identity);
    const QString title = QStringLiteral("⏰ Nhắc hẹn: ") + reminder.senderName;
    inApp_.notify({reminder.snippet, QStringLiteral("msg_reminder_") + reminder.id, reminder.roomId, title,
                   QStringLiteral("system"), true});
    showSystem(reminderNotification(notificationIdOfKey(key), title, reminder.snippet,
                                    rules::notificationPayload(reminder.roomId, reminder.eventId)),
               {});
}

void TaskReminderService::markFired(const QString& identity)
{
    if (!fired_.contains(identity))
        fired_.append(identity);
    auto& prefs = platform::PreferencesStore::instance();
    // New entries go to the end, so this keeps the newest 500: with 503 entries the first three
    // are left out. Only the stored list is cut; fired_ keeps them all for this run.
    const QStringList kept = fired_.mid(std::max<qsizetype>(0, fired_.size() - kFiredKept));
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const QString& entry : kept)
        list.push_back(entry.toStdString());
    prefs.setString(kFiredKey, QString::fromStdString(list.dump()));
    // The next run treats as missed only what fell due after this moment.
    prefs.setString(kWatchedKey, QString::number(clock_().toMSecsSinceEpoch()));
    prefs.sync();
}

bool TaskReminderService::wasMissed(const QDateTime& dueAt) const
{
    // Without a loaded watch time nothing is missed. The comparison is strict and does not look at
    // the present, so callers check separately that the time has passed.
    return watchedSince_ && dueAt > *watchedSince_;
}

void TaskReminderService::loadFiredHistory()
{
    if (std::exchange(historyLoaded_, true))
        return;
    auto& prefs = platform::PreferencesStore::instance();
    // On a device that never watched them, nothing counts as missed.
    bool known = false;
    // Absent or non-numeric text leaves known false, and watching then starts now. With 09:00
    // stored and a launch at 12:00, a reminder due at 10:00 was missed, but one due at 08:00 was
    // not.
    const qint64 watched = prefs.getString(kWatchedKey).value_or(QString()).toLongLong(&known);
    watchedSince_ = known ? QDateTime::fromMSecsSinceEpoch(watched) : clock_();
    // Must follow the read above, or the previous run's value would be lost and nothing would
    // count as missed.
    prefs.setString(kWatchedKey, QString::number(clock_().toMSecsSinceEpoch()));
    try {
        const QString stored = prefs.getString(kFiredKey).value_or(QString());
        if (stored.isEmpty())
            return;
        // Malformed JSON throws before any entry is added. An entry that is not a string throws
        // midway, and those read before it stay.
        for (const auto& entry : nlohmann::ordered_json::parse(stored.toStdString())) {
            const QString identity = QString::fromStdString(entry.get<std::string>());
            if (!fired_.contains(identity))
                fired_.append(identity);
        }
    } catch (...) {
        debugConsole(QStringLiteral("⚠️ [TaskReminder] fired history unreadable: ")
                     + errorTypeName(std::current_exception()));
    }
}

SystemNotificationService* TaskReminderService::ensurePlugin()
{
    if (systemReady_)
        return system_.get();
    try {
        system_->initialize();
        systemReady_ = true;
        return system_.get();
    } catch (...) {
        debugConsole(QStringLiteral("ℹ️ [TaskReminder] Local notifications OS scheduler không khả dụng trên môi "
                                    "trường này: ")
                     + errorText(std::current_exception()));
        // Only success is remembered, so after a failure each later schedule or show tries to
        // initialise again and logs again.
        return nullptr;
    }
}

void TaskReminderService::scheduleSystem(const SystemNotification& notification, const QDateTime& at)
{
    SystemNotificationService* system = ensurePlugin();
    if (!system)
        return;
    try {
        system->schedule(notification, at.toUTC());
    } catch (...) {
        debugConsole(QStringLiteral("⚠️ [TaskReminder] Không đặt được lịch OS: ") + errorText(std::current_exception()));
    }
}

void TaskReminderService::showSystem(const SystemNotification& notification, const QString& failurePrefix)
{
    SystemNotificationService* system = ensurePlugin();
    if (!system)
        return;
    try {
        system->show(notification);
    } catch (...) {
        // An empty prefix keeps the failure silent, as personal reminders ask for.
        if (!failurePrefix.isEmpty())
            debugConsole(failurePrefix + errorText(std::current_exception()));
    }
}

std::optional<QString> TaskReminderService::armedIdentity(const QString& key) const
{
    if (!timers_.contains(key))
        return std::nullopt;
    return scheduledIdentities_.value(key);
}

void TaskReminderService::forgetForTesting()
{
    // The preferences stay as they are, so the next loadFiredHistory() reads them as a restarted
    // app would.
    dispose();
    fired_.clear();
    historyLoaded_ = false;
    watchedSince_.reset();
}

void TaskReminderService::dispose()
{
    for (QTimer* timer : std::as_const(timers_)) {
        timer->stop();
        // Deletes at once, unlike disarm(), so this must not be called from inside a timer's
        // callback. The callbacks hold a pointer to this service, which is why the destructor has
        // to come through here.
        delete timer;
    }
    timers_.clear();
    scheduledIdentities_.clear();
}

} // namespace tessaly::core
