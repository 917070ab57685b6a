/*
 * Keeps the hidden event ids of a user and room as one JSON list in the preferences. Adding reads
 * the list, appends and writes it back whole, under the key that loading uses too.
 */
#include "features/chat/message_actions/hidden_message_store.h"

#include "platform/storage/preferences_store.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

namespace tessaly::features::chat {

QString HiddenMessageStore::keySafe(const QString& id)
{
    static const QRegularExpression outside(QStringLiteral("[^A-Za-z0-9_]"));
    // replace() edits in place, hence the copy. "!a:b" becomes "_a_b".
    return QString(id).replace(outside, QStringLiteral("_"));
}

QString HiddenMessageStore::key(const QString& userId, const QString& roomId)
{
    const QString user = userId.isEmpty() ? QStringLiteral("anon") : userId;
    // With no user and room "!a:b" this gives "veska_hidden_msgs_anon__a_b". Changing the format
    // would leave lists already stored unread.
    return QStringLiteral("veska_hidden_msgs_") + keySafe(user) + QStringLiteral("_") + keySafe(roomId);
}

QSet<QString> HiddenMessageStore::load(const QString& userId, const QString& roomId)
{
    const QStringList ids = loadList(userId, roomId);
    return QSet<QString>(ids.begin(), ids.end());
}

QStringList HiddenMessageStore::loadList(const QString& userId, const QString& roomId)
{
    const std::optional<QString> stored = platform::PreferencesStore::instance().getString(key(userId, roomId));
    QStringList ids;
    if (!stored)
        return ids;
    // Text that is not a JSON array gives an empty array here, so the loop does not run. Entries
    // that are not strings, are empty or repeat are skipped, and the next add() writes the list
    // without them.
    const QJsonDocument document = QJsonDocument::fromJson(stored->toUtf8());
    for (const QJsonValue& value : document.array())
        if (value.isString() && !value.toString().isEmpty() && !ids.contains(value.toString()))
            ids << value.toString();
    return ids;
}

bool HiddenMessageStore::add(const QString& userId, const QString& roomId, const QString& eventId)
{
    QStringList ids = loadList(userId, roomId);
    if (eventId.isEmpty() || ids.contains(eventId))
        return false;
    ids << eventId;
    platform::PreferencesStore::instance().setString(
        key(userId, roomId), QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(ids)).toJson(QJsonDocument::Compact)));
    // On disk at once: a message hidden stays hidden after a crash too.
    platform::PreferencesStore::instance().sync();
    return true;
}

} // namespace tessaly::features::chat
