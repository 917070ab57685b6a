/*
 * Turns one room's stored state, unread counts and member summary, with the caller's sources, into
 * a complete RoomInfo. The record is filled in stages, since later steps read earlier fields: the
 * flags and counts come first, then fillRoomPreview, then the peer and avatar, and the title last.
 * For a direct chat, fillDirectPeer writes the peer into the record and hands back avatar choices,
 * which apply only where the room's own avatar gives nothing. ViewerPeerIdentityStore is shared by
 * all builds: names seen in member events are stored there, and later builds read them back.
 */
#include "core/rooms/list/room_info.h"

#include "core/matrix/mxc_uri.h"
#include "core/rooms/list/direct_chats.h"
#include "core/rooms/list/room_info_preview.h"
#include "core/rooms/list/unread_call_signalling.h"
#include "core/rooms/people/viewer_peer_identity_store.h"
#include "core/rooms/power_levels.h"
#include "core/rooms/room_account_data.h"
#include "core/rooms/room_title_resolver.h"
#include "core/utils/display_name_sanitizer.h"
#include "core/utils/json_fields.h"
#include "platform/matrix/room.h"

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;
using platform::matrix::Room;

std::optional<QString> stateString(const Room& room, const char* type, const char* key)
{
    const auto event = room.state(type);
    return event ? json_fields::stringMember(event->content, key) : std::nullopt;
}

std::optional<QString> usableName(const std::optional<QString>& name)
{
    // A name that fails this test becomes nullopt, not an empty string, so callers can go on to
    // their next source.
    if (DisplayNameSanitizer::isRawOrInvalid(name))
        return std::nullopt;
    return name->trimmed();
}

// A remembered name first: it survives the member leaving the room.
std::optional<QString> heroName(const Room& room, const QString& userId)
{
    if (const auto known = ViewerPeerIdentityStore::instance().get(userId))
        if (const auto name = usableName(known->displayName))
            return name;
    if (const auto shown = usableName(QString::fromStdString(room.memberDisplayName(userId.toStdString()))))
        return shown;
    // Last resort, a name made from the user id. It has to pass the same test, so a hero can still
    // end up with no name.
    return usableName(DisplayNameSanitizer::cleanMatrixId(userId, QString()));
}

struct DirectPeer {
    std::optional<QString> avatar;
    std::optional<QString> fallbackAvatar;
};

// The peer's id, name and availability; the avatar the room falls back to.
DirectPeer fillDirectPeer(RoomInfo& info, const Room& room, const RoomInfoSources& sources)
{
    DirectPeer peer;
    const auto peerId = getOtherUserIdInRoom(room, sources.ownUserId, sources.createdGroupRoomIds);
    if (!isUsablePeerUserId(peerId))
        return peer;
    const QString id = peerId->trimmed();
    info.directPeerUserId = id;
    const auto remembered = ViewerPeerIdentityStore::instance().get(id);
    const auto member = room.state("m.room.member", id.toStdString());
    const std::optional<QString> memberAvatar = member ? json_fields::stringMember(member->content, "avatar_url") : std::nullopt;
    if (member) {
        const auto membership = json_fields::stringMember(member->content, "membership");
        // Only these two memberships mark the peer unavailable. An invited peer, or one with no
        // member event, keeps the default active.
        if (membership == QStringLiteral("leave") || membership == QStringLiteral("ban"))
            info.peerAvailability = PeerAvailabilityStatus::unavailable;
        if (const auto name = usableName(json_fields::stringMember(member->content, "displayname"))) {
            info.directPeerDisplayName = name;
            // Stored only together with a usable name, so a member event that has just an avatar
            // leaves the store untouched.
            ViewerPeerIdentityStore::instance().remember(memberAvatar, *name, id);
        }
    }
    // The room's current name wins. The remembered one steps in when the member event is absent or
    // carries no usable name.
    if (!info.directPeerDisplayName && remembered)
        info.directPeerDisplayName = usableName(remembered->displayName);
    if (memberAvatar && !memberAvatar->isEmpty())
        peer.avatar = memberAvatar;
    if (remembered)
        peer.fallbackAvatar = remembered->avatarUrl;
    return peer;
}

} // namespace

RoomInfo RoomInfo::fromRoom(const Room& room, const RoomInfoSources& sources)
{
    RoomInfo info;
    info.roomId = QString::fromStdString(room.id());
    info.membership = QString::fromStdString(room.membership());
    info.topic = stateString(room, "m.room.topic", "topic").value_or(QString());
    info.explicitRoomName = stateString(room, "m.room.name", "name").value_or(QString()).trimmed();
    info.canonicalAlias = stateString(room, "m.room.canonical_alias", "alias").value_or(QString());
    // A later event naming no algorithm does not turn a room's encryption off.
    info.isEncrypted = room.state("m.room.encryption").has_value();
    info.isSpace = stateString(room, "m.room.create", "type") == QStringLiteral("m.space");
    info.isDirectChat = isDirectChatRoom(room, sources.createdGroupRoomIds, sources.ownUserId);

    const auto unread = room.unreadNotifications();
    info.serverUnreadCount = static_cast<int>(unread.notificationCount);
    // Call signalling is taken off the server's figure: with 5 notifications of which 2 are
    // signalling, unreadCount is 3 and serverUnreadCount stays 5. Both are kept because
    // isRoomInfoCacheValid compares the unreduced one with the room.
    info.unreadCount = info.serverUnreadCount - unreadCallSignalling(room, sources.client, sources.ownUserId.toStdString(),
                                                                     unread.notificationCount);
    info.highlightCount = static_cast<int>(unread.highlightCount);
    info.isUnread = info.unreadCount > 0 || isMarkedUnread(room);
    info.isFavourite = hasFavouriteTag(room);
    // The order is dropped for a room without the tag. The validity check applies the same rule,
    // so the two must change together.
    info.favouriteOrder = info.isFavourite ? sources.favouriteOrder : std::nullopt;
    if (sources.lastEvent) {
        info.lastEventId = QString::fromStdString(sources.lastEvent->eventId);
        info.lastEventTime = QDateTime::fromMSecsSinceEpoch(sources.lastEvent->originServerTs);
    }

    const auto summary = room.summary();
    // A summary without a joined count leaves the field empty, meaning unknown, while a missing
    // invited count is recorded as 0.
    if (summary.joinedMemberCount)
        info.joinedMemberCount = static_cast<int>(*summary.joinedMemberCount);
    info.invitedMemberCount = static_cast<int>(summary.invitedMemberCount.value_or(0));
    QStringList heroIds;
    for (const std::string& hero : summary.heroes.value_or(std::vector<std::string>()))
        heroIds << QString::fromStdString(hero);
    info.heroes = RoomTitleResolver::resolveHeroDisplayNames(
        heroIds, [&room](const QString& userId) { return heroName(room, userId); });

    // Needs membership, isEncrypted, isDirectChat, isUnread and highlightCount already set, as the
    // preview's texts and flags depend on them.
    const bool previewed = fillRoomPreview(info, room, sources);
    // Healing is asked for in joined rooms only, and also when the timeline gave a preview but the
    // room list holds no last event.
    if (info.membership == QStringLiteral("join") && (!previewed || !sources.lastEvent) &&
        sources.healLastEvent)
        sources.healLastEvent();

    std::optional<QString> avatar = stateString(room, "m.room.avatar", "url");
    DirectPeer peer;
    if (info.isDirectChat) {
        peer = fillDirectPeer(info, room, sources);
        // The room's own avatar has priority; the peer's replaces it when it is missing or an
        // empty string.
        if (!avatar || avatar->isEmpty())
            avatar = peer.avatar;
    }
    info.avatarUrl = avatar ? homeserverMediaUrl(sources.homeserver, *avatar) : std::nullopt;
    // avatarMxc is set only when a download URL came out of it. Otherwise the remembered avatar is
    // used as it stands and avatarMxc stays empty; outside direct chats that fallback is empty
    // too.
    if (info.avatarUrl)
        info.avatarMxc = avatar->trimmed();
    else
        info.avatarUrl = peer.fallbackAvatar;
    // The resolver is given the whole record, so the explicit name, alias, heroes and peer name
    // must all be in place by now.
    info.name = RoomTitleResolver::resolve(info).title;
    info.ownPowerLevel = powerLevelOf(room, sources.ownUserId);
    info.isMuted = sources.isMuted;
    return info;
}

} // namespace tessaly::core
