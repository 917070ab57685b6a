#include "core/rooms/matrix_room_service.h"

#include "core/matrix/matrix_service.h"
#include "core/notifications/task_reminder_service.h"
#include "core/rooms/chat_room_sorter.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/matrix_store.h"

namespace tessaly::core {
namespace {

MatrixRoomService* current = nullptr;

bool listed(const std::string& membership)
{
    return membership == "join" || membership == "invite";
}

} // namespace

MatrixRoomService::MatrixRoomService(MatrixService& session) : session_(session)
{
    // A restored or switched session has a client of its own to follow.
    connect(&session_, &MatrixService::stateChanged, this, [this](MatrixServiceState state) {
        if (state == MatrixServiceState::loggedIn || state == MatrixServiceState::syncing)
            bindListeners();
    });
    bindListeners();
}

MatrixRoomService& MatrixRoomService::instance(MatrixService& session)
{
    static MatrixRoomService service(session);
    current = &service;
    return service;
}

MatrixRoomService* MatrixRoomService::existing()
{
    return current;
}

void MatrixRoomService::bindListeners()
{
    disconnect(syncConnection_);
    auto* client = session_.clientOrNull();
    if (!client)
        return;
    syncConnection_ = connect(client, &platform::matrix::MatrixClient::synced, this, &MatrixRoomService::onSync);
    scheduleKnownReminders();
}

void MatrixRoomService::onSync(const platform::matrix::SyncChanges& changes)
{
    Q_EMIT roomListChanged(getRooms());
    for (const auto& [type, content] : changes.accountData) {
        if (type == "im.veska.starred_messages")
            Q_EMIT starredMessagesChanged(getStarredMessages());
        else if (type == "im.veska.personal_reminders")
            schedulePersonalReminders();
    }
    for (const auto& room : changes.rooms) {
        const auto pins = [](const platform::matrix::StoredEvent& event) {
            return event.type == "m.room.pinned_events" && event.stateKey;
        };
        if (std::any_of(room.state.begin(), room.state.end(), pins)
            || std::any_of(room.timeline.begin(), room.timeline.end(), pins)) {
            const QString roomId = QString::fromStdString(room.roomId);
            Q_EMIT pinnedEventIdsChanged(roomId, getPinnedEventIds(roomId));
        }
    }
    scheduleKnownReminders();
}

void MatrixRoomService::resetForNewAccount(bool rebindListeners)
{
    ++generation_;
    disconnect(syncConnection_);
    timelines_.clear();
    lastReminderScan_.invalidate();
    TaskReminderService::instance().dispose();
    if (rebindListeners && session_.isLoggedIn())
        bindListeners();
    Q_EMIT roomListChanged(getRooms());
}

RoomInfoInputs MatrixRoomService::roomInfoInputs() const
{
    auto& store = session_.client().database();
    return RoomInfoInputs{session_.userId().value_or(QString()),
                          store.accountData("m.direct").value_or(nlohmann::ordered_json()),
                          store.accountData("m.push_rules").value_or(nlohmann::ordered_json()),
                          [this](const QString& mxc) { return session_.mxcToNullableHttpUrl(mxc); }};
}

std::vector<RoomInfo> MatrixRoomService::getRooms() const
{
    std::vector<RoomInfo> rooms;
    if (!session_.isLoggedIn())
        return rooms;
    const RoomInfoInputs inputs = roomInfoInputs();
    for (const auto& room : session_.client().rooms()) {
        if (!listed(room.membership()))
            continue;
        RoomInfo info = buildRoomInfo(room, inputs);
        if (!info.isSpace)
            rooms.push_back(std::move(info));
    }
    return ChatRoomSorter::sort(std::move(rooms), ChatRoomSortOptions{});
}

QMetaObject::Connection MatrixRoomService::roomListStream(QObject* context,
                                                          std::function<void(const std::vector<RoomInfo>&)> listener)
{
    listener(getRooms());
    return connect(this, &MatrixRoomService::roomListChanged, context, std::move(listener));
}

std::optional<RoomInfo> MatrixRoomService::getRoomInfoById(const QString& roomId) const
{
    if (roomId.isEmpty() || !session_.isLoggedIn())
        return std::nullopt;
    const auto room = getRoomById(roomId);
    if (!room)
        return std::nullopt;
    return buildRoomInfo(*room, roomInfoInputs());
}

std::optional<platform::matrix::Room> MatrixRoomService::getRoomById(const QString& roomId) const
{
    auto* client = session_.clientOrNull();
    if (!client)
        return std::nullopt;
    try {
        return client->getRoomById(roomId.toStdString());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

QCoro::Task<std::vector<platform::matrix::RoomMember>> MatrixRoomService::getRoomMembers(QString roomId)
{
    const auto room = getRoomById(roomId);
    co_return room ? room->members() : std::vector<platform::matrix::RoomMember>{};
}

} // namespace tessaly::core
