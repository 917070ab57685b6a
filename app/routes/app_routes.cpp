/*
 * Joins the six feature groups into one route list, keeping their order.
 */
#include "app/routes/app_routes.h"

namespace tessaly::app::routes {

RouteList appRoutes()
{
    return accountRoutes() + chatRoutes() + socialRoutes() + peopleRoutes() + settingsRoutes() + aiRoutes();
}

} // namespace tessaly::app::routes
