/*
 * Reads back the ids a user has hidden in one room, from a preferences key built out of both ids.
 * Blank and non-text elements are dropped, and the set removes duplicates.
 */
#include "features/chat/models/hidden_message_store.h"

#include "platform/storage/preferences_store.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

namespace tessaly::features::chat {
namespace {

QString keySafe(const QString& id)
{
    static const QRegularExpression outside(QStringLiteral("[^A-Za-z0-9_]"));
    // Works on a copy because replace changes the string in place: "!ab:x.org" becomes
    // "_ab_x_org".
    return QString(id).replace(outside, QStringLiteral("_"));
}

} // namespace

QString HiddenMessageStore::key(const QString& userId, const QString& roomId)
{
    const QString user = userId.isEmpty() ? QStringLiteral("anon") : userId;
    return QStringLiteral("veska_hidden_msgs_") + keySafe(user) + QStringLiteral("_") + keySafe(roomId);
}

QSet<QString> HiddenMessageStore::load(const QString& userId, const QString& roomId)
{
    const std::optional<QString> stored = platform::PreferencesStore::instance().getString(key(userId, roomId));
    QSet<QString> ids;
    if (!stored)
        return ids;
    // A failed parse gives a null document with an empty array, so the loop then adds nothing.
    const QJsonDocument document = QJsonDocument::fromJson(stored->toUtf8());
    for (const QJsonValue& value : document.array())
        if (value.isString() && !value.toString().isEmpty())
            ids.insert(value.toString());
    return ids;
}

} // namespace tessaly::features::chat
