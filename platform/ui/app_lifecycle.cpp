/*
 * Translates Qt's application state into AppLifecycleState and announces changes. Both Qt signals
 * end in report(), which drops repeats and stores the state before it emits, so a listener that
 * asks state() sees the new value.
 */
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
    // Never deleted, so it stays usable while other statics are destroyed.
    static AppLifecycle* lifecycle = new AppLifecycle;
    return *lifecycle;
}

AppLifecycle::AppLifecycle()
{
    // A checked cast: without a GUI the application is a plain QCoreApplication.
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    // The signals are connected only if the application exists at the first instance() call; later
    // calls do not try again.
    if (!app)
        return;
    connect(app, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) { report(fromQt(state)); });
    connect(app, &QCoreApplication::aboutToQuit, this, [this] { report(AppLifecycleState::detached); });
}

void AppLifecycle::report(AppLifecycleState state)
{
    if (state_ == state)
        return;
    state_ = state;
    Q_EMIT stateChanged(state);
}

} // namespace tessaly::platform
