/*
 * Carries out what a user does to a room from the list, such as pinning it, setting its
 * notification level, marking it unread or leaving it, and answers two questions about members and
 * rights. Pin and notification changes go into local state first, then to the server, and are
 * taken back locally when the request fails. A coroutine may resume after the session or service
 * has moved on, so several methods note a generation number before the request and compare it
 * afterwards.
 */
#include "core/rooms/matrix_room_service.h"

#include "core/matrix/matrix_service.h"
#include "core/social/matrix_social_service.h"
#include "core/notifications/notification_context_writer.h"
#include "core/rooms/list/direct_chats.h"
#include "core/rooms/list_actions/favourite_order.h"
#include "core/rooms/power_levels.h"
#include "core/rooms/room_account_data.h"
#include "core/utils/error_type_name.h"
#include "core/utils/debug_console.h"
#include "core/utils/json_fields.h"
#include "platform/matrix/matrix_api.h"
#include "platform/matrix/matrix_client.h"

namespace tessaly::core {
namespace {

using platform::matrix::Room;

const std::string kFavouriteTag = "m.favourite";

std::vector<PinnedRoom> otherPinnedRooms(MatrixRoomService& service, platform::matrix::MatrixClient& client,
                                         const QString& roomId)
{
    std::vector<PinnedRoom> pinned;
    for (const Room& room : client.rooms()) {
        const QString id = QString::fromStdString(room.id());
        // The room about to be pinned is left out, so its new place is worked out against the
        // other pins alone.
        if (id == roomId || !hasFavouriteTag(room))
            continue;
        // Only the newest event is needed, and a room without events gets timestamp 0.
        const auto last = room.latestEvents(1);
        pinned.push_back({id, service.resolveEffectiveFavouriteOrder(room),
                          last.empty() ? 0 : last.back().originServerTs});
    }
    return pinned;
}

} // namespace

void MatrixRoomService::showFavouriteOrder(const QString& roomId, std::optional<double> order)
{
    // Without an order the override is removed, not stored as empty. The cached room info goes in
    // both cases, since it could still carry the previous order. Nothing is emitted here, so
    // callers can change several rooms and then emit the list once.
    if (order)
        roomList_.state.favouriteOrderOverrides.insert(roomId, *order);
    else
        roomList_.state.favouriteOrderOverrides.remove(roomId);
    roomList_.state.roomInfoCache.remove(roomId);
}

QCoro::Task<bool> MatrixRoomService::setNotificationLevel(QString roomId, RoomPushRuleState state)
{
    // Noted before the first suspension, so that the check after the request can tell whether the
    // session is still the same.
    const int generation = session_.sessionGeneration();
    if (!getRoomById(roomId))
        co_return false;
    roomList_.state.savedPushRules.remove(roomId);
    roomList_.state.pushRuleStateCache.insert(roomId, state);
    roomList_.state.roomInfoCache.remove(roomId);
    const auto api = client().api();
    try {
        co_await applyRoomPushRuleState(*api, roomId.toStdString(), state);
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("⚠️ Error setting notification level for ") + roomId + QStringLiteral(": ")
                     + errorText(error));
        // Both records are cleared instead of being set back to an earlier level, so the level
        // that the server did not take leaves no trace in them.
        roomList_.state.pushRuleStateCache.remove(roomId);
        roomList_.state.savedPushRules.remove(roomId);
        roomList_.state.roomInfoCache.remove(roomId);
        roomList_.emitRoomList();
        co_return false;
    }
    // The request succeeded, but for an earlier session; storing its result now would put it into
    // the caches of the current one.
    if (session_.sessionGeneration() != generation) {
        debugConsole(QStringLiteral("ℹ️ Ignored stale notification preference completion: ") + roomId);
        co_return false;
    }
    // A push-rules sync that the server made before this change may still be on its way.
    roomList_.state.savedPushRules.insert(roomId, {state});
    roomList_.state.roomInfoCache.remove(roomId);
    roomList_.emitRoomList();
    co_return true;
}

QCoro::Task<void> MatrixRoomService::movePinnedRoomToTop(QString roomId)
{
    if (!getRoomById(roomId))
        co_return;
    co_await pinRoomAtTop(roomId);
    debugConsole(QStringLiteral("📌 [MatrixRoomService] Moved pinned room ") + roomId + QStringLiteral(" to top"));
}

QCoro::Task<void> MatrixRoomService::toggleFavorite(QString roomId)
{
    const auto room = getRoomById(roomId);
    if (!room)
        co_return;
    // Decided once from the tag, before any request, so the log line at the end reports the
    // direction taken here even if the tag has changed since.
    const bool pin = !hasFavouriteTag(*room);
    if (pin) {
        co_await pinRoomAtTop(roomId);
    } else {
        // The lookup asks contains first because value() gives 0 for a missing entry, and an
        // override of 0 is not the same as no override.
        const std::optional<double> shown = roomList_.state.favouriteOrderOverrides.contains(roomId)
            ? std::optional<double>(roomList_.state.favouriteOrderOverrides.value(roomId))
            : std::nullopt;
        showFavouriteOrder(roomId, std::nullopt);
        const auto api = client().api();
        const std::string userId = session_.userId().value_or(QString()).toStdString();
        const int generation = serviceGeneration_;
        try {
            co_await api->deleteRoomTag(userId, roomId.toStdString(), kFavouriteTag);
        } catch (...) {
            // After a generation change the old override is not put back, as the state it belonged
            // to is gone. The exception goes on to the caller in both cases.
            if (generation == serviceGeneration_) {
                showFavouriteOrder(roomId, shown);
                roomList_.emitRoomList();
            }
            throw;
        }
        roomList_.state.roomInfoCache.remove(roomId);
        roomList_.emitRoomList();
    }
    debugConsole(QStringLiteral("📌 [MatrixRoomService] Room ") + roomId + QStringLiteral(" favourite set to: ")
                 + (pin ? QStringLiteral("true") : QStringLiteral("false")));
}

QCoro::Task<void> MatrixRoomService::pinRoomAtTop(QString roomId)
{
    std::vector<std::pair<QString, double>> orders =
        ordersForPinningAtTop(roomId, otherPinnedRooms(*this, client(), roomId));
    // Read before the vector is moved away on the next line. A single pair means that only the
    // pinned room is written; three pairs mean that other pins get new orders as well.
    const bool renumbering = orders.size() > 1;
    co_await writeFavouriteOrders(std::move(orders), renumbering);
}

QCoro::Task<void> MatrixRoomService::writeFavouriteOrders(std::vector<std::pair<QString, double>> orders,
                                                          bool renumbering)
{
    // Holds what each room showed before, for the rollback: its effective order if it was pinned,
    // or nullopt if it had no tag or is not known. Every new order is applied before the first
    // request, so the list moves once and does not step through half-finished orders.
    QHash<QString, std::optional<double>> shown;
    for (const auto& [roomId, order] : orders) {
        const auto room = getRoomById(roomId);
        shown.insert(roomId, room && hasFavouriteTag(*room) ? resolveEffectiveFavouriteOrder(*room) : std::nullopt);
        showFavouriteOrder(roomId, order);
    }
    roomList_.emitRoomList();
    const auto api = client().api();
    const std::string userId = session_.userId().value_or(QString()).toStdString();
    const int generation = serviceGeneration_;
    std::exception_ptr firstFailure;
    for (const auto& [roomId, order] : orders) {
        const nlohmann::ordered_json content = {{"order", order}};
        try {
            co_await api->setRoomTag(userId, roomId.toStdString(), kFavouriteTag, content);
        } catch (const std::exception& error) {
            // Under a new generation the failure ends the whole batch. Otherwise only this room
            // goes back and the loop continues: if the second of three writes fails, the first and
            // third keep their new orders, and the exception is thrown at the end.
            if (generation != serviceGeneration_)
                throw;
            if (renumbering)
                debugConsole(QStringLiteral("⚠️ [MatrixRoomService] Failed normalizing favourite order for ")
                             + roomId + QStringLiteral(": ") + errorText(error));
            // A room the server has no pin for shows unpinned again.
            showFavouriteOrder(roomId, shown.value(roomId));
            if (!firstFailure)
                firstFailure = std::current_exception();
        }
        // A successful write also stops the batch once the generation has changed, and the
        // remaining orders are not sent.
        if (generation != serviceGeneration_)
            co_return;
        roomList_.state.roomInfoCache.remove(roomId);
    }
    roomList_.emitRoomList();
    // Thrown only after the list was emitted, so the rollback is visible even though the caller
    // gets an error. With several failures, the caller sees the first.
    if (firstFailure)
        std::rethrow_exception(firstFailure);
}

QCoro::Task<bool> MatrixRoomService::markRoomUnread(QString roomId)
{
    if (!getRoomById(roomId))
        co_return false;
    try {
        const auto api = client().api();
        const std::string userId = session_.userId().value_or(QString()).toStdString();
        const nlohmann::ordered_json content = {{"unread", true}};
        const std::optional<std::string> room = roomId.toStdString();
        co_await api->setAccountData(userId, "m.marked_unread", content, room);
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("⚠️ [MatrixRoomService] Error setting markUnread: ") + errorText(error));
        co_return false;
    }
    roomList_.state.roomInfoCache.remove(roomId);
    roomList_.emitRoomList();
    co_return true;
}

QCoro::Task<bool> MatrixRoomService::leaveRoom(QString roomId)
{
    const int generation = session_.sessionGeneration();
    if (!getRoomById(roomId)) {
        debugConsole(QStringLiteral("⚠️ Cannot leave unavailable room: ") + roomId);
        co_return false;
    }
    // Fetched once, so that leave and forget use the same api object even if the session's client
    // changes between them.
    const auto api = client().api();
    const std::string room = roomId.toStdString();
    try {
        co_await api->leave(room);
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("Error leaving room ") + roomId + QStringLiteral(": ") + errorText(error));
        co_return false;
    }
    if (session_.sessionGeneration() != generation) {
        debugConsole(QStringLiteral("ℹ️ Ignored stale leave completion for previous session: ") + roomId);
        co_return false;
    }
    try {
        // Matrix allows a room to be forgotten only after it was left, hence the order. From here
        // on failures are logged and passed over, because the room is already left and the result
        // stays true.
        co_await api->forget(room);
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("Error forgetting room ") + roomId + QStringLiteral(" after leave: ")
                     + errorText(error));
    }
    // Checked a second time because forgetting suspended the coroutine again.
    if (session_.sessionGeneration() != generation)
        co_return false;
    try {
        co_await NotificationContextWriter::instance().removeRoom(roomId);
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("⚠️ Không xoá được ngữ cảnh thông báo của phòng ") + roomId + QStringLiteral(": ")
                     + errorText(error));
    }
    roomList_.state.roomInfoCache.remove(roomId);
    roomList_.emitRoomList();
    co_return true;
}

std::optional<QString> MatrixRoomService::senderAccountStatusLabel(const std::optional<Room>& room,
                                                                  const QString& userId)
{
    const QString id = userId.trimmed();
    if (id.isEmpty())
        return std::nullopt;
    const MatrixSocialService& social = MatrixSocialService::instance();
    // The account-wide lists come before the room's membership, so a user who is on one of them
    // and has also left the room gets this label and not the one for leaving.
    if (social.globalDeactivatedUsers().contains(id) || social.globalBannedSocialUsers().contains(id))
        return QStringLiteral("Đã khóa");
    // A missing room or member event leaves the membership empty; that equals neither value below,
    // so no label is given.
    const auto member = room ? room->memberState(id.toStdString()) : std::nullopt;
    const std::optional<QString> membership = member ? json_fields::stringMember(member->content, "membership")
                                                     : std::nullopt;
    if (membership == QLatin1String("ban"))
        return QStringLiteral("Đã bị chặn");
    if (membership == QLatin1String("leave"))
        return QStringLiteral("Đã rời phòng");
    return std::nullopt;
}

bool MatrixRoomService::canChangeRoomInfo(const QString& roomId) const
{
    const auto room = getRoomById(roomId);
    // Direct chats are refused before the power levels are looked at, whatever those would permit.
    if (!room || isDirectChatRoom(*room, roomList_.state.createdGroupRoomIds, session_.userId()))
        return false;
    try {
        const QString userId = session_.userId().value_or(QString());
        // One of the three rights is enough, so true does not mean that name, topic and avatar can
        // all be changed. An exception while reading the levels counts as no right.
        return maySendState(*room, userId, "m.room.name") || maySendState(*room, userId, "m.room.topic")
            || maySendState(*room, userId, "m.room.avatar");
    } catch (const std::exception&) {
        return false;
    }
}

void MatrixRoomService::notifyRoomListChanged()
{
    roomList_.emitRoomList();
}

} // namespace tessaly::core
