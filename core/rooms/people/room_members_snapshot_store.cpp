#include "core/rooms/people/room_members_snapshot_store.h"

namespace tessaly::core {
namespace {

constexpr int kStaleWindowMs = 250;

RoomMembersSnapshot snapshotOf(const std::vector<platform::matrix::RoomMember>& members, bool complete)
{
    RoomMembersSnapshot snapshot;
    snapshot.complete = complete;
    for (const auto& member : members) {
        if (member.membership == "join")
            snapshot.joinedUserIds.push_back(QString::fromStdString(member.userId));
    }
    snapshot.joinedCount = static_cast<int>(snapshot.joinedUserIds.size());
    return snapshot;
}

} // namespace

RoomMembersSnapshotStore::RoomMembersSnapshotStore(MemberLoader loader, RoomLookup lookup)
    : loader_(std::move(loader)), lookup_(std::move(lookup))
{
    staleTimer_.setSingleShot(true);
    staleTimer_.setInterval(kStaleWindowMs);
    connect(&staleTimer_, &QTimer::timeout, this, &RoomMembersSnapshotStore::dropStale);
}

std::unique_ptr<RoomMembersSnapshotStore> RoomMembersSnapshotStore::matrix(MemberLoader loader, RoomLookup lookup)
{
    return std::unique_ptr<RoomMembersSnapshotStore>(new RoomMembersSnapshotStore(std::move(loader), std::move(lookup)));
}

void RoomMembersSnapshotStore::clear()
{
    snapshots_.clear();
    pendingStale_.clear();
    staleTimer_.stop();
    ++generation_;
    Q_EMIT changed();
}

std::optional<RoomMembersSnapshot> RoomMembersSnapshotStore::peek(const QString& roomId) const
{
    if (const auto it = snapshots_.constFind(roomId); it != snapshots_.constEnd())
        return *it;
    const auto room = lookup_(roomId);
    if (!room)
        return std::nullopt;
    return snapshotOf(room->members(), false);
}

QCoro::Task<RoomMembersSnapshot> RoomMembersSnapshotStore::ensureFullMembers(QString roomId)
{
    if (const auto it = snapshots_.constFind(roomId); it != snapshots_.constEnd() && it->complete)
        co_return *it;
    const int generation = generation_;
    const int invalidation = invalidations_.value(roomId);
    const auto members = co_await loader_(roomId);
    RoomMembersSnapshot snapshot = snapshotOf(members, true);
    // A clear in between belongs to another account, and a member change
    // dropped after the load started makes it stale: keep nothing of it.
    if (generation == generation_ && invalidation == invalidations_.value(roomId)) {
        snapshots_.insert(roomId, snapshot);
        pendingStale_.remove(roomId);
        Q_EMIT changed();
    }
    co_return snapshot;
}

void RoomMembersSnapshotStore::scheduleMarkStale(const QString& roomId)
{
    pendingStale_.insert(roomId);
    if (!staleTimer_.isActive())
        staleTimer_.start();
}

void RoomMembersSnapshotStore::dropStale()
{
    for (const QString& roomId : std::exchange(pendingStale_, {})) {
        ++invalidations_[roomId];
        snapshots_.remove(roomId);
    }
    Q_EMIT changed();
}

} // namespace tessaly::core
