#pragma once

#include "core/notifications/personal_message_reminder.h"
#include "core/notifications/system_notification_service.h"
#include "core/veska/matrix_task.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QTimer;

namespace tessaly::core {

class InAppNotificationService;

// Reminds the user of tasks and of messages they asked to be reminded of.
class TaskReminderService {
public:
    using Clock = std::function<QDateTime()>;

    // Qt's timers count in int milliseconds: a reminder further ahead than
    // this waits in steps of it, reading the clock after each.
    static constexpr std::chrono::milliseconds kLongestTimerStep = std::chrono::hours(24);

    static TaskReminderService& instance();
    TaskReminderService(InAppNotificationService& inApp, std::unique_ptr<SystemNotificationService> system,
                        Clock clock, std::chrono::milliseconds longestTimerStep = kLongestTimerStep);
    ~TaskReminderService();
    TaskReminderService(const TaskReminderService&) = delete;
    TaskReminderService& operator=(const TaskReminderService&) = delete;

    void scheduleReminder(const std::optional<QString>& displayName, const std::optional<QString>& userId,
                          const QString& roomId, const MatrixTask& task);
    void schedulePersonalReminder(const PersonalMessageReminder& reminder);
    void cancelReminder(const QString& key);
    void loadFiredHistory();
    std::optional<QDateTime> computeFireTime(const MatrixTask& task) const;
    void dispose();

    // The identity the key's running timer was armed for.
    std::optional<QString> armedIdentity(const QString& key) const;
    // Lets a test move the process instance's clock.
    void setClockForTesting(Clock clock) { clock_ = std::move(clock); }
    // As a new process finds it, for tests that share one: nothing armed, the history unread.
    void forgetForTesting();

private:
    struct Arming {
        QString key;
        QString identity;
        QDateTime fireAt;
    };

    bool alreadyHandled(const QString& key, const QString& identity) const;
    void arm(const Arming& arming, std::function<void()> onFire);
    void disarm(const QString& key);
    void fireTaskReminder(const QString& key, const QString& identity, const QString& roomId, const MatrixTask& task);
    void firePersonalReminder(const QString& key, const QString& identity, const PersonalMessageReminder& reminder);
    void markFired(const QString& identity);
    // Due after the previous run last watched, and so missed while the app was closed.
    bool wasMissed(const QDateTime& dueAt) const;
    SystemNotificationService* ensurePlugin();
    void scheduleSystem(const SystemNotification& notification, const QDateTime& at);
    void showSystem(const SystemNotification& notification, const QString& failurePrefix);

    InAppNotificationService& inApp_;
    std::unique_ptr<SystemNotificationService> system_;
    Clock clock_;
    std::chrono::milliseconds longestTimerStep_;
    bool systemReady_ = false;
    QHash<QString, QTimer*> timers_;
    QHash<QString, QString> scheduledIdentities_;
    QStringList fired_;
    bool historyLoaded_ = false;
    std::optional<QDateTime> watchedSince_;
};

} // namespace tessaly::core
