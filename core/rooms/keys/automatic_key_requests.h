#pragma once

#include "core/security/bounded_insertion_map.h"
#include "core/utils/keyed_work_queue.h"
#include "core/utils/shared_completion.h"

#include <QCoroTask>
#include <QHash>
#include <QSet>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tessaly::core {

// Missing room keys fetched from the online key backup without the user
// asking: one queued request per session, spaced out, backed off after
// failures, paused by the owner and stopped by a key restore.
class AutomaticKeyRequests {
public:
    static constexpr std::chrono::milliseconds kAttemptSpacing{12'000};
    static constexpr std::chrono::milliseconds kRoomLoadSpacing{30'000};
    static constexpr std::chrono::milliseconds kNotInBackupPause{600'000};
    static constexpr std::chrono::milliseconds kRestoreWait{4'000};
    static constexpr qsizetype kMaxBackoffs = 2'000;

    // failures is 0 when the current backup version lacks the key.
    struct Backoff {
        int failures = 0;
        qint64 untilMs = 0;
    };

    // One session's request, with what it needs of the room's client.
    struct SessionRequest {
        QString roomId;
        QString sessionId;
        // Rooms shown or open go first.
        bool urgent = false;
        // The version of the account's current key backup.
        std::function<QCoro::Task<std::optional<QString>>()> backupVersion;
        // Asks the backup only; yields true when it does not hold the key.
        std::function<QCoro::Task<bool>(std::optional<QString> version)> request;
        // Whether the room key is now known from its first message on.
        std::function<bool()> hasFullKey;
        // Whether the client the request was made for is still the session's.
        std::function<bool()> isCurrent;
    };

    // now yields milliseconds; sessionGeneration the session core's current
    // one; isPaused holds the queue back while it says so.
    AutomaticKeyRequests(std::function<qint64()> now, std::function<int()> sessionGeneration,
                         std::function<bool()> isPaused);

    static QString sessionKey(const QString& roomId, const QString& sessionId);
    static QString eventKey(const QString& roomId, const QString& eventId);

    // False while the key's last attempt is at most 12 s old; else notes now.
    bool claimAttempt(const QString& attemptKey);
    // The same for a room's full load, 30 s apart.
    bool claimRoomLoad(const QString& roomId);
    void noteRoomLoad(const QString& roomId);
    // True the first time for a room, until it is forgotten.
    bool diagnoseFirstTime(const QString& roomId);
    void forgetDiagnosis(const QString& roomId);

    // Queues the session's request unless one is queued or a restore runs.
    QCoro::Task<void> schedule(SessionRequest request);
    // Runs the loader through the queue, once per room at a time.
    QCoro::Task<void> loadRoom(QString roomId, bool urgent, std::function<QCoro::Task<void>()> loader);
    // The key is here: a later failure of the session is retried at once.
    void sessionKeyArrived(const QString& roomId, const QString& sessionId);
    std::optional<Backoff> backoffOf(const QString& sessionKey) const;

    // Drops the queued work and waits (at most 4 s) for the running work,
    // which then ends without effect.
    QCoro::Task<void> beginRestore();
    void finishRestore() { restoring_ = false; }
    bool restoreInProgress() const { return restoring_; }
    // Starts what waited for the pause to end.
    void resume() { queue_.pump(); }
    void reset();

private:
    QCoro::Task<bool> runRequest(SessionRequest request, int epoch, int generation);
    QCoro::Task<bool> runRoomLoad(int epoch, std::function<QCoro::Task<void>()> loader);
    // Runs the job, tracked as in flight under its key until it ends.
    QCoro::Task<void> track(QString key, KeyedWorkQueue::Job<bool> job, bool urgent);
    void recordFailure(const QString& sessionKey, bool notInBackup);
    // Back-off records hold for one session generation and backup version.
    void refreshFailureContext(const std::optional<QString>& version);

    std::function<qint64()> now_;
    std::function<int()> sessionGeneration_;
    KeyedWorkQueue queue_;
    QSet<QString> scheduled_;
    QHash<QString, std::shared_ptr<SharedCompletion>> inFlight_;
    QHash<QString, qint64> attempts_;
    QHash<QString, qint64> roomLoads_;
    QSet<QString> diagnosed_;
    BoundedInsertionMap<Backoff> backoffs_{kMaxBackoffs};
    std::optional<int> failureGeneration_;
    std::optional<QString> failureVersion_;
    int epoch_ = 0;
    bool restoring_ = false;
};

} // namespace tessaly::core
