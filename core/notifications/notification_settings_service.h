#pragma once

#include "core/notifications/notification_settings.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <optional>

namespace tessaly::core {

class NotificationSettingsService : public QObject {
    Q_OBJECT
public:
    static NotificationSettingsService& instance();

    // Loads the settings stored for no user; never raises.
    QCoro::Task<NotificationSettings> initialize();
    NotificationSettings getSettingsForUser(const QString& userId) const;
    NotificationSettings current() const { return current_; }
    // Makes that user's stored settings current; defaults when none are stored.
    QCoro::Task<NotificationSettings> loadSettingsForUser(std::optional<QString> userId);
    static QString userKeyFor(const QString& userId);

    // Replaces the current settings (the settings screen) and announces it.
    void setCurrent(const NotificationSettings& settings);

Q_SIGNALS:
    void changes();

private:
    NotificationSettings current_;
};

} // namespace tessaly::core
