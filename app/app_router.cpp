/*
 * Gives QML a thin front to the app's router, which holds the page stack; no navigation state is
 * kept here. Most calls pass straight through. The others convert between script and C++: named
 * routes turn maps into a location, pending rooms attach a C++ mode, and a page's answer goes back
 * to a script function. The router's change signal is passed on, which refreshes the location and
 * depth bindings.
 */
#include "app/app_router.h"

#include "app/app_root.h"
#include "app/router_provider.h"
#include "app/routes/room_open_mode.h"
#include "app/routes/route_pages.h"
#include "core/utils/room_route_path.h"
#include "core/services/app_log_service.h"

#include <QJSEngine>
#include <QPointer>

#include <stdexcept>

namespace tessaly::app {

AppRouter::AppRouter(platform::router::Router& router, QObject* parent) : QObject(parent), router_(router)
{
    connect(&router_, &platform::Observable::changed, this, &AppRouter::changed);
}

AppRouter* AppRouter::create(QQmlEngine*, QJSEngine*)
{
    // Needs an installed AppRoot. The QML engine owns the object returned, while the router stays
    // with the container.
    return new AppRouter(AppRoot::instance()->providers().read(routerProvider));
}

QString AppRouter::location() const
{
    return router_.current().location.text;
}
int AppRouter::depth() const
{
    return static_cast<int>(router_.stack().size());
}

void AppRouter::go(const QString& location, const QVariant& extra)
{
    router_.go(location, extra);
}
void AppRouter::push(const QString& location, const QVariant& extra)
{
    router_.push(location, extra);
}
void AppRouter::replace(const QString& location, const QVariant& extra)
{
    router_.replace(location, extra);
}
QString AppRouter::roomPath(const QString& roomId) const
{
    return core::roomRoutePath(roomId);
}
QString AppRouter::builtScreenUrl(const QString& screen) const
{
    const auto view = routes::builtScreenView(screen);
    // A view named "Chat/RoomView" gives "qrc:/qt/qml/Chat/RoomView.qml".
    return view ? QStringLiteral("qrc:/qt/qml/") + *view + QStringLiteral(".qml") : QString();
}

void AppRouter::openPendingRoom(const QString& roomId, bool stacked)
{
    // Made here: the mode would not survive a trip through the view's script.
    const QVariant pending = QVariant::fromValue(RoomOpenMode::pending);
    if (stacked)
        router_.push(core::roomRoutePath(roomId), pending);
    else
        router_.go(core::roomRoutePath(roomId), pending);
}
bool AppRouter::canPop() const
{
    return router_.canPop();
}
void AppRouter::pop()
{
    router_.pop();
}
void AppRouter::pushForAnswer(const QString& location, const QVariant& extra, const QJSValue& onAnswer)
{
    // The answer may come long after this call. The guard turns null if this object has been
    // destroyed by then, and the answer is dropped.
    QPointer<AppRouter> self(this);
    router_.pushForAnswer(location, extra, [self, onAnswer](std::optional<QVariant> answer) {
        QJSEngine* engine = self ? qjsEngine(self) : nullptr;
        if (!engine || !onAnswer.isCallable())
            return;
        // No answer arrives as nullopt and becomes undefined; an empty QVariant still counts as an
        // answer and is converted.
        QJSValue(onAnswer).call({answer ? engine->toScriptValue(*answer) : QJSValue(QJSValue::UndefinedValue)});
    });
}
void AppRouter::popWithAnswer(const QVariant& answer)
{
    router_.popWithAnswer(answer);
}

// The member pointer picks go or push. The location is complete before the router is asked to
// move, so a bad name leaves the page stack as it was.
bool AppRouter::navigateNamed(Navigation navigation, const QString& name, const QVariantMap& pathParameters,
                              const QVariantMap& queryParameters, const QVariant& extra)
{
    platform::router::PathParameters path;
    for (auto it = pathParameters.begin(); it != pathParameters.end(); ++it)
        path.insert(it.key(), it.value().toString());
    // A QVariantMap iterates in key order, so {b: 2, a: 1} yields a=1 before b=2, with the numbers
    // turned into text.
    platform::router::QueryItems query;
    for (auto it = queryParameters.begin(); it != queryParameters.end(); ++it)
        query.append({it.key(), it.value().toString()});
    QString location;
    try {
        // Only std::invalid_argument becomes a false result; other exceptions pass through to the
        // caller.
        location = router_.namedLocation(name, path, query);
    } catch (const std::invalid_argument& e) {
        core::AppLogService::warn(QStringLiteral("Không mở được trang: ") + QString::fromUtf8(e.what()),
                                  QStringLiteral("ROUTER"));
        return false;
    }
    (router_.*navigation)(location, extra);
    return true;
}

bool AppRouter::goNamed(const QString& name, const QVariantMap& pathParameters, const QVariantMap& queryParameters,
                        const QVariant& extra)
{
    return navigateNamed(&platform::router::Router::go, name, pathParameters, queryParameters, extra);
}

bool AppRouter::pushNamed(const QString& name, const QVariantMap& pathParameters, const QVariantMap& queryParameters,
                          const QVariant& extra)
{
    return navigateNamed(&platform::router::Router::push, name, pathParameters, queryParameters, extra);
}

} // namespace tessaly::app
