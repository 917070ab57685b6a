#pragma once

#include "core/notifications/notification_settings.h"
#include "shared/widgets/feedback/page_controller.h"

#include <QCoroTask>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace tessaly::features::settings {

// The notification and sound page: one switch per field of the signed-in
// user's notification settings, the alert sound, and three test tools.
class NotificationSettingsController : public widgets::PageController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    // Field name -> value of the on/off fields.
    Q_PROPERTY(QVariantMap values READ values NOTIFY changed)
    Q_PROPERTY(QString soundPreset READ soundPreset NOTIFY changed)
    // What the sound row shows under its title.
    Q_PROPERTY(QString soundLabel READ soundLabel NOTIFY changed)
    Q_PROPERTY(QString customSoundName READ customSoundName NOTIFY changed)
    // Each preset the picker lists (all but the custom file): id, label, description.
    Q_PROPERTY(QVariantList presets READ presets CONSTANT)

public:
    explicit NotificationSettingsController(QObject* parent = nullptr);
    ~NotificationSettingsController() override;

    bool loading() const { return loading_; }
    QVariantMap values() const;
    QString soundPreset() const;
    QString soundLabel() const;
    QString customSoundName() const { return settings_.customSoundName.value_or(QString()); }
    static QVariantList presets();
    const core::NotificationSettings& settings() const { return settings_; }

    Q_INVOKABLE void setValue(const QString& field, bool on);
    // A preset of the picker; the custom file's id opens the file picker until one was picked.
    Q_INVOKABLE void choosePreset(const QString& id);
    Q_INVOKABLE void pickCustomSoundFile();

    Q_INVOKABLE void testSystemNotification();
    Q_INVOKABLE void testChatBubbleAndBadge();
    Q_INVOKABLE void testMatrixPusherConnection();

Q_SIGNALS:
    void changed();
    // The pusher check's findings: account, tokenReady, gateway, registered.
    void pusherChecked(const QVariantMap& report);

private:
    QCoro::Task<void> load();
    QCoro::Task<void> checkPermissions();
    // Shows the record at once and stores it; keeps the social copies in step.
    QCoro::Task<void> save(core::NotificationSettings next);
    QCoro::Task<void> selectPreset(core::NotificationSoundPreset preset);
    QCoro::Task<void> selectCustomFile(QString path, QString name);
    QCoro::Task<void> runSystemNotificationTest();
    QCoro::Task<void> runPusherCheck();

    core::NotificationSettings settings_;
    bool loading_ = true;
    // Cleared on destruction, so work finishing later leaves the page alone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace tessaly::features::settings
