/*
 * Publishes a homeserver discovery as observable state: loading first, then the found info or an
 * error text, with the same info or nothing returned to the caller. The provider builds the
 * notifier on the shared MatrixService instance.
 */
#include "core/matrix/homeserver_discovery_notifier.h"

#include "core/utils/error_type_name.h"

namespace tessaly::core {

const platform::Provider<HomeserverDiscoveryNotifier> homeserverDiscoveryProvider{
    QStringLiteral("homeserverDiscoveryProvider"),
    [](platform::ProviderContainer&) { return std::make_unique<HomeserverDiscoveryNotifier>(MatrixService::instance()); }};

QCoro::Task<std::optional<HomeserverInfo>> HomeserverDiscoveryNotifier::discover(QString serverName)
{
    set(HomeserverDiscoveryState{true, std::nullopt, std::nullopt});
    std::exception_ptr failure;
    try {
        const auto state = service_.currentState();
        // A service without a client, not yet ready or in error is initialized first; a failure
        // there ends up in the state as well.
        if (!service_.clientOrNull() || state == MatrixServiceState::uninitialized
            || state == MatrixServiceState::initializing || state == MatrixServiceState::error)
            co_await service_.initialize();
        const HomeserverInfo info = co_await service_.discoverHomeserver(serverName);
        set(HomeserverDiscoveryState{false, info, std::nullopt});
        co_return info;
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    set(HomeserverDiscoveryState{false, std::nullopt, errorText(failure)});
    co_return std::nullopt;
}

} // namespace tessaly::core
