#pragma once

#include "features/settings/logic/theme_choice.h"

#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::settings {

// The theme store: the catalogue's dark and light presets and the current
// one, whose colours the store itself is drawn in.
class ThemeStoreController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantMap current READ current NOTIFY changed)
    Q_PROPERTY(QVariantList darkPresets READ darkPresets CONSTANT)
    Q_PROPERTY(QVariantList lightPresets READ lightPresets CONSTANT)

public:
    explicit ThemeStoreController(QObject* parent = nullptr);
    ThemeStoreController(platform::ProviderContainer& providers, QObject* parent = nullptr);

    QVariantMap current() const;
    QVariantList darkPresets() const;
    QVariantList lightPresets() const;

    // The preset with its mode and the closest accent; also for the current one.
    Q_INVOKABLE void applyPreset(const QString& id);

Q_SIGNALS:
    void changed();

private:
    ThemeChoice choice_;
    std::vector<platform::Subscription> subscriptions_;
};

} // namespace tessaly::features::settings
