/*
 * Keeps the account's ignored users, which live in one global account data entry as an object
 * keyed by user id. A change edits a copy of the stored object and sends it whole to the server.
 * Once the server has taken it, the synced data is wiped, the new list stored and a running sync
 * loop started again. Ignoring a user first leaves the rooms tied to him; unignoring does not
 * bring them back.
 */
#include "platform/matrix/matrix_client.h"

#include "platform/matrix/matrix_error.h"
#include "platform/matrix/matrix_ids.h"
#include "platform/matrix/matrix_log.h"
#include "platform/matrix/matrix_store.h"

namespace tessaly::platform::matrix {
namespace {

constexpr const char* kIgnoredUserList = "m.ignored_user_list";

// Absent or misshapen account data gives an empty object, so callers iterate and index without
// checks.
Json ignoredUsersObject(MatrixStore& store)
{
    const std::optional<Json> content = store.accountData(kIgnoredUserList);
    if (!content || !content->is_object())
        return Json::object();
    const auto users = content->find("ignored_users");
    return users != content->end() && users->is_object() ? *users : Json::object();
}

// A direct chat with the user, or a room he invited us to.
bool isRoomOf(const Room& room, const std::string& userId, const std::string& ownUserId)
{
    if (room.directPeer(ownUserId) == userId)
        return true;
    if (room.membership() != "invite")
        return false;
    // While we are invited, the sender of our own member event is the one who invited us.
    const std::optional<StoredEvent> invite = room.memberState(ownUserId);
    return invite && invite->sender == userId;
}

} // namespace

std::vector<std::string> MatrixClient::ignoredUsers()
{
    std::vector<std::string> out;
    const Json ignored = ignoredUsersObject(database());
    for (auto it = ignored.begin(); it != ignored.end(); ++it)
        out.push_back(it.key());
    return out;
}

QCoro::Task<void> MatrixClient::ignoreUser(std::string userId)
{
    requireUserId(userId);
    QPointer<MatrixClient> self(this);
    // Must come before the write: writeIgnoredUsers empties the store, its rooms included.
    co_await leaveRoomsOf(userId);
    requireRunning(self);
    // Read after the wait, so a list that sync changed meanwhile is the one edited.
    Json ignored = ignoredUsersObject(database());
    ignored[userId] = Json::object();
    co_await writeIgnoredUsers(std::move(ignored));
}

QCoro::Task<void> MatrixClient::unignoreUser(std::string userId)
{
    requireUserId(userId);
    Json ignored = ignoredUsersObject(database());
    if (!ignored.contains(userId))
        throw MatrixError::invalidArgument("user is not ignored: '" + userId + "'");
    ignored.erase(userId);
    co_await writeIgnoredUsers(std::move(ignored));
}

QCoro::Task<void> MatrixClient::leaveRoomsOf(std::string userId)
{
    const std::string own = userId_.value_or(std::string());
    std::vector<std::string> roomIds;
    for (const Room& room : rooms())
        if (room.membership() != "leave" && isRoomOf(room, userId, own))
            roomIds.push_back(room.id());
    auto connection = api();
    for (const std::string& roomId : roomIds) {
        // A failed leave is logged and the next room tried, so it does not stop the ignoring.
        try {
            co_await connection->leave(roomId);
        } catch (...) {
            MatrixLog::log(LogLevel::warning, "Leaving a room of an ignored user failed", std::current_exception());
        }
    }
}

QCoro::Task<void> MatrixClient::writeIgnoredUsers(Json ignored)
{
    const Json content{{"ignored_users", std::move(ignored)}};
    QPointer<MatrixClient> self(this);
    auto connection = api();
    co_await connection->setAccountData(userId_.value_or(std::string()), kIgnoredUserList, content);
    requireRunning(self);
    // Events of an ignored user are dropped by the server from now on, so
    // what the cache holds is rebuilt from a fresh sync.
    const bool wasSyncing = syncLoop_ != nullptr;
    stopSyncLoop();
    database().clearSynced();
    // The wipe took the old list too; it is put back at once rather than with the next sync.
    database().storeAccountData(kIgnoredUserList, content);
    if (wasSyncing)
        startSyncLoop();
}

} // namespace tessaly::platform::matrix
