/*
 * Turns the Matrix session's state into what the chat list screen shows, and loads the signed-in
 * user's profile for the account button. The getters for the body, the error texts and the dot
 * read the providers on each call, so no copy of the state can go stale; only the profile's name
 * and picture are stored here. One subscription emits sessionChanged, and both can start a profile
 * load, as does start() after its initialization. The two coroutines are static and take a
 * QPointer, because the controller can be destroyed while they wait.
 */
#include "features/home/room_list/chat_list_screen_controller.h"

#include "core/matrix/matrix_service_error.h"
#include "core/providers/session_providers.h"
#include "core/services/app_log_service.h"
#include "core/services/guarded_zone.h"
#include "platform/state/view_providers.h"
#include "shared/widgets/feedback/snack_bar_messenger.h"

namespace tessaly::features::home {
namespace {

using core::MatrixServiceState;

// Serves the constructor that QML uses. qFatal ends the program, so the dereference after it is
// not reached with a null pointer.
platform::ProviderContainer& appProviders()
{
    platform::ProviderContainer* providers = platform::viewProviders();
    if (!providers)
        qFatal("ChatListScreenController: the app installs its view providers before views are built");
    return *providers;
}

} // namespace

ChatListScreenController::ChatListScreenController(QObject* parent) : ChatListScreenController(appProviders(), parent) {}

ChatListScreenController::ChatListScreenController(platform::ProviderContainer& providers, QObject* parent)
    : QObject(parent), providers_(&providers)
{
    stateSubscription_ = providers.listen(core::matrixCurrentStateProvider, [this](const auto& holder) {
        Q_EMIT sessionChanged();
        // Only loggedIn starts a load. If syncing counted too, a move from loggedIn to syncing
        // would fetch the profile again.
        if (holder.value() == MatrixServiceState::loggedIn)
            core::spawn(loadProfile(this));
    });
    userSubscription_ = providers.listen(core::currentUserIdProvider, [this](const auto& holder) {
        if (holder.value())
            core::spawn(loadProfile(this));
    });
}

MatrixServiceState ChatListScreenController::state() const
{
    return providers_->read(core::matrixCurrentStateProvider).value();
}

QString ChatListScreenController::body() const
{
    // There is no default branch, so a compiler that checks switches can point out a newly added
    // state. Until such a state gets a case, it shows as "list".
    switch (state()) {
    case MatrixServiceState::loggedOut:
    case MatrixServiceState::uninitialized:
        return QStringLiteral("login");
    case MatrixServiceState::error:
        return QStringLiteral("error");
    case MatrixServiceState::initializing:
    case MatrixServiceState::loggingIn:
        return QStringLiteral("connecting");
    case MatrixServiceState::loggedIn:
    case MatrixServiceState::syncing:
        break;
    }
    return QStringLiteral("list");
}

bool ChatListScreenController::errorOffersSignIn() const
{
    // Asked of the service, which answers without touching a client that is gone.
    return !providers_->read(core::matrixServiceProvider).value()->homeserverUrl();
}

QString ChatListScreenController::errorDetail() const
{
    // The same absence test as in errorOffersSignIn(), so the text asking for a sign-in appears
    // together with the offer of one.
    const std::optional<QString> homeserver = providers_->read(core::matrixServiceProvider).value()->homeserverUrl();
    if (!homeserver)
        return QStringLiteral("Vui lòng đăng nhập để xem tin nhắn");
    return QStringLiteral("Không thể đồng bộ với server ") + *homeserver +
           QStringLiteral(". Vui lòng kiểm tra lại kết nối mạng.");
}

bool ChatListScreenController::sessionStarting() const
{
    const MatrixServiceState current = state();
    return current == MatrixServiceState::uninitialized || current == MatrixServiceState::initializing ||
           current == MatrixServiceState::loggingIn;
}

QString ChatListScreenController::accountName() const
{
    // Once a profile has arrived it wins even without a display name: the result is then empty and
    // not the user id.
    if (hasProfile_)
        return displayName_.value_or(QString());
    const std::optional<QString> userId = providers_->read(core::matrixServiceProvider).value()->userId();
    if (!userId)
        return {};
    // Takes the part before the first colon and drops the @ sign: "@lan:server" gives "@lan" and
    // then "lan".
    return userId->section(u':', 0, 0).remove(u'@');
}

void ChatListScreenController::start()
{
    core::spawn(initializeMatrix(this));
}

void ChatListScreenController::retry()
{
    // The sync start goes to the service the provider holds at this point; the service and the
    // room list stream are invalidated only afterwards.
    providers_->read(core::matrixServiceProvider).value()->startSyncManually();
    providers_->invalidate(core::matrixServiceProvider.name);
    providers_->invalidate(core::roomListStreamProvider.name);
}

QCoro::Task<void> ChatListScreenController::initializeMatrix(QPointer<ChatListScreenController> self)
{
    core::MatrixService* service = self->providers_->read(core::matrixServiceProvider).value();
    // A session past uninitialized is not initialized a second time; control goes straight to the
    // profile load.
    if (self->state() == MatrixServiceState::uninitialized) {
        // Declared outside the try block so that both handlers share the one report after it.
        std::optional<QString> failure;
        try {
            co_await service->initialize();
        } catch (const core::MatrixServiceError& error) {
            // This error's own message reaches the user, while the next handler shows a fixed text
            // and leaves the exception's words to the log.
            failure = error.message();
            core::AppLogService::error(QStringLiteral("Không khởi tạo được Matrix từ màn hình danh sách chat"),
                                       QString::fromUtf8(error.what()), std::nullopt, QStringLiteral("MATRIX"));
        } catch (const std::exception& error) {
            failure = QStringLiteral("Không thể khởi tạo kết nối bảo mật. Vui lòng tải lại ứng dụng.");
            core::AppLogService::error(QStringLiteral("Không khởi tạo được Matrix từ màn hình danh sách chat"),
                                       QString::fromUtf8(error.what()), std::nullopt, QStringLiteral("MATRIX"));
        }
        if (failure) {
            // The controller may have gone during the wait, and view_ is null when unset or
            // destroyed. Without a view or a messenger the failure stands in the log alone.
            if (self && self->view_)
                if (auto* messenger = widgets::SnackBarMessenger::nearest(self->view_))
                    messenger->showSnackBar({.message = *failure, .error = true});
            co_return;
        }
    }
    if (self)
        co_await loadProfile(self);
}

// Sets all the fields before emitting profileChanged, so bindings that read on the signal see the
// new name and picture together. Loads can overlap, since the listeners and the start-up each
// begin their own; the last one to finish decides the fields.
QCoro::Task<void> ChatListScreenController::loadProfile(QPointer<ChatListScreenController> self)
{
    if (!self)
        co_return;
    core::MatrixService* service = self->providers_->read(core::matrixServiceProvider).value();
    const std::optional<core::MatrixProfile> profile = co_await service->getCurrentUserProfile();
    // Checked again because the controller may have been destroyed during the wait. An absent
    // profile keeps the earlier values and emits nothing.
    if (!self || !profile)
        co_return;
    self->hasProfile_ = true;
    self->displayName_ = profile->displayName;
    // A profile without a picture clears the url of the one before.
    self->avatarUrl_ = profile->avatarUrl.value_or(QString());
    Q_EMIT self->profileChanged();
}

} // namespace tessaly::features::home
