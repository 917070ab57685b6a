/*
 * Builds the friend and shared group lists of a wall as variant maps. For friends,
 * directRoomSources first takes a snapshot of the direct rooms from the room service, and
 * friendEntries then works on that snapshot alone, picking a peer, a name and an avatar for each
 * room. Groups are read straight from the Matrix rooms, filtered by membership when the wall
 * belongs to someone else.
 */
#include "features/profile/wall/wall_rooms.h"

#include "core/matrix/matrix_service.h"
#include "core/rooms/matrix_room_service.h"
#include "core/utils/room_route_path.h"
#include "features/profile/wall/wall_user_match.h"

#include <QSet>
#include <QVariantMap>

namespace tessaly::features::profile {
namespace {

// hasJoinedMember in the user match code uses the same text for a member without an id, so the two
// must stay equal.
const QString kUnknownMember = QStringLiteral("@unknown:unknown");

QString memberId(const platform::matrix::RoomMember& member)
{
    return member.userId.empty() ? kUnknownMember : QString::fromStdString(member.userId);
}

// Returns the first participant who is not the current user, whatever the membership, or null when
// there is none. The pointer refers into room.participants, so it is valid only while that vector
// is left unchanged.
const platform::matrix::RoomMember* candidateMember(const DirectRoomSource& room, const QString& currentUserId)
{
    for (const auto& member : room.participants) {
        if (memberId(member) != currentUserId)
            return &member;
    }
    return nullptr;
}

// The peer recorded in the room info wins, then the one the Matrix room reports, and only then the
// candidate guessed from the participants. Empty when none of them gives an id.
QString friendIdOf(const DirectRoomSource& room, const platform::matrix::RoomMember* candidate)
{
    if (room.info.directPeerUserId && !room.info.directPeerUserId->isEmpty())
        return *room.info.directPeerUserId;
    if (room.directPeer && !room.directPeer->isEmpty())
        return *room.directPeer;
    return candidate ? memberId(*candidate) : QString();
}

// Absent and blank both come back as an empty string, which lets the avatar fallbacks be chained
// on isEmpty().
QString nonEmpty(const std::optional<QString>& text)
{
    return text ? text->trimmed() : QString();
}

} // namespace

QVariantList friendEntries(const std::vector<DirectRoomSource>& rooms, const QString& currentUserId,
                           const std::function<std::optional<QString>(const QString&)>& cachedAvatarOf)
{
    QVariantList entries;
    QSet<QString> listed;
    for (const DirectRoomSource& room : rooms) {
        const platform::matrix::RoomMember* candidate = candidateMember(room, currentUserId);
        const QString id = friendIdOf(room, candidate);
        // The empty id of a room without a peer fails the first test. The own id and earlier ids
        // are compared exactly, while the bot test ignores case.
        if (!id.startsWith(u'@') || !id.contains(u':') || id == currentUserId
            || id.toLower().contains(QLatin1String("ai_chatbot")) || listed.contains(id))
            continue;
        listed.insert(id);
        // The member's display name is preferred; the room name fills in when there is no
        // candidate or the name is blank.
        QString name = candidate ? QString::fromStdString(candidate->displayName).trimmed() : QString();
        if (name.isEmpty())
            name = room.info.name;
        // The avatar is taken from the first source that has one: the member, the room's mxc
        // reference, the room's address, then the cache. The lookup comes last and is called only
        // when still needed; an empty function is allowed.
        QString avatar = candidate ? QString::fromStdString(candidate->avatarUrl).trimmed() : QString();
        if (avatar.isEmpty())
            avatar = nonEmpty(room.info.avatarMxc);
        if (avatar.isEmpty())
            avatar = nonEmpty(room.info.avatarUrl);
        if (avatar.isEmpty() && cachedAvatarOf)
            avatar = nonEmpty(cachedAvatarOf(id));
        // The short id keeps its "@": "@an:host" gives "@an".
        entries.append(QVariantMap{{QStringLiteral("userId"), id},
                                   {QStringLiteral("name"), name},
                                   {QStringLiteral("avatarUrl"), avatar},
                                   {QStringLiteral("roomId"), room.info.roomId},
                                   {QStringLiteral("shortId"), id.section(u':', 0, 0)},
                                   {QStringLiteral("chatPath"), core::roomRoutePath(room.info.roomId)}});
    }
    return entries;
}

std::vector<DirectRoomSource> directRoomSources(const QString& currentUserId)
{
    std::vector<DirectRoomSource> sources;
    core::MatrixRoomService* service = core::MatrixRoomService::existing();
    if (!service)
        return sources;
    for (core::RoomInfo& info : service->getRooms(core::RoomListFilter::directMessages)) {
        // The info is moved into the source here, so the room id has to be read from source.info
        // afterwards, not from info.
        DirectRoomSource source{std::move(info), {}, std::nullopt};
        // When the room is not found, the source is still listed with no participants and no
        // direct peer, so friendIdOf can rely only on the peer in the room info.
        if (const auto room = service->getRoomById(source.info.roomId)) {
            source.participants = room->participants();
            if (const auto peer = room->directPeer(currentUserId.toStdString()))
                source.directPeer = QString::fromStdString(*peer);
        }
        sources.push_back(std::move(source));
    }
    return sources;
}

QVariantList sharedGroupEntries(const std::vector<platform::matrix::Room>& groups, const QString& viewedUserId,
                                bool ownWall, const QString& ownServer)
{
    QVariantList entries;
    for (const platform::matrix::Room& room : groups) {
        if (!ownWall && !hasJoinedMember(room.participants(), viewedUserId, ownServer))
            continue;
        QString avatar;
        // The state content is checked to be an object, and its url to be a string, before either
        // is read. A room without a usable avatar event keeps an empty avatar.
        if (const auto state = room.state("m.room.avatar"); state && state->content.is_object()) {
            const auto url = state->content.find("url");
            if (url != state->content.end() && url->is_string())
                avatar = QString::fromStdString(url->get<std::string>());
        }
        const QString roomId = QString::fromStdString(room.id());
        // A summary without a joined count is reported as 0 members.
        entries.append(QVariantMap{{QStringLiteral("roomId"), roomId},
                                   {QStringLiteral("name"), QString::fromStdString(room.displayName())},
                                   {QStringLiteral("avatarUrl"), avatar},
                                   {QStringLiteral("memberCount"), int(room.summary().joinedMemberCount.value_or(0))},
                                   {QStringLiteral("chatPath"), core::roomRoutePath(roomId)}});
    }
    return entries;
}

} // namespace tessaly::features::profile
