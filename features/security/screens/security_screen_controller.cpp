#include "features/security/screens/security_screen_controller.h"

#include "core/matrix/matrix_service.h"
#include "features/security/providers/e2ee_provider.h"
#include "platform/state/view_providers.h"
#include "shared/widgets/feedback/snack_bar_messenger.h"

#include <QClipboard>
#include <QGuiApplication>

namespace tessaly::features::security {

SecurityScreenController::SecurityScreenController(QObject* parent)
    : SecurityScreenController(*platform::viewProviders(), parent)
{
}

SecurityScreenController::SecurityScreenController(platform::ProviderContainer& providers, QObject* parent)
    : QObject(parent), providers_(providers)
{
}

void SecurityScreenController::setView(QQuickItem* view)
{
    if (view_ == view)
        return;
    view_ = view;
    Q_EMIT viewChanged();
}

void SecurityScreenController::showSnackBar(const QString& text, Tone tone, std::chrono::milliseconds duration) const
{
    auto* messenger = widgets::SnackBarMessenger::nearest(view_);
    if (!messenger)
        return;
    widgets::SnackBarRequest request{.message = text, .error = tone == Tone::error, .duration = duration};
    if (tone == Tone::success)
        request.background = QColor(0xFF22C55E);
    else if (tone == Tone::warning)
        request.background = QColor(0xFFF59E0B);
    messenger->showSnackBar(std::move(request));
}

void SecurityScreenController::copyToClipboard(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

E2EENotifier& SecurityScreenController::e2ee() const
{
    return providers_.read(e2eeProvider);
}

QCoro::Task<bool> SecurityScreenController::accountMayHaveExistingKeys() const
{
    bool mayHaveKeys = true;
    try {
        const ExistingKeysGuard guard = providers_.read(existingKeysGuardProvider).value();
        mayHaveKeys = co_await guard();
    } catch (const std::exception&) {
        mayHaveKeys = true;
    }
    co_return mayHaveKeys;
}

QCoro::Task<bool> SecurityScreenController::signedInWithSso()
{
    bool sso = false;
    try {
        sso = co_await core::MatrixService::instance().isSsoSession();
    } catch (const std::exception&) {
        sso = false;
    }
    co_return sso;
}

} // namespace tessaly::features::security
