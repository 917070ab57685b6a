#pragma once

#include "platform/matrix/room.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tessaly::core {

struct RoomMembersSnapshot {
    std::vector<QString> joinedUserIds;
    int joinedCount = 0;
    // True once the full member list was loaded, not only what sync carried.
    bool complete = false;
    bool operator==(const RoomMembersSnapshot&) const = default;
};

class RoomMembersSnapshotStore : public QObject {
    Q_OBJECT
public:
    using MemberLoader = std::function<QCoro::Task<std::vector<platform::matrix::RoomMember>>(QString roomId)>;
    using RoomLookup = std::function<std::optional<platform::matrix::Room>(const QString& roomId)>;

    static std::unique_ptr<RoomMembersSnapshotStore> matrix(MemberLoader loader, RoomLookup lookup);

    void clear();
    // What is known of the room's members; built from room state when nothing was loaded.
    std::optional<RoomMembersSnapshot> peek(const QString& roomId) const;
    QCoro::Task<RoomMembersSnapshot> ensureFullMembers(QString roomId);
    // A member of the room changed: its snapshot goes after a short window
    // that gathers a burst of changes into one notification.
    void scheduleMarkStale(const QString& roomId);

Q_SIGNALS:
    void changed();

private:
    RoomMembersSnapshotStore(MemberLoader loader, RoomLookup lookup);

    MemberLoader loader_;
    RoomLookup lookup_;
    void dropStale();

    QHash<QString, RoomMembersSnapshot> snapshots_;
    int generation_ = 0;
    QSet<QString> pendingStale_;
    // Per room: bumped when its snapshot went stale, so an older load is not kept.
    QHash<QString, int> invalidations_;
    QTimer staleTimer_;
};

} // namespace tessaly::core
