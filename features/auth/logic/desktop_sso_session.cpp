#include "features/auth/logic/desktop_sso_session.h"

#include "core/matrix/matrix_auth_notifier.h"
#include "core/matrix/matrix_service.h"
#include "core/providers/session_providers.h"
#include "core/rooms/matrix_room_service.h"
#include "core/services/system_launcher.h"
#include "core/utils/debug_console.h"
#include "platform/state/provider_container.h"

namespace tessaly::features::auth {
namespace {

QCoro::Task<std::optional<QString>> signInWithToken(QString baseUrl, QString token,
                                                    core::SsoAccountConfirmation confirm,
                                                    platform::ProviderContainer* providers)
{
    const QString failed = QStringLiteral("Đăng nhập SSO không thành công.");
    if (!providers)
        co_return failed;
    auto& notifier = providers->read(core::matrixAuthProvider);
    const bool signedIn = co_await notifier.loginWithToken(baseUrl, token.trimmed(), std::move(confirm));
    if (signedIn)
        co_return std::nullopt;
    co_return notifier.value().error.value_or(failed);
}

} // namespace

DesktopSsoLoopbackFactory desktopSsoLoopbackFactory(QString baseUrl, QString identityProviderId)
{
    core::debugConsole(QStringLiteral("🚀 Opening desktop SSO in the system browser for ") + baseUrl
                       + QStringLiteral(" (idp: ") + identityProviderId + QStringLiteral(")"));
    std::optional<QString> provider;
    if (!identityProviderId.isEmpty())
        provider = identityProviderId;
    DesktopSsoLoopback::UrlBuilder builder = [baseUrl, provider](const QUrl& callbackUri) {
        return QUrl(core::MatrixService::instance().getSsoRedirectUrl(callbackUri.toString(QUrl::FullyEncoded), baseUrl,
                                                                      provider),
                    QUrl::StrictMode);
    };
    return [builder] {
        return std::make_shared<DesktopSsoLoopback>(builder, core::SystemLauncher::open, std::chrono::seconds(300));
    };
}

DesktopSsoSignIn desktopSsoSignIn(QString baseUrl, platform::ProviderContainer* providers)
{
    return [baseUrl, providers](QString token, core::SsoAccountConfirmation confirm) {
        return signInWithToken(baseUrl, std::move(token), std::move(confirm), providers);
    };
}

void refreshProvidersForNewSession(platform::ProviderContainer& providers)
{
    if (auto* rooms = core::MatrixRoomService::existing())
        rooms->resetForNewAccount();
    for (const QString& name : {core::matrixServiceProvider.name, core::matrixRoomServiceProvider.name,
                                core::roomListStreamProvider.name, core::roomListProvider.name,
                                core::currentUserIdProvider.name, core::matrixAuthProvider.name})
        providers.invalidate(name);
}

} // namespace tessaly::features::auth
