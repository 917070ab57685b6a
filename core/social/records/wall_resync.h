#pragma once

#include "platform/matrix/sync_changes.h"

#include <QDateTime>
#include <QSet>
#include <QString>

#include <optional>
#include <vector>

namespace tessaly::core {

// What a scan of the own public timeline found of the user's posts.
struct WallRoomPostScan {
    QSet<QString> postIds; // event ids and their "origin_post_id"
    QSet<QString> contents; // trimmed non-empty texts
    QSet<QString> deletedPostIds; // the user's redacted post events and what origin ids they still show
    bool reachedStart = false;
    std::optional<QDateTime> oldestSeenAt;

    static std::optional<QDateTime> oldestTimestamp(const std::vector<platform::matrix::StoredEvent>& events);
};

// When the automatic own-wall re-sync may start: online, not busy, at most every ten minutes per user.
class OwnWallResyncThrottle {
public:
    static constexpr qint64 kIntervalSeconds = 600;

    // Records the start when it may start; a run that fails still counts.
    bool tryStart(const QString& userId, const QDateTime& now, bool online, bool busy);
    std::optional<QDateTime> lastStartAt() const { return lastAt_; }
    void reset();

private:
    std::optional<QDateTime> lastAt_;
    QString lastUserId_;
};

} // namespace tessaly::core
