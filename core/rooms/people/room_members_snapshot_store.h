#pragma once

#include "platform/matrix/room.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tessaly::core {

struct RoomMemberEntry {
    QString userId;
    // join, invite, leave, ban or knock.
    QString membership;

    // A member without user id or membership reads as an unknown joined one.
    static RoomMemberEntry of(const platform::matrix::RoomMember& member);
    bool operator==(const RoomMemberEntry&) const = default;
};

struct RoomMembersSnapshot {
    // In the order the client gave them.
    std::vector<RoomMemberEntry> members;
    QDateTime fetchedAt;
    // Built from the server's full member list, not only the state the client holds.
    bool isComplete = false;
    // The joined members' user ids, in member order.
    std::vector<QString> joinedUserIds;
    int joinedCount = 0;

    static RoomMembersSnapshot of(std::vector<RoomMemberEntry> members, QDateTime fetchedAt, bool isComplete);
    bool operator==(const RoomMembersSnapshot&) const = default;
};

// A load whose store was cleared while it ran: its members belong to another session.
class RoomMembersSnapshotInvalidated : public std::exception {
public:
    const char* what() const noexcept override { return "RoomMembersSnapshotInvalidated"; }
};

// Per room, the members of the active session: a partial list from the state
// the client holds, or the complete one the server gave, current for 300 s
// and kept up to date by the member changes of the syncs, applied in 250 ms
// batches.
class RoomMembersSnapshotStore : public QObject {
    Q_OBJECT
public:
    using LoadFullMembers = std::function<QCoro::Task<std::vector<RoomMemberEntry>>(QString roomId)>;
    // None when the client does not have the room.
    using PeekLocalMembers = std::function<std::optional<std::vector<RoomMemberEntry>>(const QString& roomId)>;
    using RequestMembers = std::function<QCoro::Task<std::vector<platform::matrix::RoomMember>>(QString roomId)>;
    using GetRoom = std::function<std::optional<platform::matrix::Room>(const QString& roomId)>;
    using Clock = std::function<QDateTime()>;

    static constexpr std::chrono::seconds staleAfter{300};
    static constexpr std::chrono::milliseconds changeBatchDelay{250};

    RoomMembersSnapshotStore(LoadFullMembers loadFullMembers, PeekLocalMembers peekLocalMembers, Clock now = {});
    // Over the client's rooms: full lists through requestMembers, the local
    // one from the joined, invited and banned participants.
    static std::unique_ptr<RoomMembersSnapshotStore> matrix(RequestMembers requestMembers, GetRoom getRoom);

    // Ends every load with RoomMembersSnapshotInvalidated and forgets all snapshots.
    void clear();
    // The complete snapshot, else a partial one of the local members (not
    // kept); none when the client does not have the room. Never asks the server.
    std::optional<RoomMembersSnapshot> peek(const QString& roomId) const;
    // The complete snapshot; one older than 300 s is returned while a reload runs.
    QCoro::Task<RoomMembersSnapshot> ensureFullMembers(QString roomId);
    // A member's event arrived: after a short window that gathers a burst of
    // changes, the complete snapshot takes its membership (a member it lacks
    // is added at its end). Announced only when a list changed or the room's
    // list is the client's partial one.
    void applyMemberChange(const QString& roomId, RoomMemberEntry member);

Q_SIGNALS:
    void changed();

private:
    struct Load;

    QString keyOf(const QString& roomId) const;
    std::shared_ptr<Load> startLoad(const QString& roomId);
    QCoro::Task<void> runLoad(QString roomId, QString key, std::shared_ptr<Load> load);
    void applyPendingChanges();

    LoadFullMembers loadFullMembers_;
    PeekLocalMembers peekLocalMembers_;
    Clock now_;
    // By key: complete snapshots only.
    QHash<QString, RoomMembersSnapshot> snapshots_;
    QHash<QString, std::shared_ptr<Load>> inFlight_;
    // By key: bumped when the room's members changed, so a load begun before is not kept.
    QHash<QString, int> invalidations_;
    // By room, in arrival order.
    QHash<QString, std::vector<RoomMemberEntry>> pendingChanges_;
    QTimer changeTimer_;
    // Bumped by clear, which changes every key.
    int generation_ = 0;
};

} // namespace tessaly::core
