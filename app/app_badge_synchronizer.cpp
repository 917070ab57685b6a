/*
 * Brings the app badge up to date whenever the count, the session, the settings or the app's
 * foreground state changes. componentComplete makes the connections once QML has finished building
 * the object, and every handler funnels into sync, which reads session, settings and count afresh.
 * No state is kept here, so the order in which the signals arrive does not matter.
 */
#include "app/app_badge_synchronizer.h"

#include "app/app_root.h"
#include "core/matrix/matrix_service.h"
#include "core/notifications/app_badge_service.h"
#include "core/notifications/notification_settings_service.h"
#include "core/providers/session_providers.h"
#include "platform/ui/app_lifecycle.h"

#include <QTimer>

namespace tessaly::app {

AppBadgeSynchronizer::AppBadgeSynchronizer(QObject* parent) : QObject(parent) {}

void AppBadgeSynchronizer::componentComplete()
{
    auto& providers = AppRoot::instance()->providers();
    // Only an unread change goes through unforced; the other sources can fire while the count
    // stays the same.
    connect(&providers.read(core::totalUnreadCountProvider), &platform::Observable::changed, this,
            [this] { sync(false); });
    connect(&providers.read(core::matrixPresenceRevisionProvider), &platform::Observable::changed, this,
            [this] { sync(true); });
    connect(&core::MatrixService::instance(), &core::MatrixService::stateChanged, this, [this] { sync(true); });
    connect(&core::NotificationSettingsService::instance(), &core::NotificationSettingsService::changes, this,
            [this] { sync(true); });
    connect(&platform::AppLifecycle::instance(), &platform::AppLifecycle::stateChanged, this,
            [this](platform::AppLifecycleState state) {
                if (state == platform::AppLifecycleState::resumed)
                    sync(true);
            });
    // The first sync waits for the first frame's turn of the event loop.
    QTimer::singleShot(0, this, [this] { sync(false); });
}

void AppBadgeSynchronizer::sync(bool force)
{
    const auto& session = core::MatrixService::instance();
    // Signed out there may be no user id, and the lookup then runs with a null string.
    const auto settings =
        core::NotificationSettingsService::instance().getSettingsForUser(session.userId().value_or(QString()));
    // A signed-out session counts as 0 whatever the provider still holds: after a logout at 7
    // unread, the next sync sends 0.
    const int count = session.isLoggedIn()
                          ? AppRoot::instance()->providers().read(core::totalUnreadCountProvider).value()
                          : 0;
    core::AppBadgeService::instance().updateBadgeCount(count, settings.enableAppBadge, force);
}

} // namespace tessaly::app
