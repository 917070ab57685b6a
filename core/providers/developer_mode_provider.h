#pragma once

#include "platform/state/observable.h"
#include "platform/state/provider_container.h"

#include <QCoroTask>

namespace tessaly::core {

// Whether developer mode is on; off until the stored flag loads.
class DeveloperModeNotifier : public platform::ObservableValue<bool> {
public:
    explicit DeveloperModeNotifier(QObject* parent = nullptr);

    QCoro::Task<void> setEnabled(bool enabled);
};

extern const platform::Provider<DeveloperModeNotifier> developerModeProvider;

} // namespace tessaly::core
