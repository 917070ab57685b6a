#pragma once

#include "core/notifications/notification_settings.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

class QMediaPlayer;
class QBuffer;

namespace tessaly::core {

// The notification settings of each account on the device, stored in the
// preferences store under a key of the user id.
class NotificationSettingsService : public QObject {
    Q_OBJECT
public:
    NotificationSettingsService();
    ~NotificationSettingsService() override;
    static NotificationSettingsService& instance();

    // Makes the signed-out settings current; never raises.
    QCoro::Task<NotificationSettings> initialize();
    // Makes that user's stored settings current; the signed-out settings
    // move to the first user without settings of their own.
    QCoro::Task<NotificationSettings> loadSettingsForUser(std::optional<QString> userId);
    NotificationSettings getSettingsForUser(const std::optional<QString>& userId) const;
    NotificationSettings current() const { return current_; }
    QCoro::Task<void> updateSettings(NotificationSettings settings, std::optional<QString> userId = std::nullopt);
    QCoro::Task<void> setRoomSoundPreset(QString roomId, NotificationSoundPreset preset,
                                         std::optional<QString> userId = std::nullopt);
    NotificationSoundPreset getRoomSoundPreset(const QString& roomId,
                                               const std::optional<QString>& userId = std::nullopt) const;
    // Straight from the stored file, for a context without this service's cache.
    static NotificationSettings readStoredSettings(const QString& userId);
    // Plays the preset's tone (or the custom file) as a sample.
    QCoro::Task<void> playSampleSound(NotificationSoundPreset preset, std::optional<QString> customPath = std::nullopt);

    // The user's key: every character but ASCII letters and digits is written
    // as "_" and its UTF-8 bytes in hex, so no two user ids share a key.
    static QString userKeyFor(const QString& userId);
    static QString storageKeyFor(const std::optional<QString>& userId);

    // Replaces the current settings in memory and announces it.
    void setCurrent(const NotificationSettings& settings);

Q_SIGNALS:
    void changes();

private:
    NotificationSettings current_;
    std::optional<QString> currentKey_;
    QHash<QString, NotificationSettings> cache_;
    std::unique_ptr<QMediaPlayer> player_;
    std::unique_ptr<QBuffer> playing_;
};

} // namespace tessaly::core
