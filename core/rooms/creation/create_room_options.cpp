/*
 * Builds the options for direct chats, private groups and public rooms, derives a new room's first
 * state events from them, and cleans a list of invites. Both group kinds start from the shared
 * group() helper, and publicRoom then sets visibility and preset on top. initialState() reads only
 * isDirect and encrypted, so both must have their final values before it is called.
 */
#include "core/rooms/creation/create_room_options.h"

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;

Json stateEvent(const char* type, Json content)
{
    // The JSON library reads a list of pairs that each begin with a string as an object, so this
    // yields one object with three members.
    return Json{{"type", type}, {"state_key", ""}, {"content", std::move(content)}};
}

CreateRoomOptions group(std::optional<QByteArray> avatarBytes, std::optional<QString> avatarFileName, bool encrypted,
                        QStringList invites, std::optional<QString> name, std::optional<QString> topic)
{
    CreateRoomOptions options;
    options.avatarBytes = std::move(avatarBytes);
    options.avatarFileName = std::move(avatarFileName);
    options.encrypted = encrypted;
    options.invites = std::move(invites);
    options.name = std::move(name);
    options.topic = std::move(topic);
    return options;
}

} // namespace

CreateRoomOptions CreateRoomOptions::dm(const QString& userId)
{
    CreateRoomOptions options;
    options.isDirect = true;
    options.encrypted = true;
    options.invites = {userId};
    options.preset = QStringLiteral("trusted_private_chat");
    return options;
}

CreateRoomOptions CreateRoomOptions::privateGroup(std::optional<QByteArray> avatarBytes,
                                                  std::optional<QString> avatarFileName, bool encrypted,
                                                  QStringList invites, std::optional<QString> name,
                                                  std::optional<QString> topic)
{
    return group(std::move(avatarBytes), std::move(avatarFileName), encrypted, std::move(invites), std::move(name),
                 std::move(topic));
}

CreateRoomOptions CreateRoomOptions::publicRoom(std::optional<QByteArray> avatarBytes,
                                                std::optional<QString> avatarFileName, bool encrypted,
                                                QStringList invites, std::optional<QString> name,
                                                std::optional<QString> topic)
{
    // Encryption is passed through as asked, so a public room can be encrypted too.
    CreateRoomOptions options = group(std::move(avatarBytes), std::move(avatarFileName), encrypted, std::move(invites),
                                      std::move(name), std::move(topic));
    options.visibility = QStringLiteral("public");
    options.preset = QStringLiteral("public_chat");
    return options;
}

// The two flags choose the events and their order. An encrypted direct chat gets encryption and
// history visibility; an unencrypted group gets the group marker and history visibility; an
// encrypted group gets encryption, history visibility and then the marker. Direct without
// encryption gives an empty array.
Json CreateRoomOptions::initialState() const
{
    Json events = Json::array();
    const Json groupMarker = stateEvent("im.veska.room_type", {{"type", "group"}});
    if (!isDirect && !encrypted)
        events.push_back(groupMarker);
    if (encrypted)
        events.push_back(stateEvent("m.room.encryption", {{"algorithm", "m.megolm.v1.aes-sha2"}}));
    if (encrypted || !isDirect)
        events.push_back(stateEvent("m.room.history_visibility", {{"history_visibility", "shared"}}));
    if (!isDirect && encrypted)
        events.push_back(groupMarker);
    return events;
}

QStringList cleanInvites(const QStringList& invites, const QString& ownUserId)
{
    const QString own = ownUserId.trimmed();
    QStringList cleaned;
    for (const QString& invite : invites) {
        const QString id = invite.trimmed();
        // Ids are trimmed before any comparison, and the first of several equal ones keeps its
        // place. With "@me:h" as the own id, the list " @a:h ", "@a:h", "@me:h", "bob" comes out
        // as just "@a:h": the second is a duplicate, the third the user's own, and the last lacks
        // both the @ and the colon.
        if (id.isEmpty() || id == own || !id.startsWith('@') || !id.contains(':') || cleaned.contains(id))
            continue;
        cleaned << id;
    }
    return cleaned;
}

} // namespace tessaly::core
