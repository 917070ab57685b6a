/*
 * Starts the notification service, tracks its start-up and pusher states, and ties the desktop
 * card service to the session the cards act on. initialize() leads to startUp(), which readies the
 * card service, looks for a messaging token and then tries the pusher registration. Both states
 * change through setters that emit a signal, and a second caller of initialize() waits on that
 * signal. A missing client or token ends the registration with a state and a log line, and
 * start-up still reaches ready.
 */
#include "core/notifications/push_notification_service.h"

#include "core/notifications/freedesktop_notification_service.h"
#include "core/notifications/notification_avatar_service.h"
#include "core/notifications/notification_media_preview_service.h"
#include "core/notifications/notification_session.h"
#include "core/notifications/system_notification_service.h"
#include "core/utils/error_type_name.h"
#include "core/utils/copy_of.h"
#include "core/utils/debug_console.h"
#include "platform/notifications/desktop_notifications.h"
#include "platform/plugins/firebase_core_plugin.h"

#include <QCoroSignal>

namespace tessaly::core {

PushNotificationService::PushNotificationService()
{
    setSystemNotifications(
        std::make_unique<FreedesktopNotificationService>(std::make_unique<platform::DesktopNotifications>()));
}

PushNotificationService::~PushNotificationService() = default;

PushNotificationService& PushNotificationService::instance()
{
    static PushNotificationService service;
    return service;
}

void PushNotificationService::setSystemNotifications(std::unique_ptr<SystemNotificationService> system)
{
    system_ = std::move(system);
    // A replaced service has not been initialised yet, so the next ensureSystem() has to run for
    // it again.
    systemReady_ = false;
    // One handler per service: a click runs its action once.
    system_->setResponseHandler([this](const SystemNotificationResponse& response) { handleNotificationResponse(response); });
}

void PushNotificationService::setSession(NotificationSession* session)
{
    session_ = session;
    NotificationAvatarService::instance().setSession(session);
    NotificationMediaPreviewService::instance().setSession(session);
}

SystemNotificationService& PushNotificationService::system() { return *system_; }

// The flag is set only once initialize() has returned, so a throw leaves it false and the next
// call tries again. The exception stops here, which lets start-up go on without a working card
// service.
void PushNotificationService::ensureSystem()
{
    if (systemReady_)
        return;
    try {
        system_->initialize();
        systemReady_ = true;
        debugConsole(QStringLiteral("✅ Local notifications initialized successfully"));
    } catch (const std::exception&) {
        debugConsole(QStringLiteral("⚠️ Error initializing local notifications: ") + errorTypeName(std::current_exception()));
    }
}

// The member is written before the signal because a coroutine waiting in initialize() reads state_
// as soon as it resumes.
void PushNotificationService::setState(PushServiceState state)
{
    state_ = state;
    Q_EMIT stateChanged(state);
}

void PushNotificationService::setPusherState(MatrixPusherRegistrationState state)
{
    pusherState_ = state;
    Q_EMIT pusherStateChanged(state);
}

bool PushNotificationService::messagingAvailable() const { return messaging_ && messaging_->isAvailable(); }

QCoro::Task<void> PushNotificationService::initialize()
{
    if (state_ == PushServiceState::ready)
        co_return;
    // Single-flight: a second caller waits for the start already running.
    while (state_ == PushServiceState::initializing)
        co_await qCoro(this, &PushNotificationService::stateChanged);
    // Read again after the wait: a caller that waited normally finds ready and returns, while the
    // first caller finds uninitialized and does the start itself.
    if (state_ != PushServiceState::ready)
        co_await startUp();
}

QCoro::Task<void> PushNotificationService::startUp()
{
    // Set before the first suspension, so a call to initialize() arriving during the wait below
    // sees a start in progress.
    setState(PushServiceState::initializing);
    ensureSystem();
    if (messagingAvailable())
        token_ = messaging_->messagingToken();
    else
        debugConsole(QStringLiteral("ℹ️ Firebase FCM optional notice: no messaging service on this platform"));
    // The null override makes registration rely on the session. Its outcome is kept in
    // pusherState_ alone and does not hold back ready.
    co_await registerMatrixPusher(nullptr);
    setState(PushServiceState::ready);
}

QCoro::Task<bool> PushNotificationService::requestPermission()
{
    // Only the uninitialized state triggers a start; a call made while one is running answers
    // without waiting for it.
    if (state_ == PushServiceState::uninitialized)
        co_await initialize();
    // The desktop's cards need no permission; only messaging would ask.
    co_return true;
}

QCoro::Task<bool> PushNotificationService::areNotificationsEnabled() { return requestPermission(); }

QCoro::Task<std::optional<QString>> PushNotificationService::getToken()
{
    // A missing token is asked for again on each call, while one already found is kept.
    if (!token_ && messagingAvailable())
        token_ = messaging_->messagingToken();
    co_return copyOf(token_);
}

QCoro::Task<void> PushNotificationService::registerMatrixPusher(platform::matrix::MatrixClient* clientOverride)
{
    // Either an explicit client or a session with a current user will do.
    const bool hasClient = clientOverride || (session_ && session_->currentUserId());
    if (!hasClient) {
        setPusherState(MatrixPusherRegistrationState::waitingForClient);
        debugConsole(QStringLiteral("ℹ️ Matrix client not logged in, skipping pusher registration"));
        co_return;
    }
    const std::optional<QString> token = co_await getToken();
    if (!token || token->isEmpty()) {
        // The desktop never gets a messaging token, so no pusher is registered.
        setPusherState(MatrixPusherRegistrationState::waitingForToken);
        debugConsole(QStringLiteral("ℹ️ FCM token not available, skipping pusher registration"));
        co_return;
    }
    // A token would come only from a messaging service this build has none of.
    setPusherState(MatrixPusherRegistrationState::failed);
    debugConsole(QStringLiteral("⚠️ [Matrix Pusher] Pusher registration note: no push gateway for this platform"));
}

QCoro::Task<void> PushNotificationService::unregisterMatrixPusher(platform::matrix::MatrixClient*)
{
    // Without a token no pusher was registered, so there is none to delete.
    co_return;
}

void PushNotificationService::clearConversationHistory(const std::optional<QString>& userId)
{
    const QString account = userId.value_or(QString());
    NotificationAvatarService::instance().clear(account);
    NotificationMediaPreviewService::instance().clear(account);
}

bool PushNotificationService::isDesktopLayout(int width, int height)
{
    // From 768 up the width decides alone; from 600 to 767 the window must also be wider than
    // high. So 700 by 500 is a desktop layout, 700 by 900 is not, and 768 by 1024 is.
    return width >= 768 || (width >= 600 && width > height);
}

} // namespace tessaly::core
