#pragma once

#include "app/routes/web_nav_section.h"
#include "core/utils/held_value.h"
#include "platform/router/route.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantMap>
#include <optional>
#include <utility>

namespace tessaly::app::routes {

using platform::router::Page;
using platform::router::Route;
using platform::router::RouterState;
using platform::router::ViewContext;

// The QML views the routes show for now.
inline const QString kScreenUnavailableView = QStringLiteral("ScreenUnavailablePage");
inline const QString kRouteErrorView = QStringLiteral("RouteErrorPage");
// A built screen of a route with the rail, inside the rail wrapper.
inline const QString kRailScreenView = QStringLiteral("Tessaly/Home/frame/RailScreenPage");

// A screen sits inside the navigation rail wrapper, which highlights the
// given section or, without one, the active section.
struct Rail {
    std::optional<WebNavSection> section;
};

// A built screen is shown with its parameters as the view's properties.
// Until a screen is built, its route shows the shared page that says so,
// carrying the screen's name and the parameters the screen is to be given.
// The view of a screen that a feature module holds ("Tessaly/Auth/screens/LoginScreen",
// "Tessaly/Home/frame/HomeScreen"). A module the app loads on first use is
// loaded here; when that fails, the route shows the route error page.
struct ScreenLookup {
    std::optional<QString> view;
    std::optional<QString> failedModule; // "Tessaly.Social"
};
ScreenLookup lookUpScreen(const QString& screen);
std::optional<QString> builtScreenView(const QString& screen);
// What the user reads where a screen of the module cannot be shown.
QString loadFailureText(const QString& module);

Page screenPage(const RouterState& state, const QString& screen, QVariantMap parameters = {},
                std::optional<Rail> rail = std::nullopt);

// "Page not found: " and the whole location.
Page routeErrorPage(const RouterState& state);

struct ScreenOptions {
    QString name;
    std::optional<Rail> rail;
    QVariantMap parameters;                      // given as they stand
    QList<std::pair<QString, QString>> fromPath; // screen parameter, path parameter
};

// A route whose screen takes fixed parameters and path parameters.
Route screenRoute(QString path, QString screen, ScreenOptions options = {});
// A route that builds its page from the whole state.
Route builderRoute(QString path, QString name, platform::router::PageBuilder builder);
// A route that shows nothing and always sends to the target.
Route redirectRoute(QString path, QString target);

// The extra when it holds a T; any other extra counts as none.
template <class T> std::optional<T> extraAs(const QVariant& extra)
{
    return core::heldValue<T>(extra);
}

// Sets the parameter only when the value is present.
void insertIfPresent(QVariantMap& parameters, const QString& name, const std::optional<QString>& value);

} // namespace tessaly::app::routes
