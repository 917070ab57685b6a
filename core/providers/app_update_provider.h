/*
 * Declares the notifier that owns the update service and republishes its state to observers.
 */
#pragma once

#include "core/services/app_update_state.h"
#include "platform/state/observable.h"
#include "platform/state/provider_container.h"

#include <memory>

namespace tessaly::core {

class AppUpdateService;

// The app's one update service and its current state.
class AppUpdateNotifier : public platform::ObservableValue<AppUpdateState> {
public:
    explicit AppUpdateNotifier(std::unique_ptr<AppUpdateService> service, QObject* parent = nullptr);
    // Defined in the source file, because destroying the unique_ptr needs the complete
    // AppUpdateService, which is only declared here.
    ~AppUpdateNotifier() override;

    AppUpdateService& service() { return *service_; }

private:
    std::unique_ptr<AppUpdateService> service_;
};

extern const platform::Provider<AppUpdateNotifier> appUpdateProvider;

} // namespace tessaly::core
