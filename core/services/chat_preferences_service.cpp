#include "core/services/chat_preferences_service.h"

#include "platform/storage/preferences_store.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace tessaly::core {

ChatPreferencesService& ChatPreferencesService::instance()
{
    static ChatPreferencesService service;
    return service;
}

QString ChatPreferencesService::storageKeyFor(const std::optional<QString>& userId)
{
    static const QRegularExpression unsafe(QStringLiteral("[^a-zA-Z0-9_]"));
    const QString id = userId.value_or(QString()).trimmed();
    if (id.isEmpty())
        return QStringLiteral("veska_chat_preferences_v1");
    return QStringLiteral("veska_chat_preferences_v1_") + QString(id).replace(unsafe, QStringLiteral("_"));
}

QCoro::Task<ChatPreferences> ChatPreferencesService::loadForUser(std::optional<QString> userId)
{
    const QString key = storageKeyFor(userId);
    if (key != currentKey_) {
        currentKey_ = key;
        current_ = cache_.value(key);
    }
    const auto stored = platform::PreferencesStore::instance().getString(key);
    const QJsonObject json = QJsonDocument::fromJson(stored.value_or(QString()).toUtf8()).object();
    ChatPreferences loaded;
    const QJsonValue twelve = json.value(QStringLiteral("twelve_hour_time"));
    loaded.twelveHourTime = twelve.isBool() && twelve.toBool();
    cache_.insert(key, loaded);
    if (key == currentKey_)
        current_ = loaded;
    co_return loaded;
}

} // namespace tessaly::core
