/*
 * Keeps two lists of marked messages: stars in the user's own account data and pins in the room's
 * state. The star list is cached in taskLists_.starredCache, read from the store on first use,
 * changed before the server save and dropped again if that save fails. Pins have no cache here: a
 * read goes to the room state, and a write sends the whole list and announces it once the send has
 * succeeded. Both writes note serviceGeneration_ before waiting, so a result that arrives after it
 * changed leaves the newer state alone.
 */
#include "core/rooms/matrix_room_service.h"

#include "core/matrix/matrix_service.h"
#include "core/rooms/matrix_permission_exception.h"
#include "core/rooms/power_levels.h"
#include "core/rooms/stored_event_decryption.h"
#include "core/rooms/tasks/account_data_lists.h"
#include "core/utils/debug_console.h"
#include "platform/matrix/matrix_api.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/matrix_store.h"

#include <algorithm>

namespace tessaly::core {

// The returned reference points into the cache and goes stale when the cache is replaced or reset,
// so the methods that edit the list take a copy first.
const std::vector<StarredMessage>& MatrixRoomService::storedStarredMessages() const
{
    if (taskLists_.starredCache)
        return *taskLists_.starredCache;
    // Static because a reference to it is returned. The logged-out answer is not cached, so the
    // first call after a login still reads the store.
    static const std::vector<StarredMessage> none;
    if (!session_.isLoggedIn())
        return none;
    try {
        taskLists_.starredCache = readStarredMessages(client().database().accountData("im.veska.starred_messages"));
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("⚠️ [MatrixRoomService] starred messages unreadable: ")
                     + QString::fromUtf8(error.what()));
        // Unreadable data is cached as an empty list, so it isn't parsed and logged again on every
        // call until the cache is reset.
        taskLists_.starredCache.emplace();
    }
    return *taskLists_.starredCache;
}

std::vector<StarredMessage> MatrixRoomService::getStarredMessages() const
{
    if (!session_.isLoggedIn())
        return {};
    // Texts are filled in on a copy. The cached list is what starMessage and unstarMessage save,
    // so bodies left out for encrypted rooms must stay empty there.
    std::vector<StarredMessage> messages = storedStarredMessages();
    for (StarredMessage& message : messages)
        if (message.body.isEmpty())
            message.body = StarredMessage::storedBody(readableBodyOf(message.roomId, message.eventId).value_or(QString()));
    return messages;
}

bool MatrixRoomService::keepsTextsOffServer(const QString& roomId) const
{
    const auto room = getRoomById(roomId);
    try {
        return room && room->encryption().has_value();
    } catch (const std::exception&) {
        // If the encryption state can't be read, the room is treated as encrypted, so its texts
        // are left out of the saved star.
        return true;
    }
}

std::optional<QString> MatrixRoomService::readableBodyOf(const QString& roomId, const QString& eventId) const
{
    // Loaded messages come first, and a match there ends the search even when its body is empty.
    // Otherwise the stored event goes through decryptWithHeldKeys, and without a string body there
    // is no result.
    if (const auto cached = roomList_.state.cachedMessages.constFind(roomId);
        cached != roomList_.state.cachedMessages.cend())
        for (const TimelineMessage& message : *cached)
            if (message.eventId == eventId)
                return message.body;
    auto* client = clientOrNull();
    if (!client)
        return std::nullopt;
    const std::string room = roomId.toStdString();
    const auto stored = client->database().event(room, eventId.toStdString());
    if (!stored)
        return std::nullopt;
    const platform::matrix::StoredEvent readable = decryptWithHeldKeys(client, room, *stored);
    const auto body = readable.content.find("body");
    if (body == readable.content.end() || !body->is_string())
        return std::nullopt;
    return QString::fromStdString(body->get<std::string>());
}

std::vector<StarredMessage> MatrixRoomService::getStarredMessagesInRoom(const QString& roomId) const
{
    std::vector<StarredMessage> inRoom;
    for (StarredMessage& message : getStarredMessages())
        if (message.roomId == roomId)
            inRoom.push_back(std::move(message));
    return inRoom;
}

bool MatrixRoomService::isMessageStarred(const QString& eventId) const
{
    const std::vector<StarredMessage>& messages = storedStarredMessages();
    return std::any_of(messages.begin(), messages.end(),
                       [&eventId](const StarredMessage& message) { return message.eventId == eventId; });
}

void MatrixRoomService::refreshStarredCache()
{
    taskLists_.starredCache.reset();
    emitStarredMessages();
}

void MatrixRoomService::emitStarredMessages()
{
    Q_EMIT starredMessagesChanged(getStarredMessages());
}

QCoro::Task<void> MatrixRoomService::starMessage(QString roomId, TimelineMessage message)
{
    if (!session_.isLoggedIn() || isMessageStarred(message.eventId))
        co_return;
    const std::optional<RoomInfo> room = getRoomInfoById(roomId);
    // For a room that keeps its texts off the server the body is saved empty and looked up when
    // the list is read. The last two values are the message's timestamp and the current time, both
    // in milliseconds since the epoch.
    StarredMessage starred{message.eventId,
                           roomId,
                           room ? room->name : QString(),
                           message.senderId,
                           message.senderName,
                           keepsTextsOffServer(roomId) ? QString() : StarredMessage::storedBody(message.body),
                           messageTypeName(message.type),
                           message.timestamp.toMSecsSinceEpoch(),
                           QDateTime::currentMSecsSinceEpoch()};
    std::vector<StarredMessage> messages = storedStarredMessages();
    // New stars go to the front because persistStarredMessages cuts from the end, so the stars
    // added longest ago are dropped first.
    messages.insert(messages.begin(), std::move(starred));
    const QString failureLead = QStringLiteral("⚠️ Error starring message: ");
    co_await persistStarredMessages(std::move(messages), failureLead);
    debugConsole(QStringLiteral("⭐ Starred message ") + message.eventId);
}

QCoro::Task<std::optional<bool>> MatrixRoomService::toggleStarMessage(QString roomId, TimelineMessage message)
{
    if (!session_.isLoggedIn())
        co_return std::nullopt;
    if (isMessageStarred(message.eventId)) {
        co_await unstarMessage(message.eventId);
        co_return false;
    }
    co_await starMessage(std::move(roomId), std::move(message));
    co_return true;
}

QCoro::Task<void> MatrixRoomService::unstarMessage(QString eventId)
{
    std::vector<StarredMessage> messages = storedStarredMessages();
    // erase_if returns the number removed; at zero nothing changed, so nothing is saved or
    // emitted.
    if (std::erase_if(messages, [&eventId](const StarredMessage& message) { return message.eventId == eventId; }) == 0)
        co_return;
    const QString failureLead = QStringLiteral("⚠️ Error unstarring message: ");
    co_await persistStarredMessages(std::move(messages), failureLead);
    debugConsole(QStringLiteral("☆ Unstarred message ") + eventId);
}

QCoro::Task<void> MatrixRoomService::persistStarredMessages(std::vector<StarredMessage> messages, QString failureLead)
{
    if (messages.size() > StarredMessage::kMaxKept)
        messages.resize(StarredMessage::kMaxKept);
    // The content is built from the trimmed list before the list is moved into the cache.
    // Listeners then see the change ahead of the server's answer.
    const nlohmann::ordered_json content = starredMessagesContent(messages);
    const int generation = serviceGeneration_;
    taskLists_.starredCache = std::move(messages);
    emitStarredMessages();
    try {
        co_await saveOwnAccountData("im.veska.starred_messages", content);
    } catch (const std::exception& error) {
        debugConsole(failureLead + QString::fromUtf8(error.what()));
        // The early change is undone by reading the store again, but not after the generation
        // changed, when the cache belongs to a newer state. The rethrow keeps the callers from
        // logging success.
        if (generation == serviceGeneration_)
            refreshStarredCache();
        throw;
    }
}

QStringList MatrixRoomService::getPinnedEventIds(const QString& roomId) const
{
    QStringList ids;
    const auto room = getRoomById(roomId);
    const auto pinned = room ? room->state("m.room.pinned_events") : std::nullopt;
    if (!pinned || !pinned->content.is_object() || !pinned->content.contains("pinned")
        || !pinned->content["pinned"].is_array())
        return ids;
    for (const auto& id : pinned->content["pinned"])
        if (id.is_string())
            ids << QString::fromStdString(id.get<std::string>());
    return ids;
}

bool MatrixRoomService::isMessagePinned(const QString& roomId, const QString& eventId) const
{
    return getPinnedEventIds(roomId).contains(eventId);
}

bool MatrixRoomService::canPinMessages(const QString& roomId) const
{
    const auto room = getRoomById(roomId);
    if (!room)
        return false;
    try {
        return maySendState(*room, session_.userId().value_or(QString()), "m.room.pinned_events");
    } catch (const std::exception&) {
        // When the permission can't be worked out the attempt is allowed, and the send itself then
        // succeeds or throws.
        return true;
    }
}

QCoro::Task<bool> MatrixRoomService::pinMessage(QString roomId, QString eventId)
{
    co_return co_await writePinnedEvent(std::move(roomId), std::move(eventId), true);
}

QCoro::Task<bool> MatrixRoomService::unpinMessage(QString roomId, QString eventId)
{
    co_return co_await writePinnedEvent(std::move(roomId), std::move(eventId), false);
}

QCoro::Task<std::optional<bool>> MatrixRoomService::togglePinMessage(QString roomId, QString eventId)
{
    // The wanted state is fixed before the write. nullopt means the user was logged out or the
    // room unknown, while a missing permission or a failed send throws.
    const bool pin = !isMessagePinned(roomId, eventId);
    if (!co_await writePinnedEvent(std::move(roomId), std::move(eventId), pin))
        co_return std::nullopt;
    co_return pin;
}

QCoro::Task<bool> MatrixRoomService::writePinnedEvent(QString roomId, QString eventId, bool pinned)
{
    if (!session_.isLoggedIn() || !getRoomById(roomId))
        co_return false;
    if (!canPinMessages(roomId))
        throw MatrixPermissionException(pinned ? QStringLiteral("Bạn không có quyền ghim tin nhắn trong phòng này.")
                                               : QStringLiteral("Bạn không có quyền bỏ ghim tin nhắn trong phòng này."));
    QStringList ids = getPinnedEventIds(roomId);
    // The request is already met when presence equals the wanted state. With pins A and B, pinning
    // B compares true with true and unpinning C compares false with false; both return true
    // without sending. Past this check an unpin finds its id in the list.
    if (ids.contains(eventId) == pinned)
        co_return true;
    if (pinned)
        ids.append(eventId);
    else
        ids.removeAt(ids.indexOf(eventId));
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const QString& id : std::as_const(ids))
        list.push_back(id.toStdString());
    const nlohmann::ordered_json content = {{"pinned", list}};
    const std::shared_ptr<platform::matrix::MatrixApi> api = client().api();
    const std::string target = roomId.toStdString();
    const std::string type = "m.room.pinned_events";
    const std::string stateKey;
    const int generation = serviceGeneration_;
    try {
        co_await api->sendStateEvent(target, type, stateKey, content);
    } catch (const std::exception& error) {
        debugConsole((pinned ? QStringLiteral("⚠️ Error pinning message: ") : QStringLiteral("⚠️ Error unpinning message: "))
                     + QString::fromUtf8(error.what()));
        throw;
    }
    // The send did succeed, so the answer is true, but listeners of the newer generation are not
    // told about the old one's list.
    if (generation != serviceGeneration_)
        co_return true;
    // The store has the new list only once a sync brings it.
    Q_EMIT pinnedEventIdsChanged(roomId, ids);
    refreshTimeline(roomId);
    co_return true;
}

void MatrixRoomService::emitPinnedEvents(const QString& roomId)
{
    Q_EMIT pinnedEventIdsChanged(roomId, getPinnedEventIds(roomId));
}

QMetaObject::Connection MatrixRoomService::starredMessagesStream(
    QObject* context, std::function<void(const std::vector<StarredMessage>&)> listener)
{
    setupListenersIfNeeded();
    // The listener gets the current list at once and later ones through the signal. Qt drops the
    // connection when context is destroyed.
    listener(getStarredMessages());
    return connect(this, &MatrixRoomService::starredMessagesChanged, context, std::move(listener));
}

QMetaObject::Connection MatrixRoomService::pinnedEventIdsStream(const QString& roomId, QObject* context,
                                                                std::function<void(const QStringList&)> listener)
{
    setupListenersIfNeeded();
    listener(getPinnedEventIds(roomId));
    return connect(this, &MatrixRoomService::pinnedEventIdsChanged, context,
                   [roomId, listener](const QString& changed, const QStringList& ids) {
                       // The signal is shared by all rooms, so the wrapper passes on just the
                       // lists of roomId.
                       if (changed == roomId)
                           listener(ids);
                   });
}

} // namespace tessaly::core
