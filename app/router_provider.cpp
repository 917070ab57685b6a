/*
 * Joins the route table, the session redirect and the error page into one router configuration.
 * The provider feeds it the live session, while appRouterConfig() takes its sources as arguments
 * and so works with others too.
 */
#include "app/router_provider.h"

#include "app/routes/app_routes.h"
#include "app/routes/route_pages.h"
#include "core/matrix/matrix_service.h"

namespace tessaly::app {

const platform::Provider<platform::router::Router> routerProvider{
    QStringLiteral("routerProvider"), [](platform::ProviderContainer&) {
        // The configuration receives the notifier's address, so the service has to outlive the
        // router.
        auto& session = core::MatrixService::instance();
        return std::make_unique<platform::router::Router>(
            appRouterConfig(liveSessionRedirectSources(), &session.stateNotifier()));
    }};

platform::router::NavigatorKey& rootNavigatorKey()
{
    // Made on first use, so it does not depend on the order of static initialisation.
    static platform::router::NavigatorKey key(QStringLiteral("root"));
    return key;
}

platform::router::RouterConfig appRouterConfig(SessionRedirectSources sources, platform::Observable* refresh)
{
    return {
        .routes = routes::appRoutes(),
        .redirect = sessionRedirect(std::move(sources)),
        .redirectLimit = 5,
        .refreshListenable = refresh,
        .errorBuilder = routes::routeErrorPage,
        .initialLocation = QStringLiteral("/"),
    };
}

} // namespace tessaly::app
