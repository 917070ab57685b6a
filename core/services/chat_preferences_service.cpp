/*
 * Holds the current user's chat preferences in memory and keeps them as JSON text in the
 * preferences store, under a key built from the user id. Loads and updates fill the cache first,
 * then go through publish, which sets the current value and signals listeners. currentKey_ decides
 * whose values are published: a load switches it, while an update for another user is cached and
 * stored without being shown.
 */
#include "core/services/chat_preferences_service.h"

#include "core/utils/error_type_name.h"
#include "core/utils/debug_console.h"
#include "platform/storage/preferences_store.h"

#include <QRegularExpression>

namespace tessaly::core {

ChatPreferencesService& ChatPreferencesService::instance()
{
    static ChatPreferencesService service;
    return service;
}

QString ChatPreferencesService::storageKeyFor(const std::optional<QString>& userId)
{
    // Each character outside ASCII letters, digits and underscore becomes one underscore, so the
    // id @an:example.org ends the key as _an_example_org.
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9_]"));
    const QString id = userId.value_or(QString()).trimmed();
    const QString prefix = QStringLiteral("veska_chat_preferences_v1_");
    if (id.isEmpty())
        return prefix + QStringLiteral("default");
    return prefix + QString(id).replace(unsafe, QStringLiteral("_"));
}

QCoro::Task<ChatPreferences> ChatPreferencesService::loadForUser(std::optional<QString> userId)
{
    const QString key = storageKeyFor(userId);
    if (key != currentKey_) {
        // Views switch users without waiting for the store.
        currentKey_ = key;
        publish(cache_.value(key));
    }
    const ChatPreferences loaded = readStored(key);
    cache_.insert(key, loaded);
    // A listener called by the publish above may already have switched to another user, whose
    // values must then stay current.
    if (key == currentKey_)
        publish(loaded);
    co_return loaded;
}

ChatPreferences ChatPreferencesService::readStored(const QString& key) const
{
    try {
        const QString stored = platform::PreferencesStore::instance().getString(key).value_or(QString());
        if (stored.isEmpty())
            return {};
        return ChatPreferences::fromJson(nlohmann::ordered_json::parse(stored.toStdString()));
    } catch (...) {
        debugConsole(QStringLiteral("⚠️ Không đọc được tuỳ chọn trò chuyện: ")
                     + errorTypeName(std::current_exception()));
        // A failed read keeps the user's last known value, or the defaults when nothing is cached.
        return cache_.value(key);
    }
}

void ChatPreferencesService::update(const ChatPreferences& preferences, const std::optional<QString>& userId)
{
    // Before any load, an update without a user goes to the default key, which then becomes the
    // current one.
    const QString key = userId ? storageKeyFor(userId) : currentKey_.value_or(storageKeyFor(std::nullopt));
    cache_.insert(key, preferences);
    if (!currentKey_ || key == currentKey_) {
        currentKey_ = key;
        publish(preferences);
    }
    auto& prefs = platform::PreferencesStore::instance();
    prefs.setString(key, QString::fromStdString(preferences.toJson().dump()));
    if (!prefs.sync())
        debugConsole(QStringLiteral("⚠️ Không lưu được tuỳ chọn trò chuyện: preferences file not writable"));
}

void ChatPreferencesService::clearCache()
{
    cache_.clear();
    // Without this, an update that names no user would still be written under the old user's key.
    currentKey_.reset();
    publish(ChatPreferences{});
}

void ChatPreferencesService::publish(const ChatPreferences& preferences)
{
    // Set before the signal, so a listener that reads current() gets the new value.
    current_ = preferences;
    Q_EMIT changes(current_);
}

} // namespace tessaly::core
