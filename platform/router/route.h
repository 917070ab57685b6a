#pragma once

#include "platform/router/router_state.h"

#include <QList>
#include <QSizeF>
#include <QVariantMap>
#include <functional>
#include <optional>

namespace tessaly::platform {
class Observable;
}

namespace tessaly::platform::router {

// What a page is built for: the size of the view it is shown in.
struct ViewContext {
    QSizeF size;
};

// What a route shows: a view of the app's QML module by type name, the
// properties it is created with, and whether it arrives with a transition.
struct Page {
    QString view;
    QVariantMap properties;
    bool animated = true;
    bool operator==(const Page&) const = default;
};

// A redirect answers the location to go to instead, or none to stay.
using Redirect = std::function<std::optional<QString>(const RouterState&)>;
using PageBuilder = std::function<Page(const RouterState&, const ViewContext&)>;

struct Route {
    QString path;
    QString name;
    PageBuilder builder; // may be empty for a route that only redirects
    Redirect redirect;   // runs after the router's own redirect
};

struct RouterConfig {
    QList<Route> routes;
    Redirect redirect; // runs first for every location, matched or not
    int redirectLimit = 5;
    Observable* refreshListenable = nullptr; // each change re-resolves the current location
    std::function<Page(const RouterState&)> errorBuilder;
    QString initialLocation = QStringLiteral("/");
};

} // namespace tessaly::platform::router
