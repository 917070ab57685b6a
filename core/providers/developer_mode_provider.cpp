#include "core/providers/developer_mode_provider.h"

#include "core/utils/debug_console.h"
#include "platform/storage/preferences_store.h"

namespace tessaly::core {
namespace {
const QString kEnabledKey = QStringLiteral("developer_mode_enabled");
}

DeveloperModeNotifier::DeveloperModeNotifier(QObject* parent) : ObservableValue(false, parent)
{
    set(platform::PreferencesStore::instance().getBool(kEnabledKey).value_or(false));
}

QCoro::Task<void> DeveloperModeNotifier::setEnabled(bool enabled)
{
    set(enabled);
    auto& prefs = platform::PreferencesStore::instance();
    prefs.setBool(kEnabledKey, enabled);
    if (!prefs.sync())
        debugConsole(QStringLiteral("⚠️ [DevMode] preferences file not writable"));
    co_return;
}

const platform::Provider<DeveloperModeNotifier> developerModeProvider{
    QStringLiteral("developerMode"),
    [](platform::ProviderContainer&) { return std::make_unique<DeveloperModeNotifier>(); }};

} // namespace tessaly::core
