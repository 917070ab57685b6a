#pragma once

#include "core/notifications/notification_sound_preset.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace tessaly::features::chat {

// The room settings dialog: the room's name and topic (the room's own, for
// every member), the user's notification level, sound and media AI consent,
// and what the user's role allows. It reads the room once, when it opens.
class RoomSettingsController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString roomId READ roomId WRITE setRoomId NOTIFY changed)
    // Whether the user may change the name and topic; the caller asks the room service.
    Q_PROPERTY(bool canEdit READ canEdit WRITE setCanEdit NOTIFY changed)
    Q_PROPERTY(QString languageCode READ languageCode WRITE setLanguageCode NOTIFY changed)
    Q_PROPERTY(QString displayName READ displayName NOTIFY changed)
    Q_PROPERTY(QString avatarUrl READ avatarUrl NOTIFY changed)
    Q_PROPERTY(bool isDirect READ isDirect NOTIFY changed)
    Q_PROPERTY(bool encrypted READ encrypted NOTIFY changed)
    Q_PROPERTY(int powerLevel READ powerLevel NOTIFY changed)
    Q_PROPERTY(QString initialTopic READ initialTopic NOTIFY changed)
    Q_PROPERTY(QString roomVersion READ roomVersion NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QStringList tabLabels READ tabLabels NOTIFY changed)
    Q_PROPERTY(QString roleBadge READ roleBadge NOTIFY changed)
    // "leader", "deputy", "member" or "direct".
    Q_PROPERTY(QString role READ role NOTIFY changed)
    Q_PROPERTY(QString roleText READ roleText NOTIFY changed)
    Q_PROPERTY(QString generalNote READ generalNote NOTIFY changed)
    // Maps of title, description, allowed and badge.
    Q_PROPERTY(QVariantList permissionRows READ permissionRows NOTIFY changed)
    // 0 every message, 1 mentions only, 2 none.
    Q_PROPERTY(int notificationLevel READ notificationLevel NOTIFY changed)
    // The display names of the sounds a room may have, in their order.
    Q_PROPERTY(QStringList soundPresetNames READ soundPresetNames CONSTANT)
    // The room's sound among them; -1 for the user's own file, which is not offered.
    Q_PROPERTY(int soundPresetIndex READ soundPresetIndex NOTIFY changed)
    // "none", "oneTime" or "alwaysForRoom".
    Q_PROPERTY(QString aiConsent READ aiConsent NOTIFY changed)
    Q_PROPERTY(QString aiConsentText READ aiConsentText NOTIFY changed)
    Q_PROPERTY(bool saving READ saving NOTIFY changed)

public:
    static constexpr int kFeedbackMs = 4000;

    explicit RoomSettingsController(QObject* parent = nullptr);

    QString roomId() const { return roomId_; }
    void setRoomId(const QString& roomId);
    bool canEdit() const { return canEdit_; }
    void setCanEdit(bool canEdit);
    QString languageCode() const { return languageCode_; }
    void setLanguageCode(const QString& code);
    QString displayName() const { return displayName_; }
    QString avatarUrl() const { return avatarUrl_; }
    bool isDirect() const { return direct_; }
    bool encrypted() const { return encrypted_; }
    int powerLevel() const { return powerLevel_; }
    QString initialTopic() const { return topic_; }
    QString roomVersion() const { return version_; }
    QString title() const;
    QStringList tabLabels() const;
    QString roleBadge() const;
    QString role() const;
    QString roleText() const;
    QString generalNote() const;
    QVariantList permissionRows() const;
    int notificationLevel() const { return level_; }
    static QStringList soundPresetNames();
    int soundPresetIndex() const;
    QString aiConsent() const;
    QString aiConsentText() const;
    bool saving() const { return saving_; }

    void classBegin() override {}
    void componentComplete() override;

    // The room service's canChangeRoomInfo for the room; false without the service.
    Q_INVOKABLE bool userMayEdit() const;
    // Reads the room again: the dialog calls it each time it opens.
    Q_INVOKABLE void load();
    Q_INVOKABLE void save(const QString& name, const QString& topic);
    Q_INVOKABLE void setNotificationLevel(int level);
    // Stored for the signed-in user; a choice equal to their own sound keeps none for the room.
    Q_INVOKABLE void setSoundPreset(int index);
    Q_INVOKABLE void playSoundSample();
    Q_INVOKABLE void revokeAiConsent();

Q_SIGNALS:
    void changed();
    void feedback(const QString& text, int durationMs, bool error);

private:
    std::optional<QString> ownUserId() const;

    QString roomId_;
    bool canEdit_ = false;
    bool completed_ = false;
    QString languageCode_ = QStringLiteral("vi");
    QString displayName_;
    QString avatarUrl_;
    bool direct_ = false;
    bool encrypted_ = false;
    int powerLevel_ = 0;
    QString topic_;
    QString version_;
    int level_ = 0;
    core::NotificationSoundPreset sound_ = core::NotificationSoundPreset::systemDefault;
    int consent_ = 0;
    bool saving_ = false;
};

} // namespace tessaly::features::chat
