#include "platform/ui/app_lifecycle.h"

#include <QGuiApplication>

namespace tessaly::platform {
namespace {

AppLifecycleState fromQt(Qt::ApplicationState state)
{
    switch (state) {
    case Qt::ApplicationActive:
        return AppLifecycleState::resumed;
    case Qt::ApplicationInactive:
        return AppLifecycleState::inactive;
    case Qt::ApplicationHidden:
        return AppLifecycleState::hidden;
    case Qt::ApplicationSuspended:
        return AppLifecycleState::paused;
    }
    return AppLifecycleState::inactive;
}

} // namespace

AppLifecycle& AppLifecycle::instance()
{
    static AppLifecycle* lifecycle = new AppLifecycle;
    return *lifecycle;
}

AppLifecycle::AppLifecycle()
{
    if (!qGuiApp)
        return;
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) { report(fromQt(state)); });
    connect(qGuiApp, &QCoreApplication::aboutToQuit, this, [this] { report(AppLifecycleState::detached); });
}

void AppLifecycle::report(AppLifecycleState state)
{
    if (state_ == state)
        return;
    state_ = state;
    Q_EMIT stateChanged(state);
}

} // namespace tessaly::platform
