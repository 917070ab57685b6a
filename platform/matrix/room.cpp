/*
 * Reads one room out of the store: a Room holds just a store reference and a room id, so each
 * answer is looked up anew, two calls may differ once a sync was stored between them, and the
 * store must outlive the Room. Text fields of state events go through contentString() and state(),
 * while member lists are filtered out of the whole room state by membersIn(). displayName()
 * combines these with the summary and the own user id. Only clearLocalUnread() and
 * restoreLocalUnread() write, and they too go straight to the store.
 */
#include "platform/matrix/room.h"

#include "platform/matrix/crypto/json_fields.h"
#include "platform/matrix/matrix_store.h"

#include <algorithm>

namespace tessaly::platform::matrix {

// The base class is built before algorithm_, so the message reads the algorithm before it is moved
// from. An empty one reads "is encrypted with no algorithm".
UnsupportedRoomEncryption::UnsupportedRoomEncryption(const std::string& roomId, std::string algorithm)
    : std::runtime_error("the room " + roomId + " is encrypted with "
                         + (algorithm.empty() ? std::string("no algorithm") : "\"" + algorithm + "\"")
                         + ", which this client does not speak; nothing is sent to it")
    , algorithm_(std::move(algorithm))
{
}

Room::Room(MatrixStore& store, std::string roomId) : store_(store), roomId_(std::move(roomId)) { }

std::optional<StoredEvent> Room::state(const std::string& type, const std::string& stateKey) const
{
    return store_.stateEvent(roomId_, type, stateKey);
}

std::optional<crypto::EncryptionSettings> Room::encryption() const
{
    const std::optional<StoredEvent> event = state("m.room.encryption");
    if (!event)
        return std::nullopt;
    // An event that is there but yields no settings must end in the throw: returning nullopt for
    // it would look the same as a room that never had encryption.
    if (std::optional<crypto::EncryptionSettings> settings = crypto::EncryptionSettings::fromContent(event->content))
        return settings;
    throw UnsupportedRoomEncryption(roomId_, crypto::textOf(event->content, "algorithm"));
}

std::string Room::contentString(const char* type, const char* key) const
{
    const std::optional<StoredEvent> event = state(type);
    return event ? crypto::textOf(event->content, key) : std::string();
}

std::string Room::membership() const
{
    // A room the store has no record of gives an empty string, which directPeer() treats like any
    // membership other than invite.
    const auto stored = store_.room(roomId_);
    return stored ? stored->membership : std::string();
}

std::string Room::name() const
{
    return contentString("m.room.name", "name");
}

std::string Room::topic() const
{
    return contentString("m.room.topic", "topic");
}

std::string Room::canonicalAlias() const
{
    return contentString("m.room.canonical_alias", "alias");
}

std::string Room::historyVisibility() const
{
    const std::string visibility = contentString("m.room.history_visibility", "history_visibility");
    return visibility.empty() ? "shared" : visibility;
}

std::string Room::displayName() const
{
    if (const std::string explicitName = name(); !explicitName.empty())
        return explicitName;
    if (const std::string alias = canonicalAlias(); !alias.empty())
        return alias;
    const RoomSummary counts = summary();
    std::vector<std::string> heroes = counts.heroes.value_or(std::vector<std::string>());
    const std::vector<RoomMember> everyone = members();
    // Without heroes in the summary, the joined and invited members other than ourselves stand in
    // for them. Sorting before the cut to five picks the same names whatever order the store lists
    // members in.
    if (!counts.heroes) {
        const std::string own = ownUserId();
        for (const RoomMember& member : everyone)
            if (member.userId != own)
                heroes.push_back(member.userId);
        std::sort(heroes.begin(), heroes.end());
        // The min matters: resizing a list of two straight to five would pad it with three empty
        // user ids.
        heroes.resize(std::min<std::size_t>(heroes.size(), 5));
    }
    if (heroes.empty())
        return "Empty Room";
    std::string title;
    for (const std::string& hero : heroes) {
        const std::string shown = memberDisplayName(hero);
        title += (title.empty() ? "" : ", ") + (shown.empty() ? hero : shown);
    }
    const long long total = counts.joinedMemberCount.value_or(0) + counts.invitedMemberCount.value_or(0);
    // The 1 taken off is ourselves. With 5 joined, 1 invited and 2 heroes, 6 - 1 - 2 gives "A, B
    // and 3 others"; without a joined count, the member list's size takes the place of the total.
    const long long others = (counts.joinedMemberCount ? total : static_cast<long long>(everyone.size())) - 1
                             - static_cast<long long>(heroes.size());
    return others > 0 ? title + " and " + std::to_string(others) + " others" : title;
}

std::string Room::memberDisplayName(const std::string& userId) const
{
    const std::optional<StoredEvent> event = state("m.room.member", userId);
    return event ? crypto::textOf(event->content, "displayname") : std::string();
}

std::optional<StoredEvent> Room::memberState(const std::string& userId) const
{
    return state("m.room.member", userId);
}

std::optional<std::string> Room::directPeer(const std::string& ownUserId) const
{
    // The account-wide m.direct maps a user id to a list of room ids and is asked first, whatever
    // our membership; the first user listing this room wins.
    if (const auto direct = store_.accountData("m.direct"); direct && direct->is_object()) {
        for (const auto& [userId, roomIds] : direct->items())
            if (roomIds.is_array() && std::find(roomIds.begin(), roomIds.end(), roomId_) != roomIds.end())
                return userId;
    }
    if (membership() != "invite")
        return std::nullopt;
    const std::optional<StoredEvent> invite = memberState(ownUserId);
    // Comparing as JSON means that only a real boolean true counts; a missing flag becomes null
    // and a string "true" does not match.
    if (!invite || invite->content.value("is_direct", nlohmann::ordered_json()) != true)
        return std::nullopt;
    return invite->sender;
}

std::string Room::joinRule() const
{
    return contentString("m.room.join_rules", "join_rule");
}

std::vector<StoredEvent> Room::latestEvents(int limit) const
{
    return store_.timeline(roomId_, limit);
}

UnreadNotifications Room::unreadNotifications() const
{
    return store_.roomSummary(roomId_).unread;
}

RoomSummary Room::summary() const
{
    return store_.roomSummary(roomId_).summary;
}

void Room::clearLocalUnread()
{
    store_.clearRoomUnread(roomId_);
}

// clearLocalUnread() hands nothing back, so the counts and the flag have to be read before it is
// called.
void Room::restoreLocalUnread(const UnreadNotifications& counts, bool markedUnread)
{
    store_.restoreRoomUnread(roomId_, counts, markedUnread);
}

std::optional<nlohmann::ordered_json> Room::accountData(const std::string& type) const
{
    return store_.accountData(type, roomId_);
}

std::string Room::ownUserId() const
{
    const auto record = store_.clientRecord();
    return record ? record->value("user_id", std::string()) : std::string();
}

LatestReceiptState Room::latestReceipts() const
{
    return latestReceiptStateOf(store_.latestReceipts(roomId_), ownUserId());
}

std::vector<RoomMember> Room::members() const
{
    return membersIn({"join", "invite"});
}

// Asked without the room id: the number belongs to the whole store, not to this room.
std::uint64_t Room::stateGeneration() const
{
    return store_.stateGeneration();
}

std::vector<RoomMember> Room::participants() const
{
    return membersIn({"join", "invite", "knock"});
}

std::vector<RoomMember> Room::membersIn(std::initializer_list<std::string_view> memberships) const
{
    std::vector<RoomMember> out;
    for (const StoredEvent& event : store_.roomState(roomId_)) {
        // A member event's state key is the user it is about, which can differ from its sender,
        // for instance in an invite.
        if (event.type != "m.room.member" || !event.stateKey)
            continue;
        const std::string membership = crypto::textOf(event.content, "membership");
        if (std::find(memberships.begin(), memberships.end(), membership) != memberships.end())
            out.push_back({*event.stateKey, membership, crypto::textOf(event.content, "displayname"),
                           crypto::textOf(event.content, "avatar_url")});
    }
    return out;
}

} // namespace tessaly::platform::matrix
