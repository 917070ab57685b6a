/*
 * Gathers what the settings hub shows from the Matrix service, the view providers and the app log
 * into plain fields. Construction and each provider change lead to refresh, which rereads
 * everything and emits a single changed signal. User actions go the other way: they call a service
 * or provider and leave most fields to the next refresh. Without providers the hub still fills
 * itself, but is not told of later changes.
 */
#include "features/settings/logic/settings_hub_controller.h"

#include "core/matrix/matrix_service.h"
#include "core/providers/admin_providers.h"
#include "core/providers/app_update_provider.h"
#include "core/providers/developer_mode_provider.h"
#include "core/providers/session_providers.h"
#include "core/services/app_log_service.h"
#include "core/services/guarded_zone.h"
#include "core/utils/debug_console.h"
#include "core/utils/display_name_sanitizer.h"
#include "features/settings/logic/debug_log_filter.h"
#include "features/settings/logic/own_account_identity.h"
#include "features/settings/logic/settings_hub_texts.h"
#include "platform/state/view_providers.h"

#include <QPointer>
#include <exception>

namespace tessaly::features::settings {

SettingsHubController::SettingsHubController(QObject* parent)
    : QObject(parent), providers_(platform::viewProviders())
{
    if (providers_) {
        // The handler ignores the value it is given, since refresh reads all sources again; that
        // lets one lambda serve every subscription.
        auto redraw = [this](auto&) { refresh(); };
        subscriptions_.push_back(providers_->listen(core::developerModeProvider, redraw));
        subscriptions_.push_back(providers_->listen(core::appUpdateProvider, redraw));
        subscriptions_.push_back(providers_->listen(core::matrixServiceProvider, redraw));
        subscriptions_.push_back(providers_->listen(core::matrixCurrentStateProvider, redraw));
        subscriptions_.push_back(providers_->listen(core::ownProfileRevisionProvider, redraw));
    }
    refresh();
}

QString SettingsHubController::matrixIdLine() const
{
    return core::DisplayNameSanitizer::cleanMatrixId(userId_, QStringLiteral("Tài khoản Doanh nghiệp"));
}

void SettingsHubController::refresh()
{
    core::MatrixService& service = core::MatrixService::instance();
    // Read once and used for both the connection line and the sync line, so the two cannot
    // disagree within a refresh.
    const core::MatrixServiceState state =
        providers_ ? providers_->read(core::matrixCurrentStateProvider).value() : service.currentState();
    const OwnAccountIdentity identity = readOwnAccountIdentity(service);
    userId_ = identity.userId;
    displayName_ = identity.displayName;
    avatarUrl_ = identity.avatarUrl.value_or(QString());

    const std::optional<QString> homeserver = service.homeserverUrl();
    const HubConnectionLine connection = hubConnectionLine(state, homeserver);
    connectionText_ = connection.text;
    connectionColor_ = QColor::fromRgba(connection.color);

    // Without providers this stays empty and both release helpers below get no release, while
    // developerMode_ keeps its earlier value.
    std::optional<core::PlatformReleaseInfo> latest;
    if (providers_) {
        latest = providers_->read(core::appUpdateProvider).value().latestRelease;
        developerMode_ = providers_->read(core::developerModeProvider).value();
    }
    aboutSubtitle_ = hubVersionLine(latest);
    newReleaseKnown_ = hubKnowsNewerBuild(latest);

    // Counted from the log as it stands now; entries added later show up at the next refresh.
    const DebugLogCounts counts = countDebugLogs(core::AppLogService::logs());
    errorCount_ = counts.error;
    warningCount_ = counts.warn;
    syncSubtitle_ = hubSyncLine(homeserver, state);
    Q_EMIT changed();
}

// developerMode_ is not set here; it follows when the provider reports the change and refresh
// runs.
void SettingsHubController::setDeveloperMode(bool enabled)
{
    if (providers_)
        core::spawn(providers_->read(core::developerModeProvider).setEnabled(enabled));
}

void SettingsHubController::restartSync()
{
    // The service restarts its sync even without providers; the invalidations come after it, so
    // the providers are dropped once the restart has been requested.
    core::MatrixService::instance().startSyncManually();
    if (!providers_)
        return;
    providers_->invalidate(core::matrixServiceProvider.name);
    providers_->invalidate(core::roomListStreamProvider.name);
}

void SettingsHubController::logout()
{
    // A second press while a logout is running is ignored.
    if (loggingOut_)
        return;
    loggingOut_ = true;
    Q_EMIT loggingOutChanged();
    core::spawn(runLogout());
}

QCoro::Task<void> SettingsHubController::runLogout()
{
    // The hub can be destroyed while the logout is awaited, so members are used only if this
    // pointer is still set.
    QPointer<SettingsHubController> self(this);
    try {
        co_await core::MatrixService::instance().logout();
    } catch (const std::exception& error) {
        // The user leaves the hub all the same; the reason is for developers only.
        core::debugConsole(QStringLiteral("Logout error: ") + QString::fromUtf8(error.what()));
    }
    if (!self)
        co_return;
    // Cleared before the signals, so a handler of logoutFinished already finds the hub idle, after
    // a failed logout as well.
    loggingOut_ = false;
    Q_EMIT loggingOutChanged();
    Q_EMIT logoutFinished();
}

} // namespace tessaly::features::settings
