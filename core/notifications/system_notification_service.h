#pragma once

#include <QDateTime>
#include <QString>

namespace tessaly::core {

struct SystemNotification {
    int id = 0;
    QString title;
    QString body;
    QString payload;
    QString channelId;
    QString channelName;
    QString channelDescription;
};

// The operating system's notification service. Every call may throw.
class SystemNotificationService {
public:
    virtual ~SystemNotificationService() = default;
    virtual void initialize() = 0;
    virtual void show(const SystemNotification& notification) = 0;
    virtual void schedule(const SystemNotification& notification, const QDateTime& atUtc) = 0;
    virtual void cancel(int id) = 0;
};

// The desktop has no settings for the system service: initialising fails, so
// reminders appear in-app only.
class DesktopSystemNotificationService : public SystemNotificationService {
public:
    void initialize() override;
    void show(const SystemNotification&) override {}
    void schedule(const SystemNotification&, const QDateTime&) override {}
    void cancel(int) override {}
};

} // namespace tessaly::core
