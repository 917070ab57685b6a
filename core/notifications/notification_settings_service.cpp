#include "core/notifications/notification_settings_service.h"

#include "core/services/error_type_name.h"
#include "core/utils/debug_console.h"
#include "platform/storage/preferences_store.h"

#include <QRegularExpression>
#include <nlohmann/json.hpp>

namespace tessaly::core {
namespace {

const QString kSharedSettingsKey = QStringLiteral("veska_user_notification_settings_v1");

NotificationSettings parse(const QString& text)
{
    NotificationSettings out;
    const auto json = nlohmann::ordered_json::parse(text.toStdString());
    if (!json.is_object())
        return out;
    if (auto it = json.find("enable_app_badge"); it != json.end() && it->is_boolean())
        out.enableAppBadge = it->get<bool>();
    if (auto it = json.find("show_message_preview"); it != json.end() && it->is_boolean())
        out.showMessagePreview = it->get<bool>();
    if (auto it = json.find("enable_chat_bubbles"); it != json.end() && it->is_boolean())
        out.enableChatBubbles = it->get<bool>();
    return out;
}

} // namespace

NotificationSettingsService& NotificationSettingsService::instance()
{
    static NotificationSettingsService service;
    return service;
}

QCoro::Task<NotificationSettings> NotificationSettingsService::initialize()
{
    try {
        const auto stored = platform::PreferencesStore::instance().getString(kSharedSettingsKey);
        current_ = stored ? parse(*stored) : NotificationSettings{};
    } catch (const std::exception&) {
        current_.showMessagePreview = false;
        debugConsole(QStringLiteral("⚠️ Error loading notification settings: ") +
                     errorTypeName(std::current_exception()));
    }
    Q_EMIT changes();
    co_return current_;
}

QString NotificationSettingsService::userKeyFor(const QString& userId)
{
    static const QRegularExpression unsafe(QStringLiteral("[^a-zA-Z0-9_]"));
    return QStringLiteral("veska_user_notification_settings_v2_") + userId.trimmed().replace(unsafe, QStringLiteral("_"));
}

QCoro::Task<NotificationSettings> NotificationSettingsService::loadSettingsForUser(std::optional<QString> userId)
{
    const QString id = userId.value_or(QString()).trimmed();
    const QString key = id.isEmpty() ? kSharedSettingsKey : userKeyFor(id);
    try {
        auto& prefs = platform::PreferencesStore::instance();
        auto stored = prefs.getString(key);
        if (!stored && !id.isEmpty()) {
            // The first per-user load takes over the settings all users shared before.
            stored = prefs.getString(kSharedSettingsKey);
            if (stored)
                prefs.setString(key, *stored);
        }
        setCurrent(stored ? parse(*stored) : NotificationSettings{});
    } catch (const std::exception&) {
        debugConsole(QStringLiteral("⚠️ Error loading notification settings: ") + errorTypeName(std::current_exception()));
    }
    co_return current_;
}

NotificationSettings NotificationSettingsService::getSettingsForUser(const QString&) const
{
    // Per-user settings arrive with the notification settings screen; until
    // then every user shares the current settings.
    return current_;
}

void NotificationSettingsService::setCurrent(const NotificationSettings& settings)
{
    if (settings == current_)
        return;
    current_ = settings;
    Q_EMIT changes();
}

} // namespace tessaly::core
