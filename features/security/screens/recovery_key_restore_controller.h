#pragma once

#include "features/security/models/other_device_list.h"
#include "features/security/screens/security_screen_controller.h"

#include <QCoroTask>
#include <QHash>
#include <QTimer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>

namespace tessaly::features::security {

// Gives this device the account's message keys: with the recovery key, the
// security passphrase, or a verification with another device. One restore
// runs at a time; a restore whose screen or account went away changes nothing.
class RecoveryKeyRestoreController : public SecurityScreenController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool restoring READ restoring NOTIFY changed)
    Q_PROPERTY(bool slow READ slow NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(bool loadingDevices READ loadingDevices NOTIFY devicesChanged)
    // Maps with deviceId, displayName, verified, detail (ID and IP) and activity.
    Q_PROPERTY(QVariantList devices READ devices NOTIFY devicesChanged)

public:
    explicit RecoveryKeyRestoreController(QObject* parent = nullptr);
    RecoveryKeyRestoreController(platform::ProviderContainer& providers, QObject* parent = nullptr);
    ~RecoveryKeyRestoreController() override;

    // Trimmed, every run of white space one blank; hyphens and case stay.
    static QString normalizeRecoveryKey(const QString& text);
    // At least 24 characters without white space and hyphens.
    static bool isValidKey(const QString& normalized);

    bool restoring() const { return restoring_; }
    bool slow() const { return slow_; }
    QString errorText() const { return errorText_; }
    bool loadingDevices() const { return loadingDevices_; }
    QVariantList devices() const;

    Q_INVOKABLE void restoreWithKey(const QString& text);
    // The passphrase goes as typed; only a blank one is refused.
    Q_INVOKABLE void restoreWithPassphrase(const QString& passphrase);
    Q_INVOKABLE void loadOtherDevices();
    Q_INVOKABLE void clearError();
    Q_INVOKABLE void openDeviceVerification(const QString& deviceId);
    // The verification page opened by openDeviceVerification closed.
    Q_INVOKABLE void deviceVerificationClosed();

Q_SIGNALS:
    void changed();
    void devicesChanged();
    void homeRequested();
    void deviceVerificationRequested(const QString& deviceId);

private:
    using RestoreAction = std::function<QCoro::Task<bool>(E2EENotifier&)>;
    // True while the session's client, user, device and homeserver are those of now.
    std::function<bool()> captureOwnerCheck() const;
    QCoro::Task<void> performRestore(RestoreAction action);
    QCoro::Task<void> loadDevices();
    QCoro::Task<void> afterVerification();
    void setError(const QString& text);

    bool restoring_ = false;
    bool slow_ = false;
    QString errorText_;
    int restoreGeneration_ = 0;
    QTimer slowNotice_;
    bool loadingDevices_ = false;
    std::vector<OtherDeviceRow> devices_;
    QHash<QString, platform::matrix::DeviceInfo> serverDevices_;
};

} // namespace tessaly::features::security
