/*
 * Keeps the complete member lists of rooms and shares one running load among the callers that want
 * the same list. ensureFullMembers answers from snapshots_ or waits on a Load that runLoad fills,
 * while peek falls back to the client's local members. Member changes gather in pendingChanges_
 * until the timer has applyPendingChanges merge them into the stored lists. Two counters guard
 * against outdated results: generation_ marks loads from before a clear, and invalidations_ marks
 * loads during which a room's members changed.
 */
#include "core/rooms/people/room_members_snapshot_store.h"

#include "core/utils/copy_of.h"
#include "core/utils/shared_completion.h"

#include <QPointer>
#include <algorithm>
#include <stdexcept>

namespace tessaly::core {
namespace {

const QString kScope = QStringLiteral("active-session");

std::vector<RoomMemberEntry> entriesOf(const std::vector<platform::matrix::RoomMember>& members)
{
    std::vector<RoomMemberEntry> entries;
    entries.reserve(members.size());
    for (const auto& member : members)
        entries.push_back(RoomMemberEntry::of(member));
    return entries;
}

// The parameters are taken by value because the coroutine suspends: its frame needs its own
// copies, which outlive the lambda and the store that started it.
QCoro::Task<std::vector<RoomMemberEntry>> loadFromServer(RoomMembersSnapshotStore::RequestMembers requestMembers,
                                                         RoomMembersSnapshotStore::GetRoom getRoom, QString roomId)
{
    if (!getRoom(roomId))
        throw std::logic_error("Room is not available in the active session");
    const std::vector<platform::matrix::RoomMember> members = co_await requestMembers(roomId);
    co_return entriesOf(members);
}

} // namespace

RoomMemberEntry RoomMemberEntry::of(const platform::matrix::RoomMember& member)
{
    return {member.userId.empty() ? QStringLiteral("@unknown:unknown") : QString::fromStdString(member.userId),
            member.membership.empty() ? QStringLiteral("join") : QString::fromStdString(member.membership)};
}

RoomMembersSnapshot RoomMembersSnapshot::of(std::vector<RoomMemberEntry> members, QDateTime fetchedAt,
                                            bool isComplete)
{
    // The joined ids and their count are derived here from members, so the three agree. With a
    // joined, an invited and another joined member, joinedUserIds holds the first and third and
    // joinedCount is 2.
    RoomMembersSnapshot snapshot{std::move(members), std::move(fetchedAt), isComplete, {}, 0};
    for (const RoomMemberEntry& member : snapshot.members)
        if (member.membership == QStringLiteral("join"))
            snapshot.joinedUserIds.push_back(member.userId);
    snapshot.joinedCount = static_cast<int>(snapshot.joinedUserIds.size());
    return snapshot;
}

// One full load of a room that every caller of its key waits for.
struct RoomMembersSnapshotStore::Load {
    std::shared_ptr<SharedCompletion> done = std::make_shared<SharedCompletion>();
    // Set when the list arrived and the store was not cleared meanwhile; stays empty when the load
    // fails.
    std::optional<RoomMembersSnapshot> snapshot;
};

RoomMembersSnapshotStore::RoomMembersSnapshotStore(LoadFullMembers loadFullMembers, PeekLocalMembers peekLocalMembers,
                                                   Clock now)
    : loadFullMembers_(std::move(loadFullMembers)), peekLocalMembers_(std::move(peekLocalMembers)),
      now_(now ? std::move(now) : Clock([] { return QDateTime::currentDateTimeUtc(); }))
{
    // One shot per batch: the first change that finds the timer idle starts it again.
    changeTimer_.setSingleShot(true);
    changeTimer_.setInterval(changeBatchDelay);
    connect(&changeTimer_, &QTimer::timeout, this, &RoomMembersSnapshotStore::applyPendingChanges);
}

std::unique_ptr<RoomMembersSnapshotStore> RoomMembersSnapshotStore::matrix(RequestMembers requestMembers,
                                                                           GetRoom getRoom)
{
    // A full load keeps members of any membership, unlike the local peek below, which drops those
    // who left or knocked.
    auto load = [requestMembers, getRoom](QString roomId) { return loadFromServer(requestMembers, getRoom, roomId); };
    auto peek = [getRoom](const QString& roomId) -> std::optional<std::vector<RoomMemberEntry>> {
        const auto room = getRoom(roomId);
        if (!room)
            return std::nullopt;
        std::vector<platform::matrix::RoomMember> present;
        for (const auto& member : room->members())
            if (member.membership == "join" || member.membership == "invite" || member.membership == "ban")
                present.push_back(member);
        return entriesOf(present);
    };
    return std::make_unique<RoomMembersSnapshotStore>(std::move(load), std::move(peek));
}

// The generation is part of the key, so after a clear the old keys match nothing: room "!a:b" goes
// from "active-session|0|!a:b" to "active-session|1|!a:b".
QString RoomMembersSnapshotStore::keyOf(const QString& roomId) const
{
    QString key = kScope;
    key += QLatin1Char('|');
    key += QString::number(generation_);
    key += QLatin1Char('|');
    key += roomId;
    return key;
}

// Running loads are not stopped. They go on without an entry in inFlight_, see the new generation
// when their list arrives and end with the exception. The signal comes last, so listeners find the
// store already empty.
void RoomMembersSnapshotStore::clear()
{
    changeTimer_.stop();
    pendingChanges_.clear();
    ++generation_;
    snapshots_.clear();
    inFlight_.clear();
    invalidations_.clear();
    Q_EMIT changed();
}

std::optional<RoomMembersSnapshot> RoomMembersSnapshotStore::peek(const QString& roomId) const
{
    if (const auto it = snapshots_.constFind(keyOf(roomId)); it != snapshots_.constEnd())
        return *it;
    auto members = peekLocalMembers_(roomId);
    if (!members)
        return std::nullopt;
    // Marked incomplete and stamped with the present time, so two peeks at the same partial list
    // can differ in fetchedAt.
    return RoomMembersSnapshot::of(std::move(*members), now_(), false);
}

QCoro::Task<RoomMembersSnapshot> RoomMembersSnapshotStore::ensureFullMembers(QString roomId)
{
    if (const auto it = snapshots_.constFind(keyOf(roomId)); it != snapshots_.constEnd()) {
        // Copied before startLoad, which may change snapshots_ at once if the load finishes
        // without suspending; the iterator could then no longer be used.
        const RoomMembersSnapshot stored = *it;
        // The old list serves until the reload has a new one; its errors keep the old one.
        if (stored.fetchedAt.msecsTo(now_()) >= std::chrono::milliseconds(staleAfter).count())
            startLoad(roomId);
        co_return stored;
    }
    // The shared Load is held locally, so the wait and the read of its result do not need the
    // store to be alive.
    const std::shared_ptr<Load> load = startLoad(roomId);
    co_await SharedCompletion::wait(load->done);
    co_return copyOf(*load->snapshot);
}

std::shared_ptr<RoomMembersSnapshotStore::Load> RoomMembersSnapshotStore::startLoad(const QString& roomId)
{
    const QString key = keyOf(roomId);
    if (auto running = inFlight_.value(key))
        return running;
    auto load = std::make_shared<Load>();
    // Registered before the load runs: a load that finishes without suspending removes its own
    // entry, and adding it afterwards would leave a finished load that later callers join.
    inFlight_.insert(key, load);
    runLoad(roomId, key, load);
    return load;
}

QCoro::Task<void> RoomMembersSnapshotStore::runLoad(QString roomId, QString key, std::shared_ptr<Load> load)
{
    // The store may be destroyed while the load is suspended. self detects that, and the loader is
    // copied so that it outlives the member it came from. The two counters are read now, to be
    // compared when the list is here.
    QPointer<RoomMembersSnapshotStore> self(this);
    const int generation = generation_;
    const int invalidation = invalidations_.value(key);
    const LoadFullMembers loadFull = loadFullMembers_;
    std::exception_ptr failure;
    try {
        std::vector<RoomMemberEntry> members = co_await loadFull(roomId);
        // self is tested first, since generation_ cannot be read once the store is gone.
        if (!self || generation_ != generation)
            throw RoomMembersSnapshotInvalidated();
        load->snapshot = RoomMembersSnapshot::of(std::move(members), now_(), true);
        // Members changed while it ran: the caller gets it, the store does not keep it.
        if (invalidations_.value(key) == invalidation) {
            // If invalidations_ was 0 at the start and a batch raised it to 1, this is skipped:
            // the waiting callers still get the list, and the next ensureFullMembers finds no new
            // snapshot from this load.
            snapshots_.insert(key, *load->snapshot);
            pendingChanges_.remove(roomId);
            Q_EMIT changed();
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // Tested again because listeners of changed() have run since. The entry is removed before the
    // waiters are released, so a caller that asks again does not join a finished load.
    if (self && inFlight_.value(key) == load)
        inFlight_.remove(key);
    // Reached on success and failure alike, even without the store; otherwise the callers would
    // wait forever.
    load->done->complete(failure);
}

void RoomMembersSnapshotStore::applyMemberChange(const QString& roomId, RoomMemberEntry member)
{
    pendingChanges_[roomId].push_back(std::move(member));
    // A running timer is not restarted, so a steady stream of changes cannot postpone the batch:
    // changes at 0, 100 and 240 ms are all applied at about 250 ms.
    if (!changeTimer_.isActive())
        changeTimer_.start();
}

void RoomMembersSnapshotStore::applyPendingChanges()
{
    bool announce = false;
    QHash<QString, std::vector<RoomMemberEntry>> pending = std::exchange(pendingChanges_, {});
    for (auto [roomId, changes] : pending.asKeyValueRange()) {
        const QString key = keyOf(roomId);
        // Raised even when no snapshot is held, because a first load may be running whose list
        // predates the change.
        ++invalidations_[key];
        const auto held = snapshots_.find(key);
        if (held == snapshots_.end()) {
            // The partial list is read from the client's state at each peek.
            announce = true;
            continue;
        }
        // Changes are made on a copy, which is then compared with the stored list to tell whether
        // anything differs. For two changes of one user the later one wins. The rebuilt snapshot
        // keeps its fetchedAt, so merged changes do not put off the reload after 300 s.
        std::vector<RoomMemberEntry> members = held->members;
        for (RoomMemberEntry& change : changes) {
            const auto same = std::find_if(members.begin(), members.end(),
                                           [&](const RoomMemberEntry& entry) { return entry.userId == change.userId; });
            if (same == members.end())
                members.push_back(std::move(change));
            else
                same->membership = std::move(change.membership);
        }
        // A rename or a new avatar leaves the list as it was.
        if (members == held->members)
            continue;
        *held = RoomMembersSnapshot::of(std::move(members), held->fetchedAt, true);
        announce = true;
    }
    if (announce)
        Q_EMIT changed();
}

} // namespace tessaly::core
