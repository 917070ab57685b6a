/*
 * Feeds a log page from the app-wide log without keeping a copy: the getters read AppLogService
 * and the session state again on each call, and only the filter key and the search text are held
 * here. One signal, changed, announces all the properties, so a new filter, a new query, a session
 * change or a clear makes the view read everything again. The banner and account texts share
 * connectionLabel, which keeps their wording of the session state the same. Copying and sharing
 * export the log without applying the filter or the query.
 */
#include "features/settings/logic/debug_logs_controller.h"

#include "core/matrix/matrix_service.h"
#include "core/providers/session_providers.h"
#include "core/services/app_log_service.h"
#include "core/services/guarded_zone.h"
#include "features/settings/logic/debug_log_filter.h"
#include "features/settings/logic/own_account_identity.h"
#include "platform/matrix/matrix_client.h"
#include "platform/plugins/plugin_registry.h"
#include "platform/plugins/share_plugin.h"
#include "platform/state/view_providers.h"

#include <QClipboard>
#include <QGuiApplication>

namespace tessaly::features::settings {

using core::MatrixServiceState;

DebugLogsController::DebugLogsController(QObject* parent)
    : AccountScreenController(parent), providers_(platform::viewProviders())
{
    // Without a provider container there is no subscription, and the getters fall back to the
    // uninitialized state.
    if (providers_)
        stateSubscription_ = providers_->listen(core::matrixCurrentStateProvider, [this](auto&) { Q_EMIT changed(); });
}

void DebugLogsController::setFilter(const QString& key)
{
    // Stopping on an equal key matters because changed makes the view rebuild the entries and the
    // chips too.
    if (key == filter_)
        return;
    filter_ = key;
    Q_EMIT changed();
}

void DebugLogsController::setQuery(const QString& text)
{
    // Comparing after the trim means that typing a space after "sync" still gives "sync" and
    // triggers no rebuild.
    const QString trimmed = text.trimmed();
    if (trimmed == query_)
        return;
    query_ = trimmed;
    Q_EMIT changed();
}

QVariantList DebugLogsController::entries() const
{
    QVariantList rows;
    for (const core::LogEntry& entry : filterDebugLogs(core::AppLogService::logs(), filter_, query_)) {
        // Absent details become an empty string, so each row has the same five keys with text in
        // them.
        rows << QVariantMap{{QStringLiteral("level"), core::logLevelName(entry.level())},
                            {QStringLiteral("tag"), entry.tag()},
                            {QStringLiteral("message"), entry.message()},
                            {QStringLiteral("details"), entry.details().value_or(QString())},
                            {QStringLiteral("time"), entry.formattedTime()}};
    }
    return rows;
}

QVariantList DebugLogsController::chips() const
{
    QVariantList rows;
    // The counts come from the whole log, not from the filtered rows, so choosing a chip or typing
    // a query doesn't alter them.
    for (const DebugLogChip& chip : debugLogChips(countDebugLogs(core::AppLogService::logs())))
        rows << QVariantMap{{QStringLiteral("key"), chip.key}, {QStringLiteral("label"), chip.label}};
    return rows;
}

QString DebugLogsController::connectionLabel() const
{
    const MatrixServiceState state =
        providers_ ? providers_->read(core::matrixCurrentStateProvider).value() : MatrixServiceState::uninitialized;
    return debugLogsConnectionLabel(state);
}

QString DebugLogsController::bannerText() const
{
    return QStringLiteral("Máy chủ: ") + debugLogsHomeserverLabel(core::MatrixService::instance().homeserverUrl())
        + QStringLiteral(" · ") + connectionLabel();
}

QString DebugLogsController::bannerTone() const
{
    if (!providers_)
        return QStringLiteral("pending");
    // States not named here, uninitialized among them, count as pending, so a newly added state
    // does too until it gets its own case.
    switch (providers_->read(core::matrixCurrentStateProvider).value()) {
    case MatrixServiceState::loggedIn:
    case MatrixServiceState::syncing: return QStringLiteral("ok");
    case MatrixServiceState::error: return QStringLiteral("error");
    default: return QStringLiteral("pending");
    }
}

QString DebugLogsController::userId() const
{
    // Both a missing client and a client without a user id end as an empty string, which
    // accountHover takes as the cue to show the connection label instead.
    const auto* client = core::MatrixService::instance().clientOrNull();
    return client ? QString::fromStdString(client->userId().value_or(std::string())) : QString();
}

QString DebugLogsController::accountLine() const
{
    const OwnAccountIdentity identity = readOwnAccountIdentity(core::MatrixService::instance());
    // With no user id there is no name to show, so the connection label stands alone, without the
    // separator dot.
    if (identity.userId.isEmpty())
        return connectionLabel();
    return identity.displayName + QStringLiteral(" · ") + connectionLabel();
}

QString DebugLogsController::accountHover() const
{
    const QString id = userId();
    return id.isEmpty() ? connectionLabel() : id;
}

void DebugLogsController::copyAll()
{
    QGuiApplication::clipboard()->setText(core::AppLogService::exportLogsAsString());
    Q_EMIT message(QStringLiteral("✅ Đã sao chép toàn bộ nhật ký (Logs) vào bộ nhớ tạm!"), 2000,
                   QStringLiteral("primary"));
}

void DebugLogsController::share()
{
    auto* sheet = plugins::PluginRegistry::installedPlugin<plugins::SharePlugin>();
    // The throw brings a missing plugin and an unavailable one to the same handler as a
    // PluginUnavailable raised by share itself, so the hint to use the copy button is written
    // once. Other exception types pass through to the caller.
    try {
        if (!sheet || !sheet->isAvailable())
            throw plugins::PluginUnavailable(QStringLiteral("no share sheet"));
        // The sheet takes no subject: the text is the whole diagnostic.
        sheet->share(core::AppLogService::exportLogsAsString(), {});
    } catch (const plugins::PluginUnavailable&) {
        showMessage(QStringLiteral("Máy tính này không có bảng chia sẻ của hệ thống. Hãy dùng \"Sao chép toàn bộ\"."));
    }
}

void DebugLogsController::reconnect()
{
    // Sent before the attempt, so it announces the try and not its outcome; a failure is written
    // to the log only.
    Q_EMIT message(QStringLiteral("🔄 Đang thử kết nối lại Matrix server..."), 2000, QString());
    try {
        core::MatrixService::instance().startSyncManually();
        if (providers_) {
            // Invalidated only after the sync start has returned: if that throws, the providers
            // keep their current values.
            providers_->invalidate(core::matrixServiceProvider.name);
            providers_->invalidate(core::roomListStreamProvider.name);
            providers_->invalidate(core::roomListProvider.name);
        }
    } catch (...) {
        core::AppLogService::error(QStringLiteral("Lỗi khi kết nối lại thủ công"),
                                   core::describeError(std::current_exception()));
    }
}

void DebugLogsController::clear()
{
    core::AppLogService::clear();
    // The constructor listens to the session state and not to the log, so the emptied list has to
    // be announced here.
    Q_EMIT changed();
}

} // namespace tessaly::features::settings
