#pragma once

#include "platform/router/location.h"
#include "platform/router/route_pattern.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace tessaly::platform::router {

// Everything the router knows of one location being resolved or shown.
struct RouterState {
    Location location;
    QVariant extra;          // the navigation extra, invalid when none was given
    QString name;            // of the matched route, empty when it has none
    QString fullPath;        // pattern of the matched route, empty when none matched
    QString matchedLocation; // the whole path: every route is top-level
    PathParameters pathParameters;
    QString pageKey;              // set once the location is on the stack
    std::optional<QString> error; // why nothing can be shown for the location
    int routeIndex = -1;          // in the router's route list

    const QString& path() const { return location.path; }
    // The value of a path parameter, empty when the pattern has none by that name.
    QString pathParameter(const QString& name) const { return pathParameters.value(name); }
    std::optional<QString> queryParameter(const QString& name) const { return location.queryParameter(name); }
};

} // namespace tessaly::platform::router
