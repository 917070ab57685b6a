#pragma once

#include "core/theme/app_text_scaler.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace tessaly::platform {
class ProviderContainer;
}

namespace tessaly::app {

// What the root view's QML reads of the app: the provider container and the
// ambient text scaling. One per process; tests install their own.
class AppRoot : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(double textScaleFactor READ textScaleFactor NOTIFY textScalerChanged)
    // The app's own root runs the post-login encryption gate; views shown
    // alone (tests) leave it off, so that its dialog does not cover them.
    Q_PROPERTY(bool encryptionGateEnabled READ encryptionGateEnabled WRITE setEncryptionGateEnabled NOTIFY
                   encryptionGateEnabledChanged)

public:
    explicit AppRoot(platform::ProviderContainer& providers, QObject* parent = nullptr);

    static AppRoot* create(QQmlEngine*, QJSEngine*);
    static AppRoot* instance();
    static void setInstance(AppRoot* root);

    platform::ProviderContainer& providers() const { return providers_; }

    core::AppTextScaler textScaler() const { return textScaler_; }
    double textScaleFactor() const { return textScaler_.textScaleFactor(); }
    // Announces only a scaler that differs, so text does not relayout for nothing.
    void setTextScaler(const core::AppTextScaler& scaler);

    bool encryptionGateEnabled() const { return encryptionGateEnabled_; }
    void setEncryptionGateEnabled(bool enabled);

    Q_INVOKABLE double scaleFont(double size) const { return textScaler_.scale(size); }
    // Keeps the text scaler's factor at the appearance settings' font size scale.
    void followAppearanceSettings();
    // A theme width of 0 or less means the theme sets none.
    Q_INVOKABLE double snackBarWidth(double windowWidth, double themeWidth) const;

Q_SIGNALS:
    void textScalerChanged();
    void encryptionGateEnabledChanged();

private:
    platform::ProviderContainer& providers_;
    core::AppTextScaler textScaler_;
    bool followsAppearance_ = false;
    bool encryptionGateEnabled_ = false;
};

} // namespace tessaly::app
