#include "shared/widgets/rich_text/room_participants.h"

#include "core/matrix/matrix_service.h"
#include "core/rooms/matrix_room_service.h"

#include <QObject>

namespace tessaly::widgets {

namespace {

// The last room asked for: every message of an open room asks for the same
// list. Dropped at sign-out, so no member list outlives its account.
class LastRoom : public QObject {
public:
    explicit LastRoom(core::MatrixService& session)
        : QObject(&session)
    {
        connect(&session, &core::MatrixService::stateChanged, this, [this, &session] {
            if (!session.isLoggedIn())
                remember({}, 0, {});
        });
    }

    static LastRoom& of(core::MatrixService& session)
    {
        // Owned by the session, which lives as long as the process.
        static LastRoom* memo = new LastRoom(session);
        return *memo;
    }

    const Participants* find(const QString& roomId, std::uint64_t stateGeneration) const
    {
        return roomId == roomId_ && stateGeneration == stateGeneration_ ? &participants_ : nullptr;
    }
    void remember(const QString& roomId, std::uint64_t stateGeneration, Participants participants)
    {
        roomId_ = roomId;
        stateGeneration_ = stateGeneration;
        participants_ = std::move(participants);
    }

private:
    QString roomId_;
    std::uint64_t stateGeneration_ = 0;
    Participants participants_;
};

} // namespace

Participants roomParticipants(const QString& roomId)
{
    Participants out;
    auto* service = core::MatrixRoomService::existing();
    const auto room = service && !roomId.isEmpty() ? service->getRoomById(roomId) : std::nullopt;
    if (!room)
        return out;
    LastRoom& last = LastRoom::of(core::MatrixService::instance());
    const std::uint64_t generation = room->stateGeneration();
    if (const Participants* kept = last.find(roomId, generation))
        return *kept;
    for (const platform::matrix::RoomMember& member : room->members()) {
        const QString userId = QString::fromStdString(member.userId);
        // Matrix shows a member without a display name by its user id.
        out.push_back({.userId = userId,
                       .displayName = member.displayName.empty() ? userId : QString::fromStdString(member.displayName),
                       .avatarUrl = member.avatarUrl.empty() ? std::nullopt
                                                             : std::optional(QString::fromStdString(member.avatarUrl))});
    }
    last.remember(roomId, generation, out);
    return out;
}

} // namespace tessaly::widgets
