/*
 * Brings existing social rooms to their intended settings: push rules and tags of the account,
 * aliases and access state of the room, and device keys where it is encrypted. startRoomUpkeep
 * spawns the settings and the alias work as separate coroutines, so a failure in one does not stop
 * the other. Two sets of the service remember which rooms were taken up, which keeps repeated
 * calls cheap. Since the user may sign out or switch during a request, the account seen at the
 * start is compared again before later writes. Failed requests are logged or dropped, never passed
 * on.
 */
#include "core/social/rooms/matrix_social_room_recipe.h"
#include "core/social/matrix_social_service.h"
#include "core/matrix/own_server_name.h"
#include "core/matrix/room_push_rule_state.h"
#include "core/services/guarded_zone.h"
#include "core/utils/debug_console.h"
#include "platform/matrix/client_encryption.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/matrix_store.h"

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;
using platform::matrix::MatrixClient;
using platform::matrix::Room;


QString roomText(const Room& room)
{
    return QString::fromStdString(room.id());
}

} // namespace

void MatrixSocialService::startRoomUpkeep(const Room& room, const QString& partition)
{
    spawn(_applySilentSocialRoomSettings(room));
    startAliasUpkeep(room, partition);
}

// Does the alias part without touching push rules or tags. It may be called for any partition, as
// the coroutine leaves at once unless that is public or story.
void MatrixSocialService::startAliasUpkeep(const Room& room, const QString& partition)
{
    spawn(_ensurePublicRoomAliasesAndAccess(room, partition));
}

// The room comes by value: the coroutine runs on after its starter returned, when a reference
// could dangle.
QCoro::Task<void> MatrixSocialService::_applySilentSocialRoomSettings(Room room)
{
    const QString id = roomText(room);
    auto* client = _client();
    const auto account = currentAccount();
    // Leaving here for want of a client or account sets no mark, so a later call can still do the
    // work.
    if (_silencedRoomIds.contains(id) || !client || !account)
        co_return;
    // Marked before the first co_await, so a second call made while the requests run leaves at
    // once. The mark stays after a failed request, and the room is not tried again as long as the
    // set holds it.
    _silencedRoomIds.insert(id);
    const auto api = client->api();
    // Read before the first request: the room object is not to be used once the client may be gone.
    const bool own = _isOwnedPersonalTimelineRoom(room, QString::fromStdString(account->userId));
    // Only the user's own timeline notifies; the other social rooms are kept silent.
    const RoomPushRuleState wanted = own ? RoomPushRuleState::notify : RoomPushRuleState::dontNotify;
    const RoomPushRuleState current =
        roomPushRuleState(client->database().accountData("m.push_rules").value_or(Json()), room.id());
    const bool spaceTag = hasRoomTag(room, "app.social.space");
    const bool lowPriority = hasRoomTag(room, "m.lowpriority");
    // A failure here is only logged, and the tags below are still set.
    if (current != wanted) {
        try {
            co_await applyRoomPushRuleState(*api, room.id(), wanted);
        } catch (const std::exception& error) {
            debugConsole(QStringLiteral("setPushRuleState note for social room ") + id + QStringLiteral(": ") +
                         QString::fromUtf8(error.what()));
        }
    }
    // The first tag is one that isSocialRoom recognises; the second makes Matrix clients that
    // honour it list the room last.
    const std::vector<std::pair<const char*, bool>> tags = {{"app.social.space", spaceTag}, {"m.lowpriority", lowPriority}};
    const Json emptyTag = Json::object();
    for (const auto& [tag, present] : tags) {
        // Tested for each tag, since the account may have changed during the request before. A tag
        // the room already had at the start costs no request.
        if (present || currentAccount() != account)
            continue;
        try {
            co_await api->setRoomTag(account->userId, room.id(), tag, emptyTag);
        } catch (const std::exception& error) {
            // Compared as string_view, because == on two char pointers would compare addresses and
            // not text.
            const QString step = tag == std::string_view("m.lowpriority") ? QStringLiteral("addTag m.lowpriority note")
                                                                           : QStringLiteral("addTag note");
            debugConsole(step + QStringLiteral(" for social room ") + id + QStringLiteral(": ") +
                         QString::fromUtf8(error.what()));
        }
    }
}

QCoro::Task<void> MatrixSocialService::_ensurePublicRoomAliasesAndAccess(Room room, QString partition)
{
    if (partition != QLatin1String("public") && partition != QLatin1String("story"))
        co_return;
    // The partition is part of the key: room "!r:host" as a story is held as "story_!r:host",
    // apart from the same room as public.
    const QString key = partition + u'_' + roomText(room);
    // Until both access events have arrived, the comparisons below have nothing to go by and might
    // rewrite rules that are already right. No mark is set, so a call after a later sync gets
    // another chance.
    if (_aliasAccessEnsured.contains(key) || !hasLoadedAccessState(room))
        co_return;
    _aliasAccessEnsured.insert(key);
    auto* client = _client();
    const auto account = currentAccount();
    if (!client || !account)
        co_return;
    const auto api = client->api();
    const std::string roomId = room.id();
    const QString server = ownServerName();
    const QString user = QString::fromStdString(account->userId);
    const QString full = ownSocialAlias(partition, user, server);
    const QString legacy = legacySocialAlias(partition, user, server);
    // From here to the first request all that is needed is copied out of the room and the account,
    // so the steps after a suspension work on values of this frame.
    const QSet<QString> published = publishedRoomAliases(room);
    const bool hasCanonical = !room.canonicalAlias().empty();
    const bool joinPublic = room.joinRule() == "public";
    const bool worldReadable = room.historyVisibility() == "world_readable";
    const Json publicJoin = {{"join_rule", "public"}};
    const Json readable = {{"history_visibility", "world_readable"}};
    // Each request has its own try block: a refused join rule must not keep the history setting or
    // the aliases from being handled.
    try {
        if (!joinPublic)
            co_await api->sendStateEvent(roomId, "m.room.join_rules", "", publicJoin);
    } catch (const std::exception&) {
    }
    try {
        if (!worldReadable)
            co_await api->sendStateEvent(roomId, "m.room.history_visibility", "", readable);
    } catch (const std::exception&) {
    }
    // Only aliases that name this room become canonical: another user may hold one of them.
    QStringList ours;
    QStringList wanted(full);
    // When both forms are the same, one entry spares a second round of the same requests.
    if (legacy != full)
        wanted << legacy;
    for (const QString& alias : wanted) {
        if (!published.contains(alias)) {
            try {
                // The server also refuses an alias that exists already, be it for this room or
                // another. The error is therefore ignored, and the lookup below tells which room
                // holds it.
                co_await api->setRoomAlias(alias.toStdString(), roomId);
            } catch (const std::exception&) {
            }
        }
        try {
            const Json found = co_await api->resolveRoomAlias(alias.toStdString());
            if (found.value("room_id", std::string()) == roomId)
                ours << alias;
        } catch (const std::exception&) {
        }
    }
    // A canonical alias that was already set is kept, whatever it names. With no alias leading
    // here there is nothing to announce.
    if (hasCanonical || ours.isEmpty() || currentAccount() != account)
        co_return;
    // ours keeps the order of wanted. If both resolve here, the full alias becomes canonical and
    // the legacy one its alternative; if only the legacy one does, it becomes canonical alone.
    Json canonical = {{"alias", ours.front().toStdString()}};
    if (ours.size() > 1)
        canonical["alt_aliases"] = Json::array({ours.at(1).toStdString()});
    try {
        co_await api->sendStateEvent(roomId, "m.room.canonical_alias", "", canonical);
    } catch (const std::exception&) {
    }
}

QCoro::Task<void> MatrixSocialService::_ensureRoomEncryption(Room room)
{
    auto* client = _client();
    if (!client)
        co_return;
    try {
        // A room without encryption needs no keys, so nothing is requested for it.
        if (!room.encryption())
            co_return;
        // The client's own key-sharing policy stays as it is: members' devices, never blocked ones.
        std::vector<std::string> users;
        for (const platform::matrix::RoomMember& member : room.participants())
            users.push_back(member.userId);
        auto* encryption = client->encryption();
        if (!encryption)
            co_return;
        // Comes before prepareRoom, so that the preparation can work with current device lists,
        // including a device that a member added lately.
        if (!users.empty())
            co_await encryption->refreshDeviceKeys(users);
        co_await encryption->prepareRoom(room.id());
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("_ensureRoomEncryption note: ") + QString::fromUtf8(error.what()));
    }
}

QCoro::Task<void> MatrixSocialService::hideSocialRoomsFromExternalClients()
{
    auto* client = _client();
    const auto account = currentAccount();
    if (!client || !account || !client->isLogged())
        co_return;
    // The ids are gathered first because the loop below suspends, and a sync in between may change
    // the client's rooms. Rooms already tagged are left out, so a repeated run sends only what is
    // missing.
    std::vector<std::string> hidden;
    for (const Room& room : client->rooms()) {
        if (isSocialRoom(room) && !hasRoomTag(room, "m.lowpriority"))
            hidden.push_back(room.id());
    }
    const auto api = client->api();
    const Json emptyTag = Json::object();
    for (const std::string& roomId : hidden) {
        // The remaining rooms belong to the account that started the run, so a sign-out or switch
        // ends it.
        if (currentAccount() != account)
            co_return;
        // One refused room does not keep the rest from being tagged.
        try {
            co_await api->setRoomTag(account->userId, roomId, "m.lowpriority", emptyTag);
        } catch (const std::exception&) {
        }
    }
}

} // namespace tessaly::core
