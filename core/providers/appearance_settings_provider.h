#pragma once

#include "core/theme/appearance_settings.h"
#include "platform/state/observable.h"
#include "platform/state/provider_container.h"

#include <QCoroTask>

namespace tessaly::core {

// The appearance choices, kept under the "app_" preference keys; starts with
// the defaults and loads the stored values at once.
class AppearanceSettingsNotifier : public platform::ObservableValue<AppearanceSettings> {
public:
    explicit AppearanceSettingsNotifier(QObject* parent = nullptr);

    // Shows the new settings at once, then writes every field.
    QCoro::Task<void> update(AppearanceSettings settings);

private:
    void loadSettings();
};

extern const platform::Provider<AppearanceSettingsNotifier> appearanceSettingsProvider;

} // namespace tessaly::core
