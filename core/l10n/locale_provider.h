#pragma once

#include "platform/state/observable.h"
#include "platform/state/provider_container.h"

#include <QCoroTask>
#include <QString>

namespace tessaly::core {

// The app's language: the code the user chose, app-wide, "vi" until then. A
// stored code is kept as it is, even one the label set does not support; the
// label set then shows its default language.
class LocaleNotifier : public platform::ObservableValue<QString> {
public:
    explicit LocaleNotifier(QObject* parent = nullptr);

    // The new code applies at once and is then stored. A store that cannot be
    // written throws std::runtime_error; the new code stays applied.
    QCoro::Task<void> setLocale(QString languageCode);
};

extern const platform::Provider<LocaleNotifier> localeProvider;

} // namespace tessaly::core
