/*
 * Answers questions about friends, follows and social rooms from account data and the client's
 * room store, without sending anything itself. The id readers turn missing or malformed records
 * into empty results, and the room checks build on them.
 */
#include "core/social/matrix_social_service.h"
#include "platform/matrix/matrix_client.h"

#include <QJsonArray>

namespace tessaly::core {
namespace {

constexpr const char* kSpaceKeys[] = {"root_space_id", "public_room_id", "friends_room_id", "story_room_id"};

} // namespace

// An accepted friend counts as followed even without an entry in the following map, for instance
// while the background follow has not finished.
bool MatrixSocialService::isFollowingUser(const QString& userId)
{
    const QString id = userId.trimmed();
    return !id.isEmpty() && (getFollowingMap().contains(id) || getConnectedFriendIds().contains(id));
}

QStringList MatrixSocialService::getConnectedFriendIds()
{
    QStringList ids;
    if (!currentAccount())
        return ids;
    // Each missing or wrongly typed level falls back to an empty value, so the loop simply has
    // nothing to do.
    const QJsonArray accepted = readAccountData("im.veska.social.friends")
                                    .value_or(QJsonObject())
                                    .value(QStringLiteral("accepted_friends"))
                                    .toArray();
    for (const QJsonValue& entry : accepted) {
        if (entry.isString())
            ids << entry.toString();
    }
    return ids;
}

std::map<QString, QJsonObject> MatrixSocialService::getFollowingMap()
{
    std::map<QString, QJsonObject> following;
    const QJsonObject entries = readAccountData("app.social.following")
                                    .value_or(QJsonObject())
                                    .value(QStringLiteral("following"))
                                    .toObject();
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        // Entries that are not objects are dropped, so callers can read keys without checking the
        // type.
        if (it->isObject())
            following.emplace(it.key(), it->toObject());
    }
    return following;
}

std::map<QString, QString> MatrixSocialService::getMySocialSpaceIds()
{
    std::map<QString, QString> ids;
    const auto spaces = readAccountData("app.social.spaces");
    if (!spaces)
        return ids;
    for (const char* key : kSpaceKeys) {
        if (const QString id = spaces->value(QLatin1String(key)).toString().trimmed(); !id.isEmpty())
            ids.emplace(QLatin1String(key), id);
    }
    return ids;
}

QSet<QString> MatrixSocialService::getKnownSocialRoomIds()
{
    QSet<QString> ids;
    auto* client = _client();
    if (!client)
        return ids;
    for (const auto& [key, id] : getMySocialSpaceIds())
        ids.insert(id);
    // Adds the rooms recorded for followed users, which the store may not hold yet. The set
    // absorbs ids that come from several sources.
    for (const auto& [userId, entry] : getFollowingMap()) {
        for (const char* key : {"public_room_id", "friends_room_id", "story_room_id"}) {
            if (const QString id = entry.value(QLatin1String(key)).toString().trimmed(); !id.isEmpty())
                ids.insert(id);
        }
    }
    for (const platform::matrix::Room& room : client->rooms()) {
        if (isSocialRoom(room))
            ids.insert(QString::fromStdString(room.id()));
    }
    return ids;
}

bool MatrixSocialService::isSocialRoomId(const QString& roomId)
{
    const QString id = roomId.trimmed();
    if (id.isEmpty())
        return false;
    // These ids are recognised by their text alone, so the answer is true even without a client.
    if (id == settings().legacyFeedRoomId || id.startsWith(QLatin1String("social_post:")))
        return true;
    auto* client = _client();
    if (!client)
        return false;
    try {
        // If the store has the room, its own state decides and the recorded ids are not consulted.
        // They are the fallback for a room that has not arrived.
        if (const auto room = client->getRoomById(id.toStdString()))
            return isSocialRoom(*room) || isSocialPageRoom(*room);
        return getKnownSocialRoomIds().contains(id);
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace tessaly::core
