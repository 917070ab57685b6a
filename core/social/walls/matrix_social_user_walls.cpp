/*
 * Finds another user's walls, joins or merely reads them, loads their history and counts
 * followers, followed users and likes for his profile. ensureUserPublicWallSynced gathers aliases
 * and room ids, then joins them if the viewer follows the user, or else hands them to
 * peekUserWalls, which records the members in _peekedWallFollowers. The follower count merges that
 * record with the joined rooms. Coroutines here fetch the client again after a suspension before
 * using it further, since the session can change while they wait.
 */
#include "core/matrix/matrix_service.h"
#include "core/social/rooms/matrix_social_room_events.h"
#include "core/social/matrix_social_service.h"
#include "core/matrix/own_server_name.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/matrix_store.h"
#include "platform/matrix/timeline.h"

#include <QJsonArray>

#include <algorithm>
#include <set>

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;
using platform::matrix::MatrixClient;
using platform::matrix::Room;
using platform::matrix::RoomMember;
using platform::matrix::StoredEvent;

// Events of the company feed read for the user's wall ids.
constexpr int kLegacyFeedEventsRead = 400;

// A missing key, a value that is no string and a parent that is no object all give an empty text,
// so callers test only for emptiness.
QString trimmedText(const Json& object, const char* key)
{
    const Json value = object.is_object() ? object.value(key, Json()) : Json();
    return value.is_string() ? QString::fromStdString(value.get<std::string>()).trimmed() : QString();
}

void addWallCandidate(QStringList& candidates, const QString& id)
{
    // Room ids begin with an exclamation mark; aliases and empty texts are dropped here. The order
    // of arrival is kept and later decides the order in which rooms are tried.
    if (id.startsWith(u'!') && !candidates.contains(id))
        candidates << id;
}

// Wall room ids the user named in the company feed: in his posts and in administrators' records of him.
void collectFeedCandidates(const Room& feed, const std::string& userId, QStringList& candidates)
{
    if (const auto profile = feed.state("app.social.profile", userId))
        addWallCandidate(candidates, trimmedText(profile->content, "public_room_id"));
    for (const StoredEvent& event : feed.latestEvents(kLegacyFeedEventsRead)) {
        if (event.sender != userId || !event.content.is_object())
            continue;
        QString origin = trimmedText(event.content, "origin_room_id");
        // The id may sit at the top of the content or inside the nested post; the nested one is
        // read only when the top one is empty.
        if (origin.isEmpty())
            origin = trimmedText(event.content.value("im.veska.post", Json()), "origin_room_id");
        addWallCandidate(candidates, origin);
        const auto action = event.content.find("app.social.admin.action");
        // An administrator's record is known by the event type or by a key of the same name in the
        // content, so one of the two is enough to go on.
        if (event.type != "app.social.admin.action" && action == event.content.end())
            continue;
        // The nested object wins over the content itself, and below it a profile object wins over
        // the flat record. So public_room_id is found in action.profile, in action, or directly in
        // the content.
        const Json record = action != event.content.end() && action->is_object() ? *action : event.content;
        const Json profile = record.value("profile", Json());
        addWallCandidate(candidates, trimmedText(profile.is_object() ? profile : record, "public_room_id"));
    }
}

QString canonicalAliasOf(const Room& room)
{
    return QString::fromStdString(room.canonicalAlias()).toLower();
}

// Without a partition name, any partition state naming this owner matches; with one, the name must
// match too. A missing owner reads as null, which equals no user id.
bool partitionOwnedBy(const Room& room, const std::string& userId, const char* partition = nullptr)
{
    const auto state = room.state("app.social.partition");
    if (!state || !state->content.is_object() || state->content.value("owner", Json()) != userId)
        return false;
    return !partition || state->content.value("partition", Json()) == partition;
}

// The user a joined room is the public wall of: its maker, under his timeline alias or public partition.
std::optional<std::string> publicWallOwner(const Room& room)
{
    const auto create = room.state("m.room.create");
    if (!create || create->sender.empty() || !MatrixSocialService::isSocialRoom(room))
        return std::nullopt;
    const QString owner = QString::fromStdString(create->sender);
    const QString alias = MatrixSocialService::publicTimelineFullAlias(owner, ownServerName());
    // The partition state must name the room's maker as its owner, so a room whose state names
    // somebody else is not taken for that person's wall. The alias is lowered because
    // canonicalAliasOf returns lower case.
    if (canonicalAliasOf(room) == alias.toLower() || partitionOwnedBy(room, create->sender, "public"))
        return create->sender;
    return std::nullopt;
}

// The wall's joined members who count as following its owner: never the owner, a bot or the viewer,
// whose own follow is counted from his follow record alone.
void addWallFollowers(QSet<QString>& followers, const std::vector<RoomMember>& members, const QString& owner,
                      const QString& viewer)
{
    for (const RoomMember& member : members) {
        // An empty membership is taken as joined; only a stated membership other than join rules a
        // member out.
        if (!member.membership.empty() && member.membership != "join")
            continue;
        // Members without an id share one placeholder, so in the set they can add one follower at
        // most.
        const QString memberId =
            member.userId.empty() ? QStringLiteral("@unknown:unknown") : QString::fromStdString(member.userId);
        const std::optional<QString> name = member.displayName.empty()
                                                ? std::nullopt
                                                : std::optional<QString>(QString::fromStdString(member.displayName));
        if (memberId != owner && memberId != viewer && !MatrixSocialService::isSystemOrBotUser(memberId, name))
            followers.insert(memberId);
    }
}

// The joined members named by a room's state as the server gave it.
std::vector<RoomMember> joinedMembersOf(const Json& state)
{
    std::vector<RoomMember> members;
    for (const Json& event : state.is_array() ? state : Json::array()) {
        const Json key = event.value("state_key", Json());
        const Json content = event.value("content", Json());
        if (event.value("type", Json()) != "m.room.member" || !key.is_string() || !content.is_object() ||
            content.value("membership", Json()) != "join")
            continue;
        // A name that is no string becomes empty, which addWallFollowers then treats as having no
        // name.
        const Json name = content.value("displayname", Json());
        members.push_back({key.get<std::string>(), "join", name.is_string() ? name.get<std::string>() : std::string(), {}});
    }
    return members;
}

} // namespace

// Loads one page from the store and then up to maxPages older ones. With 3 pages of 80 that is 80
// events first and requests for up to 240 more. A failed request ends the paging but not the
// caller, and the reach is still recorded for what was loaded.
QCoro::Task<void> MatrixSocialService::ensureRoomHistoryLoaded(std::string roomId, int maxPages, int pageSize)
{
    auto* client = _client();
    if (!client || roomId.empty() || !client->getRoomById(roomId))
        co_return;
    auto api = client->api();
    auto store = client->options().database;
    platform::matrix::Timeline timeline(*api, *store, roomId);
    client->configureTimeline(timeline);
    try {
        timeline.load(pageSize);
        for (int page = 0; page < maxPages && timeline.canLoadOlder(); ++page) {
            const std::size_t before = timeline.items().size();
            co_await timeline.loadOlder(pageSize);
            // A page that adds no item ends the loop, since canLoadOlder alone could keep it
            // asking for nothing.
            if (timeline.items().size() <= before)
                break;
        }
    } catch (const std::exception&) {
        // What came before the failure stays stored.
    }
    // The timeline sync reads the wall down to what was loaded.
    if (_client() && !timeline.items().empty())
        _historyReach.reachDownTo(*store, roomId, timeline.items().front().event.eventId);
}

// Failures stay inside, so a caller looping over several rooms goes on to the next one. It does
// not learn whether the join worked.
QCoro::Task<void> MatrixSocialService::joinAndLoadHistory(std::string target, int pages, int pageSize)
{
    auto* client = _client();
    if (!client || _failedJoinRoomIds.contains(QString::fromStdString(target)))
        co_return;
    try {
        const auto api = client->api();
        const std::string roomId = co_await api->join(target);
        client = _client();
        if (!client)
            co_return;
        // The join answer can come before the room is in the client, and both the settings and the
        // history need the room there.
        const bool arrived = co_await _waitForJoinedRoom(*client, roomId);
        if (!arrived)
            co_return;
        client = _client();
        const auto room = client ? client->getRoomById(roomId) : std::nullopt;
        if (room)
            co_await _applySilentSocialRoomSettings(*room);
        forgetHistoryRequest(roomId);
        co_await ensureRoomHistoryLoaded(roomId, pages, pageSize);
    } catch (const std::exception&) {
    }
}

// The order matters: invitations are accepted first, then the company feed is loaded and searched,
// because both can add rooms or ids that the later steps look for. The viewer's own id is turned
// away at the start.
QCoro::Task<void> MatrixSocialService::ensureUserPublicWallSynced(QString userId)
{
    const auto account = currentAccount();
    auto* client = _client();
    const QString id = userId.trimmed();
    if (!client || !account || id.isEmpty() || id.toStdString() == account->userId)
        co_return;
    const std::string user = id.toStdString();
    // His walls' aliases, the legacy ones too, live on his server.
    const QString domain = extractDomain(id);
    const QString publicAlias = publicTimelineFullAlias(id, domain);
    std::vector<std::string> invitations;
    for (const Room& room : client->rooms()) {
        if (_mayAcceptInvitationInBackground(room))
            invitations.push_back(room.id());
    }
    // The ids were collected beforehand because each join suspends and can change the client's
    // room list.
    for (const std::string& roomId : invitations)
        co_await joinAndLoadHistory(roomId, 3, 80);

    QStringList candidates;
    client = _client();
    const auto feed = client ? _joinedLegacyFeedRoom() : std::nullopt;
    const std::string feedId = feed ? feed->id() : std::string();
    if (!feedId.empty()) {
        co_await _waitForJoinedRoom(*client, feedId);
        client = _client();
        const auto room = client ? client->getRoomById(feedId) : std::nullopt;
        if (room) {
            co_await _applySilentSocialRoomSettings(*room);
            forgetHistoryRequest(feedId);
            // One page of 80 and up to five more make 480 events at most, which covers the 400
            // that collectFeedCandidates reads. It reads stored events only, so this load has to
            // come first.
            co_await ensureRoomHistoryLoaded(feedId, 5, 80);
            client = _client();
            const auto loaded = client ? client->getRoomById(feedId) : std::nullopt;
            if (loaded)
                collectFeedCandidates(*loaded, user, candidates);
        }
    }
    addWallCandidate(candidates, getSocialProfileData(id).value(QStringLiteral("public_room_id")).toString().trimmed());

    const QString localpart = extractLocalpart(id);
    const QString bare = QString(localpart).remove(u'=');
    QStringList targets = {publicAlias};
    // For the localpart Ann=Lee the variants are AnnLee, ann=lee and annlee. Variants that give an
    // alias already listed are skipped, so a plain lower-case name adds at most one alias.
    const QStringList variants = {bare, localpart.toLower(), bare.toLower()};
    for (const QString& variant : variants) {
        const QString alias = QStringLiteral("#social_timeline_") + variant + u':' + domain;
        if (!targets.contains(alias))
            targets << alias;
    }
    // Taken before the room ids are appended, so it is an alias or empty, never a room id. Lower
    // case is needed for the comparison with canonicalAliasOf below.
    const QString firstVariant = targets.size() > 1 ? targets.at(1).toLower() : QString();
    for (const QString& candidate : candidates) {
        if (!targets.contains(candidate))
            targets << candidate;
    }
    // A joined wall counts its viewer among the followers: until he follows, it is only read.
    if (isFollowingUser(id)) {
        // The loop does not stop at the first success, because the user can have more than one
        // wall.
        for (const QString& target : targets) {
            if (currentAccount() != account)
                co_return;
            if (_failedJoinRoomIds.contains(target))
                continue;
            // Taken as his only when he made it; another's room under his alias is left again.
            const std::string wanted = target.toStdString();
            const std::optional<std::string> roomId = co_await joinUsersRoom(wanted, user);
            client = _client();
            if (!roomId || !client)
                continue;
            const bool arrived = co_await _waitForJoinedRoom(*client, *roomId);
            if (arrived) {
                forgetHistoryRequest(*roomId);
                co_await ensureRoomHistoryLoaded(*roomId, 4, 80);
            }
        }
    } else {
        co_await peekUserWalls(id, targets);
    }

    client = _client();
    if (!client || currentAccount() != account)
        co_return;
    std::vector<std::string> walls;
    for (const Room& room : client->rooms()) {
        // Being made by this user is required before the alias or candidate tests, so an id named
        // in the feed cannot by itself turn another's room into his wall.
        if (room.membership() != "join" || !isSocialRoom(room) || !isRoomMadeBy(room, user))
            continue;
        const QString alias = canonicalAliasOf(room);
        if (candidates.contains(QString::fromStdString(room.id())) || alias == publicAlias.toLower() ||
            (!firstVariant.isEmpty() && alias == firstVariant) || partitionOwnedBy(room, user) ||
            (room.state("m.room.create") && room.state("m.room.create")->sender == user))
            walls.push_back(room.id());
    }
    // This covers walls joined before this call as well as those joined above, which the target
    // list may not name.
    for (const std::string& roomId : walls) {
        forgetHistoryRequest(roomId);
        co_await ensureRoomHistoryLoaded(roomId, 4, 80);
    }

    std::vector<std::string> shared;
    for (const Room& room : getJoinedGroupRooms()) {
        for (const platform::matrix::RoomMember& member : room.members()) {
            // Ids are compared trimmed and without regard to case. One match is enough, so each
            // group is listed once.
            if (member.membership == "join" && QString::fromStdString(member.userId).trimmed().toLower() == id.toLower()) {
                shared.push_back(room.id());
                break;
            }
        }
    }
    for (const std::string& roomId : shared) {
        forgetHistoryRequest(roomId);
        // Shared groups get a lighter load than walls: at most 50 and 2 times 50, or 150 events,
        // against 80 and 4 times 80, or 400.
        co_await ensureRoomHistoryLoaded(roomId, 2, 50);
    }
}

// Leaves out direct chats, spaces, social rooms and page rooms, so ordinary groups remain. An
// empty query keeps them all; otherwise the text must occur in the name or the topic, whatever the
// case.
std::vector<Room> MatrixSocialService::getJoinedGroupRooms(const QString& query)
{
    std::vector<Room> rooms;
    auto* client = _client();
    const auto account = currentAccount();
    if (!client || !account)
        return rooms;
    const QString wanted = query.trimmed().toLower();
    for (Room& room : client->rooms()) {
        if (room.membership() != "join" || room.directPeer(account->userId) || roomCreationType(room) == "m.space" ||
            isSocialRoom(room) || isSocialPageRoomId(QString::fromStdString(room.id())))
            continue;
        if (!wanted.isEmpty() && !QString::fromStdString(room.displayName()).toLower().contains(wanted) &&
            !QString::fromStdString(room.topic()).toLower().contains(wanted))
            continue;
        rooms.push_back(std::move(room));
    }
    return rooms;
}

std::optional<Room> MatrixSocialService::_joinedLegacyFeedRoom()
{
    auto* client = _client();
    if (!client)
        return std::nullopt;
    for (Room& room : client->rooms()) {
        if (room.membership() == "join" && isLegacyFeedRoom(room))
            return room;
    }
    return std::nullopt;
}

// Works without joining: aliases are resolved, the state is fetched, and the joined members are
// taken from that state. A target that fails is skipped, but a change of account ends the whole
// pass and records nothing.
QCoro::Task<void> MatrixSocialService::peekUserWalls(QString userId, QStringList targets)
{
    const auto account = currentAccount();
    if (!account)
        co_return;
    const std::string owner = userId.toStdString();
    const QString viewer = QString::fromStdString(account->userId);
    QHash<QString, QSet<QString>> walls;
    for (const QString& target : targets) {
        auto* client = _client();
        if (!client || currentAccount() != account)
            co_return;
        const auto api = client->api();
        try {
            std::string roomId = target.toStdString();
            if (target.startsWith(u'#')) {
                const Json resolved = co_await api->resolveRoomAlias(roomId);
                const Json id = resolved.value("room_id", Json());
                roomId = id.is_string() ? id.get<std::string>() : std::string();
            }
            const QString key = QString::fromStdString(roomId);
            // Several aliases can lead to one room; it is fetched and counted once under its id.
            // An alias that resolves to no id is skipped here too.
            if (roomId.empty() || walls.contains(key))
                continue;
            const Json state = co_await api->roomState(roomId);
            // An alias may point to a room somebody else made, so the creator is checked before
            // any member counts as a follower.
            if (!isStateMadeBy(state, owner))
                continue;
            // The entry is filled before the history is fetched, so the followers still count when
            // storing the posts fails.
            QSet<QString>& followers = walls[key];
            addWallFollowers(followers, joinedMembersOf(state), userId, viewer);
            co_await storeWallReadWithoutJoining(api, roomId, state);
        } catch (const std::exception&) {
            // Not there, or not readable without joining.
        }
    }
    // Replaces the earlier record for this user, even with an empty one, so walls that can no
    // longer be read stop counting.
    if (currentAccount() == account)
        _peekedWallFollowers.insert(userId, walls);
}

// Followers are gathered in one set, so a person on two walls counts once. With A and B on a
// joined wall, B and C on a peeked one and a viewer who follows, the result is 4.
int MatrixSocialService::getProfileFollowersCount(const QString& userId)
{
    auto* client = _client();
    const QString id = userId.trimmed();
    if (!client || id.isEmpty())
        return 0;
    const std::string owner = id.toStdString();
    const QString alias = publicTimelineFullAlias(id, ownServerName()).toLower();
    const QString own = MatrixService::instance().userId().value_or(QString());
    QSet<QString> followers;
    for (const Room& room : client->rooms()) {
        if (room.membership() == "join" && (canonicalAliasOf(room) == alias || partitionOwnedBy(room, owner, "public")))
            addWallFollowers(followers, room.members(), id, own);
    }
    const QHash<QString, QSet<QString>> peeked = _peekedWallFollowers.value(id);
    for (auto wall = peeked.begin(); wall != peeked.end(); ++wall) {
        const auto room = client->getRoomById(wall.key().toStdString());
        // A wall joined since it was peeked was already counted from its live members, and the
        // older record could hold people who have left.
        if (!room || room->membership() != "join")
            followers.unite(wall.value());
    }
    // addWallFollowers leaves the viewer out, so he is added here by his follow record and not for
    // merely being in the room.
    if (!own.isEmpty() && own != id && isFollowingUser(id))
        followers.insert(own);
    return int(followers.size());
}

// Counts owners, not rooms: two walls of one owner add one. Only rooms this client has joined are
// looked at, so the number depends on what the viewer can see.
int MatrixSocialService::getProfileFollowingCount(const QString& userId)
{
    auto* client = _client();
    const QString id = userId.trimmed();
    if (!client || id.isEmpty())
        return 0;
    const std::string user = id.toStdString();
    std::set<std::string> followed;
    for (const Room& room : client->rooms()) {
        const auto owner = room.membership() == "join" ? publicWallOwner(room) : std::nullopt;
        if (!owner || *owner == user || isSystemOrBotUser(QString::fromStdString(*owner), std::nullopt))
            continue;
        const std::vector<RoomMember> members = room.members();
        if (std::any_of(members.begin(), members.end(),
                        [&](const RoomMember& member) {
                            return member.userId == user && (member.membership.empty() || member.membership == "join");
                        }))
            followed.insert(*owner);
    }
    return int(followed.size());
}

int MatrixSocialService::getProfileLikesCount(const QString& userId)
{
    const QString id = userId.trimmed();
    if (id.isEmpty())
        return 0;
    // Three sources are merged in one set, so a liker named in more than one of them counts once.
    QSet<QString> likers = _profileLikes.value(id);
    // An entry that is no string is read as a number and written out, so 42 counts as the liker
    // 42.
    for (const QJsonValue& liker : getSocialProfileData(id).value(QStringLiteral("liked_by")).toArray())
        likers.insert(liker.isString() ? liker.toString() : QString::number(liker.toDouble()));
    if (const auto own = MatrixService::instance().userId(); own && isProfileLikedByMe(id))
        likers.insert(*own);
    return int(likers.size());
}

} // namespace tessaly::core
