#pragma once

#include "platform/router/route.h"

#include <QList>

namespace tessaly::app::routes {

using RouteList = QList<platform::router::Route>;

// Every route of the app, top-level and in this order.
RouteList appRoutes();

// The groups of the table, by feature.
RouteList accountRoutes(); // sign-in, onboarding, recovery, encryption, sessions
RouteList chatRoutes();    // home, rooms, chat tools and calls
RouteList socialRoutes();  // feed and posts
RouteList peopleRoutes();  // contacts, discover, search, media and profile
RouteList settingsRoutes();
RouteList aiRoutes(); // AI, faces and birthdays

} // namespace tessaly::app::routes
