/*
 * Turns a screen's name into the page that a route shows, and supplies the helpers that the route
 * groups are written with. A route made by screenRoute() collects its parameters when visited and
 * calls screenPage(), which asks lookUpScreen() for the view and may thereby load a feature
 * module. The outcome is the screen itself, the screen inside the rail wrapper, the error page for
 * a module that failed, or the page for an unavailable screen.
 */
#include "app/routes/route_pages.h"

#include "app/feature_modules.h"

#include <QFile>
#include <QStringList>

namespace tessaly::app::routes {

// Tries the folders in order and stops at the first that holds the screen, so a name found in two
// folders resolves to the earlier one. A screen whose folder is not listed here is never found,
// even if its QML file exists.
ScreenLookup lookUpScreen(const QString& screen)
{
    static const QStringList folders{QStringLiteral("Tessaly/Auth/screens"), QStringLiteral("Tessaly/Settings/screens"),
                                     QStringLiteral("Tessaly/Home/frame"), QStringLiteral("Tessaly/Home/room_tools"),
                                     QStringLiteral("Tessaly/Security/screens"),
                                     QStringLiteral("Tessaly/Chat/room_shell"), QStringLiteral("Tessaly/Chat/room_tools"),
                                     QStringLiteral("Tessaly/Chat/polls_tasks"), QStringLiteral("Tessaly/Chat/voice"),
                                     QStringLiteral("Tessaly/Chat/prototype"),
                                     QStringLiteral("Tessaly/Ai/screens"), QStringLiteral("Tessaly/Ai/config"),
                                     QStringLiteral("Tessaly/Ai/compose"), QStringLiteral("Tessaly/Ai/editor"),
                                     QStringLiteral("Tessaly/Calls/screens"),
                                     QStringLiteral("Tessaly/Contacts/screens"), QStringLiteral("Tessaly/Social/screens"),
                                     QStringLiteral("Tessaly/Profile/screens"), QStringLiteral("Tessaly/Profile/wall"),
                                     QStringLiteral("Tessaly/Qr/screens"), QStringLiteral("Tessaly/Media/screens"),
                                     QStringLiteral("Tessaly/Discover/screens"),
                                     QStringLiteral("Tessaly/Notifications/screens"), QStringLiteral("Tessaly/Cloud/screens")};
    // May be null; then only the files already in the resources are considered.
    FeatureModules* modules = FeatureModules::installed();
    for (const QString& folder : folders) {
        const QString view = folder + u'/' + screen;
        // A file already in the resources needs no module load. For LoginScreen the first path
        // tried is ":/qt/qml/Tessaly/Auth/screens/LoginScreen.qml".
        if (QFile::exists(QStringLiteral(":/qt/qml/") + view + QStringLiteral(".qml")))
            return {.view = view};
        if (modules && modules->lists(view)) {
            // A result that tests true is handled as a failure. It ends the search, so later
            // folders are not tried, and the module is reported in dotted form, "Tessaly/Social"
            // becoming "Tessaly.Social".
            if (modules->load(view))
                return {.failedModule = moduleOfView(view).replace(u'/', u'.')};
            return {.view = view};
        }
    }
    // Both fields stay empty, which screenPage() takes to mean that the screen is not built.
    return {};
}

std::optional<QString> builtScreenView(const QString& screen)
{
    // Drops the reason: an unknown screen and one whose module failed to load both give nullopt.
    // The call can load a module, just as lookUpScreen() can.
    return lookUpScreen(screen).view;
}

Page screenPage(const RouterState& state, const QString& screen, QVariantMap parameters, std::optional<Rail> rail)
{
    const ScreenLookup lookup = lookUpScreen(screen);
    if (const auto& view = lookup.view) {
        if (!rail)
            return Page{*view, parameters};
        // The wrapper receives the screen as a URL with its parameters nested under one key, so
        // they do not mix with the wrapper's own properties. A rail without a section passes an
        // empty section name.
        return Page{kRailScreenView,
                    {{QStringLiteral("screenUrl"), QStringLiteral("qrc:/qt/qml/") + *view + QStringLiteral(".qml")},
                     {QStringLiteral("screenParameters"), parameters},
                     {QStringLiteral("section"), rail->section ? core::webNavSectionName(*rail->section) : QString()}}};
    }
    // Has to come before the fallback below, which would otherwise present a failed module as a
    // screen that is not built.
    if (lookup.failedModule)
        return Page{kRouteErrorView, {{QStringLiteral("message"), loadFailureText(*lookup.failedModule)}}};
    // "rail" and "railSection" are separate so that three cases stay distinct: no rail, a rail
    // without a section (true with an invalid QVariant), and a rail with one.
    return Page{
        kScreenUnavailableView,
        {{QStringLiteral("routeName"), state.name},
         {QStringLiteral("routePath"), state.fullPath},
         {QStringLiteral("screen"), screen},
         {QStringLiteral("parameters"), parameters},
         {QStringLiteral("rail"), rail.has_value()},
         {QStringLiteral("railSection"), rail && rail->section ? QVariant::fromValue(*rail->section) : QVariant()}}};
}

QString loadFailureText(const QString& module)
{
    return QStringLiteral("Không tải được màn hình này (mô-đun %1). Chi tiết có trong nhật ký ứng dụng.").arg(module);
}

Page routeErrorPage(const RouterState& state)
{
    return Page{kRouteErrorView,
                {{QStringLiteral("message"), QStringLiteral("Page not found: ") + state.location.text}}};
}

Route screenRoute(QString path, QString screen, ScreenOptions options)
{
    // Copied before the call because the lambda's capture moves options away, and the order in
    // which arguments are evaluated is not fixed. Reading options.name inside the call could find
    // it already emptied.
    QString name = options.name;
    return builderRoute(
        std::move(path), std::move(name),
        [screen = std::move(screen), options = std::move(options)](const RouterState& state, const ViewContext&) {
            // A fresh copy for each page, so one visit's path values do not stay in the route.
            // Path parameters go in second and replace a fixed parameter of the same name.
            QVariantMap parameters = options.parameters;
            for (const auto& [screenParameter, pathParameter] : options.fromPath)
                parameters.insert(screenParameter, state.pathParameter(pathParameter));
            return screenPage(state, screen, parameters, options.rail);
        });
}

Route builderRoute(QString path, QString name, platform::router::PageBuilder builder)
{
    return Route{std::move(path), std::move(name), std::move(builder), {}};
}

Route redirectRoute(QString path, QString target)
{
    // The name and the page builder stay empty; the redirect alone makes up this route.
    return Route{std::move(path), {}, {}, [target = std::move(target)](const RouterState&) {
                     return std::optional<QString>(target);
                 }};
}

void insertIfPresent(QVariantMap& parameters, const QString& name, const std::optional<QString>& value)
{
    // Tests presence, not content: an empty string that is present is still inserted.
    if (value)
        parameters.insert(name, *value);
}

} // namespace tessaly::app::routes
