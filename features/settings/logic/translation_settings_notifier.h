#pragma once

#include "features/settings/models/translation_config.h"
#include "platform/state/observable.h"
#include "platform/state/provider_container.h"

#include <QCoroTask>

namespace tessaly::features::settings {

// The device's translation settings: the stored record once read, the
// defaults while none is readable.
class TranslationSettingsNotifier : public platform::ObservableValue<TranslationConfig> {
public:
    static const QString kStorageKey;

    explicit TranslationSettingsNotifier(QObject* parent = nullptr);

    // Shown at once, stored afterwards; a failed write keeps the shown record.
    QCoro::Task<void> updateConfig(TranslationConfig config);
};

extern const platform::Provider<TranslationSettingsNotifier> translationSettingsProvider;

} // namespace tessaly::features::settings
