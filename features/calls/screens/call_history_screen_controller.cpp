/*
 * Answers the history page's questions from the room list, read afresh on each request rather than
 * cached. The one thing kept is the picked room id; the shown id and name are looked up from it,
 * so a picked room that leaves the list shows as empty and reappears if it returns. Calling again
 * takes two steps: callAgainTarget gives the target to ask about, and confirmedTarget checks it
 * against the list once more.
 */
#include "call_history_screen_controller.h"

#include "core/providers/session_providers.h"
#include "core/rooms/list/room_info.h"
#include "platform/state/view_providers.h"

namespace tessaly::features::calls {

namespace {

// The result points into the given vector, so it must be used before that vector changes or goes.
const core::RoomInfo* directRoom(const std::vector<core::RoomInfo>& rooms, const QString& roomId)
{
    if (roomId.isEmpty())
        return nullptr;
    for (const core::RoomInfo& room : rooms)
        if (room.isDirectChat && room.roomId == roomId)
            return &room;
    return nullptr;
}

} // namespace

CallHistoryScreenController::CallHistoryScreenController(QObject* parent)
    : CallHistoryScreenController(*platform::viewProviders(), parent)
{
}

CallHistoryScreenController::CallHistoryScreenController(platform::ProviderContainer& providers, QObject* parent)
    : QObject(parent), providers_(providers)
{
    rooms_ = providers_.listen(core::roomListProvider, [this](auto&) {
        Q_EMIT roomsChanged();
        // The shown id and name depend on the list as well as on the pick, so a list change has to
        // announce both.
        Q_EMIT selectionChanged();
    });
}

CallHistoryScreenController::~CallHistoryScreenController() = default;

QVariantList CallHistoryScreenController::directRooms() const
{
    QVariantList rows;
    for (const core::RoomInfo& room : providers_.read(core::roomListProvider).value())
        if (room.isDirectChat)
            rows.append(QVariantMap{{QStringLiteral("roomId"), room.roomId}, {QStringLiteral("name"), room.name}});
    return rows;
}

void CallHistoryScreenController::setSelectedRoomId(const QString& roomId)
{
    if (roomId == selected_)
        return;
    selected_ = roomId;
    Q_EMIT selectionChanged();
}

QString CallHistoryScreenController::shownRoomId() const
{
    const core::RoomInfo* room = directRoom(providers_.read(core::roomListProvider).value(), selected_);
    return room ? room->roomId : QString();
}

QString CallHistoryScreenController::shownRoomName() const
{
    const core::RoomInfo* room = directRoom(providers_.read(core::roomListProvider).value(), selected_);
    return room ? room->name : QString();
}

QVariantMap CallHistoryScreenController::callAgainTarget(const QString& roomId) const
{
    const core::RoomInfo* room = directRoom(providers_.read(core::roomListProvider).value(), roomId);
    if (!room || !room->directPeerUserId)
        return {};
    return {{QStringLiteral("roomId"), room->roomId},
            {QStringLiteral("calleeUserId"), *room->directPeerUserId},
            {QStringLiteral("calleeName"), room->name},
            {QStringLiteral("calleeAvatarUrl"), room->avatarUrl.value_or(QString())}};
}

QVariantMap CallHistoryScreenController::confirmedTarget(const QVariantMap& asked) const
{
    const core::RoomInfo* room =
        directRoom(providers_.read(core::roomListProvider).value(), asked.value(QStringLiteral("roomId")).toString());
    // The map may have aged while the user decided: if it names peer A and the room now has peer
    // B, nothing is returned.
    if (!room || room->isPeerUnavailable() || !room->directPeerUserId
        || *room->directPeerUserId != asked.value(QStringLiteral("calleeUserId")).toString())
        return {};
    // Rebuilt from the list, so a name or avatar changed meanwhile is the current one.
    return callAgainTarget(room->roomId);
}

} // namespace tessaly::features::calls
