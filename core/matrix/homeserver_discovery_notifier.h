/*
 * Declares an observable wrapper around homeserver discovery, whose state tells loading, success
 * and failure apart, and the provider that hands it out.
 */
#pragma once

#include "core/matrix/matrix_service.h"
#include "platform/state/observable.h"
#include "platform/state/provider_container.h"

#include <QCoroTask>
#include <optional>

namespace tessaly::core {

struct HomeserverDiscoveryState {
    bool isLoading = false;
    std::optional<HomeserverInfo> info;
    std::optional<QString> error;
    bool operator==(const HomeserverDiscoveryState& other) const
    {
        // Two results count as equal when their baseUrl matches, whatever else HomeserverInfo
        // holds; has_value is compared first so that neither side is dereferenced while empty.
        return isLoading == other.isLoading && error == other.error && info.has_value() == other.info.has_value()
            && (!info || info->baseUrl == other.info->baseUrl);
    }
};

class HomeserverDiscoveryNotifier : public platform::ObservableValue<HomeserverDiscoveryState> {
public:
    explicit HomeserverDiscoveryNotifier(MatrixService& service) : service_(service) {}

    // Never raises; a failure is kept as the state's error.
    QCoro::Task<std::optional<HomeserverInfo>> discover(QString serverName);

private:
    // Not owned; the service must outlive the notifier.
    MatrixService& service_;
};

extern const platform::Provider<HomeserverDiscoveryNotifier> homeserverDiscoveryProvider;

} // namespace tessaly::core
