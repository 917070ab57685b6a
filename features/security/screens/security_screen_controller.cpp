/*
 * Gives the encryption pages shared access to the clipboard, the encryption state holder and two
 * account checks, which turn a standard exception into a fixed answer.
 */
#include "features/security/screens/security_screen_controller.h"

#include "core/matrix/matrix_service.h"
#include "features/security/providers/e2ee_provider.h"

#include <QClipboard>
#include <QGuiApplication>

namespace tessaly::features::security {

SecurityScreenController::SecurityScreenController(QObject* parent) : widgets::PageController(parent) {}

SecurityScreenController::SecurityScreenController(platform::ProviderContainer& providers, QObject* parent)
    : widgets::PageController(providers, parent)
{
}

void SecurityScreenController::copyToClipboard(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

E2EENotifier& SecurityScreenController::e2ee() const
{
    return providers().read(e2eeProvider);
}

QCoro::Task<bool> SecurityScreenController::accountMayHaveExistingKeys() const
{
    bool mayHaveKeys = true;
    try {
        // Reading the provider stays inside the try, so an error from value() counts as yes too,
        // like one from the guard.
        const ExistingKeysGuard guard = providers().read(existingKeysGuardProvider).value();
        mayHaveKeys = co_await guard();
    } catch (const std::exception&) {
        // Yes is the cautious answer: after a wrong no, the set-up would generate keys without
        // asking about existing ones.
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
