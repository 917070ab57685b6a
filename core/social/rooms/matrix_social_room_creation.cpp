/*
 * Finds or creates the user's own room for a partition and keeps its id in the account data.
 * ensureMySocialRoom tries the recorded id first, then the joined rooms, and only when asked to
 * create does it go on to createOwnSocialRoom. Creations run one at a time, guarded by
 * _roomCreationInFlight. Neither a recorded id nor an alias proves ownership, so who made the room
 * is checked before it is used. The client may vanish during any wait, hence the QPointers and the
 * repeated account checks.
 */
#include "core/social/interpretation/matrix_social_formats.h"
#include "core/social/rooms/matrix_social_room_events.h"
#include "core/social/rooms/matrix_social_room_recipe.h"
#include "core/social/matrix_social_service.h"
#include "core/matrix/own_server_name.h"
#include "core/services/guarded_zone.h"
#include "core/utils/debug_console.h"
#include "core/utils/shared_completion.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/matrix_error.h"

#include <QCoroTimer>
#include <QElapsedTimer>

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;
using platform::matrix::MatrixClient;
using platform::matrix::Room;

// Rethrows the stored exception to get at its type; any failure other than the server's "alias
// taken" code gives false.
bool isRoomInUse(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const platform::matrix::MatrixError& error) {
        return error.errcode() == "M_ROOM_IN_USE";
    } catch (...) {
        return false;
    }
}

bool joined(const std::optional<Room>& room)
{
    return room && room->membership() == "join";
}

// A room can be known by its id before its state is there; the create event serves as the sign
// that the state has come.
bool stateArrived(MatrixClient& client, const std::string& roomId)
{
    const auto room = client.getRoomById(roomId);
    return room && room->state("m.room.create").has_value();
}

} // namespace

// Looks only among joined rooms made by the user and accepts the first with one of three signs:
// the expected alias, a partition state naming the partition and the user, or, for the root, the
// creation type.
std::optional<Room> MatrixSocialService::_findExistingOwnedSocialRoom(MatrixClient& client,
                                                                      const QString& partition) const
{
    const std::string userId = client.userId().value_or(std::string());
    if (userId.empty())
        return std::nullopt;
    const QString user = QString::fromStdString(userId);
    // Put in lower case here and at the comparison, so a difference in case does not hide the
    // room.
    const std::string expectedAlias = ownSocialAlias(partition, user, ownServerName())
                                          .toLower()
                                          .toStdString();
    for (Room& room : client.rooms()) {
        // Someone else's room under the user's alias, or naming him as owner, is not his.
        if (room.membership() != "join" || !isRoomMadeBy(room, userId))
            continue;
        const auto alias = room.state("m.room.canonical_alias");
        const Json aliasText = alias && alias->content.is_object() ? alias->content.value("alias", Json()) : Json();
        if (!expectedAlias.empty() && aliasText.is_string() &&
            QString::fromStdString(aliasText.get<std::string>()).toLower().toStdString() == expectedAlias)
            return room;
        const auto state = room.state("app.social.partition");
        // A missing key yields null, which equals no text, so incomplete state simply does not
        // match.
        if (state && state->content.is_object() &&
            state->content.value("partition", Json()) == partition.toStdString() &&
            (state->content.value("owner", Json()) == userId || state->sender == userId))
            return room;
        const auto create = room.state("m.room.create");
        if (partition == QLatin1String("root") && create && create->sender == userId &&
            create->content.is_object() && create->content.value("type", Json()) == "app.social.root")
            return room;
    }
    return std::nullopt;
}

QCoro::Task<bool> MatrixSocialService::_waitForJoinedRoom(MatrixClient& client, std::string roomId)
{
    if (roomId.empty())
        co_return false;
    QPointer<MatrixClient> matrix(&client);
    QElapsedTimer waited;
    waited.start();
    // Each round waits only for what is left of the time: after 1200 ms, at most 1800 ms more.
    while (matrix && !joined(matrix->getRoomById(roomId)) && waited.elapsed() < 3000)
        co_await nextSyncWithin(matrix.data(), std::chrono::milliseconds(3000 - waited.elapsed()));
    for (int look = 0; look < 10 && matrix && !joined(matrix->getRoomById(roomId)); ++look)
        co_await QCoro::sleepFor(std::chrono::milliseconds(150));
    co_return matrix && matrix->getRoomById(roomId).has_value();
}

// Has three outcomes: true or false when the state could be read, none when it could not. Callers
// treat none differently: ensureMySocialRoom still tries to join a recorded room, while
// createOwnSocialRoom joins only on true. An empty userId means the client's own user.
QCoro::Task<std::optional<bool>> MatrixSocialService::peekRoomMadeBy(MatrixClient& client, std::string roomId,
                                                                     std::string userId)
{
    if (userId.empty())
        userId = client.userId().value_or(std::string());
    try {
        const Json state = co_await client.api()->roomState(roomId);
        co_return isStateMadeBy(state, userId);
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
}

bool MatrixSocialService::isStateMadeBy(const Json& state, const std::string& userId)
{
    // Either of the two events sent by the user is enough. An answer that is no array is gone
    // through as an empty one and gives false.
    for (const Json& event : state.is_array() ? state : Json::array()) {
        const Json type = event.value("type", Json());
        if ((type == "m.room.create" || type == "app.social.partition") && event.value("state_key", Json()) == "" &&
            event.value("sender", Json()) == userId)
            return true;
    }
    return false;
}

// Gives the id of a room that is the user's own, or none when there is none, the creation failed
// or the account changed meanwhile. With create false it neither joins nor creates, though it may
// still start upkeep and correct the recorded id.
QCoro::Task<std::optional<std::string>> MatrixSocialService::ensureMySocialRoom(bool create, QString partition)
{
    const QString kind = socialPartition(partition);
    const std::string key = socialSpaceIdKey(kind);
    const auto account = currentAccount();
    QPointer<MatrixClient> client(_client());
    if (!account || !client)
        co_return std::nullopt;
    // Must be asked after each wait and before ownJoined, which uses the client without a check.
    const auto stillCurrent = [&] { return client && currentAccount() == account; };
    const auto ownJoined = [&](const std::string& id) {
        const auto room = client->getRoomById(id);
        return joined(room) && isRoomMadeBy(*room, account->userId);
    };
    // Runs again after waiting for another creation, so that the account data and the joined rooms
    // are looked at afresh.
    for (;;) {
        const auto ids = getMySocialSpaceIds();
        if (const auto recorded = ids.find(QString::fromStdString(key)); recorded != ids.end()) {
            const std::string id = recorded->second.toStdString();
            if (ownJoined(id)) {
                startRoomUpkeep(*client->getRoomById(id), kind);
                co_return id;
            }
            if (create && !_failedJoinRoomIds.contains(recorded->second)) {
                // A recorded room that is readable without joining is checked first: no join lands in a stranger's room.
                const std::optional<bool> ours = co_await peekRoomMadeBy(*client, id);
                try {
                    // Only a clear false stops the join; none compares unequal to false and lets
                    // it go ahead.
                    if (stillCurrent() && ours != false) {
                        co_await client->api()->join(id);
                        if (stillCurrent())
                            co_await _waitForJoinedRoom(*client, id);
                    }
                } catch (const std::exception&) {
                }
                // Outside the try, so that a failed join is followed by the same check.
                if (!stillCurrent())
                    co_return std::nullopt;
                if (ownJoined(id)) {
                    startRoomUpkeep(*client->getRoomById(id), kind);
                    co_return id;
                }
                // Reached when the join failed, was not tried, or did not bring a room of the
                // user's own in time. Later calls skip the join for this id and go on to the
                // search below.
                _failedJoinRoomIds.insert(recorded->second);
            }
        }
        if (const auto owned = _findExistingOwnedSocialRoom(*client, kind)) {
            startRoomUpkeep(*owned, kind);
            const auto recorded = ids.find(QString::fromStdString(key));
            // Written only when the record is missing or names another room, which spares a
            // request on each call.
            if (recorded == ids.end() || recorded->second.toStdString() != owned->id())
                recordSocialSpaceId(key, owned->id());
            co_return owned->id();
        }
        if (!create)
            co_return std::nullopt;
        if (!_roomCreationInFlight)
            break;
        // One creation at a time: the one waited for may have made this room.
        const std::shared_ptr<SharedCompletion> inFlight = _roomCreationInFlight;
        try {
            co_await SharedCompletion::wait(inFlight);
        } catch (...) {
        }
        if (!stillCurrent())
            co_return std::nullopt;
    }
    // No wait lies between the loop's last look at _roomCreationInFlight and setting it here, so
    // two calls cannot both start creating.
    const auto guard = std::make_shared<SharedCompletion>();
    _roomCreationInFlight = guard;
    std::optional<std::string> roomId;
    std::exception_ptr failure;
    try {
        roomId = co_await createOwnSocialRoom(*client, kind);
    } catch (...) {
        failure = std::current_exception();
        debugConsole(QStringLiteral("ensureMySocialRoom(") + kind + QStringLiteral(") error: ") + describeError(failure));
    }
    // Cleared before the waiters are released, so that they do not find this finished creation
    // still in flight when they look again.
    if (_roomCreationInFlight == guard)
        _roomCreationInFlight.reset();
    // Waiters are released after a failure too; they swallow it and run through their own loop,
    // where they may try a creation themselves.
    guard->complete(failure);
    co_return stillCurrent() ? roomId : std::nullopt;
}

// Goes from the alias to the root space, the new room, the links between both, the record and the
// upkeep. Trouble with the root or the links is only logged, whereas a refused room or a failed
// record reaches the caller as an exception.
QCoro::Task<std::optional<std::string>> MatrixSocialService::createOwnSocialRoom(MatrixClient& client, QString partition)
{
    QPointer<MatrixClient> matrix(&client);
    const std::string userId = client.userId().value_or(std::string());
    const QString user = QString::fromStdString(userId);
    const std::string server = ownServerName().toStdString();
    const std::string key = socialSpaceIdKey(partition);
    std::map<QString, QString> ids = getMySocialSpaceIds();
    const auto api = client.api();
    // Turns false once the alias leads to some room; the new room is then requested without an
    // alias.
    bool aliasFree = true;
    if (const QString alias = ownSocialAlias(partition, user, QString::fromStdString(server)); !alias.isEmpty()) {
        std::optional<std::string> roomId;
        try {
            const Json found = co_await api->resolveRoomAlias(alias.toStdString());
            roomId = found.value("room_id", std::string());
        } catch (const std::exception&) {
            // An unknown alias: the room is to be made.
        }
        if (roomId && !roomId->empty()) {
            // Joined only when it is the user's own: a room another user made under his alias is left alone.
            aliasFree = false;
            // Unreadable state gives none, which is not true, so a room of unknown origin is not
            // joined.
            if (co_await peekRoomMadeBy(client, *roomId) == true) {
                co_await api->join(*roomId);
                co_await _waitForJoinedRoom(client, *roomId);
                if (!matrix)
                    co_return std::nullopt;
                if (stateArrived(*matrix, *roomId))
                    co_await _applySilentSocialRoomSettings(*matrix->getRoomById(*roomId));
                ids[QString::fromStdString(key)] = QString::fromStdString(*roomId);
                co_await recordSocialSpaceIds(ids);
                co_return roomId;
            }
        }
    }
    // Taken from the record, then from the joined rooms, and created only when both have none. If
    // that fails too, rootId stays empty and the room is made without a parent.
    std::optional<std::string> rootId;
    if (const auto root = ids.find(QStringLiteral("root_space_id")); root != ids.end())
        rootId = root->second.toStdString();
    else if (const auto found = _findExistingOwnedSocialRoom(client, QStringLiteral("root")))
        rootId = found->id();
    if (!rootId) {
        try {
            rootId = co_await api->createRoom(socialRoomCreationRequest(QStringLiteral("root"), user, true));
            ids[QStringLiteral("root_space_id")] = QString::fromStdString(*rootId);
            // No personal timeline: silenced and tagged whether or not a sync brought it yet.
            if (matrix)
                co_await _applySilentSocialRoomSettings(Room(matrix->database(), *rootId));
        } catch (const std::exception& error) {
            debugConsole(QStringLiteral("Không thể tạo Social Root Space: ") + QString::fromUtf8(error.what()));
        }
    }
    std::string roomId;
    std::exception_ptr refused;
    // The exception is carried out of the handler because C++ allows no co_await inside a catch
    // block, and the second attempt needs one.
    try {
        roomId = co_await api->createRoom(socialRoomCreationRequest(partition, user, aliasFree));
    } catch (...) {
        refused = std::current_exception();
    }
    if (refused) {
        // A second attempt makes sense only if the first asked for an alias and the server refused
        // because it was taken. The alias can be taken even though the lookup above found no room,
        // as a failed lookup also leaves aliasFree true.
        if (!aliasFree || !isRoomInUse(refused) || !socialRoomCreationRequest(partition, user, true).contains("room_alias_name"))
            std::rethrow_exception(refused);
        roomId = co_await api->createRoom(socialRoomCreationRequest(partition, user, false));
    }
    ids[QString::fromStdString(key)] = QString::fromStdString(roomId);
    if (rootId) {
        // The link is written from both sides: in the root under the room's id, and in the room
        // under the root's id.
        try {
            const Json child = {{"via", Json::array({server})}};
            // Copied before "canonical" is added, so only the parent event carries that key.
            Json parent = child;
            parent["canonical"] = true;
            co_await api->sendStateEvent(*rootId, "m.space.child", roomId, child);
            co_await api->sendStateEvent(roomId, "m.space.parent", *rootId, parent);
        } catch (const std::exception& error) {
            debugConsole(QStringLiteral("Liên kết SpaceChild/SpaceParent note: ") + QString::fromUtf8(error.what()));
        }
    }
    // Recorded before the wait, so that the id is kept even if the client goes away while the room
    // is still to arrive.
    co_await recordSocialSpaceIds(ids);
    // The client may be gone by now (a sign-out or a restart during the writes).
    if (!matrix)
        co_return std::nullopt;
    co_await _waitForJoinedRoom(*matrix, roomId);
    if (!matrix)
        co_return std::nullopt;
    // Whether it is a personal timeline is read from its state: without it the next call applies the settings.
    if (stateArrived(*matrix, roomId))
        co_await _applySilentSocialRoomSettings(*matrix->getRoomById(roomId));
    if (matrix)
        startAliasUpkeep(Room(matrix->database(), roomId), partition);
    co_return roomId;
}

// Merges the ids into the stored object: blank ids are skipped rather than erasing a known one,
// and keys not in the map stay as they are.
QCoro::Task<void> MatrixSocialService::recordSocialSpaceIds(std::map<QString, QString> ids)
{
    MatrixSocialService::Mutator mutator = [ids](const std::optional<Json>& current) {
        Json next = current && current->is_object() ? *current : Json::object();
        for (const auto& [key, id] : ids) {
            if (!id.trimmed().isEmpty())
                next[key.toStdString()] = id.trimmed().toStdString();
        }
        next["updated_at"] = socialTimestampText();
        return next;
    };
    co_await _mutateAccountData("app.social.spaces", std::move(mutator));
}

void MatrixSocialService::recordSocialSpaceId(const std::string& key, const std::string& roomId)
{
    // The lambda captures nothing and takes its values as parameters, since those are copied into
    // the coroutine. Captures would be lost with the lambda, which is gone when this function
    // returns while the write is still running.
    auto write = [](MatrixSocialService* self, std::string key, std::string roomId) -> QCoro::Task<void> {
        try {
            // Sets just this one key on the content current at its turn, so an id recorded by a
            // queued write of another partition is kept.
            MatrixSocialService::Mutator mutator = [key, roomId](const std::optional<Json>& current) {
                Json next = current && current->is_object() ? *current : Json::object();
                next[key] = roomId;
                next["updated_at"] = socialTimestampText();
                return next;
            };
            co_await self->_mutateAccountData("app.social.spaces", std::move(mutator));
        } catch (const std::exception&) {
            // Found again by the owned-room search next time.
        }
    };
    spawn(write(this, key, roomId));
}

} // namespace tessaly::core
