/*
 * Spaces out, queues and runs the background requests for room keys. schedule() and loadRoom()
 * wrap their work in a job and pass it through track() to the keyed queue, which calls
 * runRequest() or runRoomLoad() in its turn. A job carries the epoch it was made under, which
 * beginRestore() and reset() raise, so work from before either is recognised as stale. Requests
 * also compare the session generation before they touch the back-off records.
 */
#include "core/rooms/keys/automatic_key_requests.h"

#include "core/utils/with_timeout.h"

#include <algorithm>
#include <vector>

namespace tessaly::core {
namespace {

constexpr qint64 kFirstBackoffMs = 5'000;
constexpr qint64 kLongestBackoffMs = 60'000;
// 5000 shifted by 4 is 80000, already past the 60000 cap, so a higher step would change nothing;
// the limit also keeps the shift from overflowing.
constexpr int kLongestBackoffStep = 4;

QCoro::Task<void> waitForAll(std::vector<std::shared_ptr<SharedCompletion>> running)
{
    for (const auto& done : running)
        co_await SharedCompletion::wait(done);
}

} // namespace

AutomaticKeyRequests::AutomaticKeyRequests(std::function<qint64()> now, std::function<int()> sessionGeneration,
                                           std::function<bool()> isPaused)
    : now_(std::move(now)), sessionGeneration_(std::move(sessionGeneration)),
      queue_([this](int generation) { return generation == sessionGeneration_(); }, std::move(isPaused))
{
}

QString AutomaticKeyRequests::sessionKey(const QString& roomId, const QString& sessionId)
{
    return QStringLiteral("backup-session:") + roomId + u'|' + sessionId;
}

QString AutomaticKeyRequests::eventKey(const QString& roomId, const QString& eventId)
{
    return QStringLiteral("event:") + roomId + u'|' + eventId;
}

bool AutomaticKeyRequests::claimAttempt(const QString& attemptKey)
{
    const qint64 now = now_();
    // A claim exactly 12000 ms after the last one is still refused. A refusal keeps the old time,
    // so frequent calls do not push the next attempt further away.
    if (const auto last = attempts_.constFind(attemptKey);
        last != attempts_.cend() && now - *last <= kAttemptSpacing.count())
        return false;
    attempts_.insert(attemptKey, now);
    return true;
}

bool AutomaticKeyRequests::claimRoomLoad(const QString& roomId)
{
    const qint64 now = now_();
    if (const auto last = roomLoads_.constFind(roomId); last != roomLoads_.cend() && now - *last <= kRoomLoadSpacing.count())
        return false;
    roomLoads_.insert(roomId, now);
    return true;
}

void AutomaticKeyRequests::noteRoomLoad(const QString& roomId)
{
    roomLoads_.insert(roomId, now_());
}

bool AutomaticKeyRequests::diagnoseFirstTime(const QString& roomId)
{
    if (diagnosed_.contains(roomId))
        return false;
    diagnosed_.insert(roomId);
    return true;
}

void AutomaticKeyRequests::forgetDiagnosis(const QString& roomId)
{
    diagnosed_.remove(roomId);
}

QCoro::Task<void> AutomaticKeyRequests::schedule(SessionRequest request)
{
    const QString key = sessionKey(request.roomId, request.sessionId);
    if (restoring_ || scheduled_.contains(key))
        co_return;
    // Entered before the first wait, so a second call for the same session returns above while
    // this one is queued or running.
    scheduled_.insert(key);
    const int epoch = epoch_;
    const int generation = sessionGeneration_();
    const bool urgent = request.urgent;
    KeyedWorkQueue::Job<bool> job = [this, request = std::move(request), epoch, generation] {
        return runRequest(request, epoch, generation);
    };
    co_await track(key, std::move(job), urgent);
}

QCoro::Task<void> AutomaticKeyRequests::loadRoom(QString roomId, bool urgent,
                                                 std::function<QCoro::Task<void>()> loader)
{
    if (restoring_)
        co_return;
    const int epoch = epoch_;
    KeyedWorkQueue::Job<bool> job = [this, epoch, loader = std::move(loader)] { return runRoomLoad(epoch, loader); };
    co_await track(QStringLiteral("backup-room:") + roomId, std::move(job), urgent);
}

QCoro::Task<void> AutomaticKeyRequests::track(QString key, KeyedWorkQueue::Job<bool> job, bool urgent)
{
    const auto done = std::make_shared<SharedCompletion>();
    // A room load already running is joined by the queue; its entry stays.
    if (!inFlight_.contains(key))
        inFlight_.insert(key, done);
    std::exception_ptr failure;
    try {
        co_await queue_.schedule<bool>(key, std::move(job), sessionGeneration_(), urgent);
    } catch (...) {
        failure = std::current_exception();
    }
    // A reset or a restore may have replaced the entries meanwhile.
    if (inFlight_.value(key) == done) {
        inFlight_.remove(key);
        scheduled_.remove(key);
    }
    // Completed after success, failure and reset alike: beginRestore() may hold this object and
    // would otherwise wait out its full time limit.
    done->complete();
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<bool> AutomaticKeyRequests::runRequest(SessionRequest request, int epoch, int generation)
{
    if (restoring_ || epoch_ != epoch)
        co_return false;
    // Handing back the stored version means that only a new session generation can clear the
    // records here; the backup's present version is not known yet.
    refreshFailureContext(failureVersion_);
    const QString key = sessionKey(request.roomId, request.sessionId);
    const auto current = [&] { return epoch_ == epoch && sessionGeneration_() == generation && request.isCurrent(); };
    if (!current())
        co_return false;
    // Only real failures stop the request this early. A not-in-backup record has 0 failures and
    // must wait for the version query, because a new backup version may hold the key; the second
    // check below then honours both kinds.
    if (const auto backoff = backoffOf(key); backoff && backoff->failures > 0 && now_() < backoff->untilMs)
        co_return false;
    std::exception_ptr failure;
    try {
        const std::optional<QString> version = co_await request.backupVersion();
        if (!current())
            co_return false;
        refreshFailureContext(version);
        if (const auto backoff = backoffOf(key); backoff && now_() < backoff->untilMs)
            co_return false;
        const bool notInBackup = co_await request.request(version);
        // Another request may have seen a newer backup version during the wait, and this answer
        // must not be recorded against that one.
        if (current() && failureVersion_ == version) {
            if (request.hasFullKey())
                backoffs_.remove(key);
            else
                recordFailure(key, notInBackup);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (current())
            recordFailure(key, false);
        std::rethrow_exception(failure);
    }
    co_return true;
}

QCoro::Task<bool> AutomaticKeyRequests::runRoomLoad(int epoch, std::function<QCoro::Task<void>()> loader)
{
    if (!restoring_ && epoch_ == epoch)
        co_await loader();
    co_return true;
}

// Successive failures wait 5, 10, 20 and 40 s, then 60 s from the fifth on. A key the backup lacks
// is left alone for ten minutes with its count set to 0, so a later failure starts at 5 s again.
void AutomaticKeyRequests::recordFailure(const QString& sessionKey, bool notInBackup)
{
    int failures = 0;
    qint64 delay = kNotInBackupPause.count();
    if (!notInBackup) {
        const Backoff* previous = backoffs_.find(sessionKey);
        failures = (previous ? previous->failures : 0) + 1;
        const int step = std::clamp(failures - 1, 0, kLongestBackoffStep);
        delay = std::clamp(kFirstBackoffMs << step, kFirstBackoffMs, kLongestBackoffMs);
    }
    // Removed first, so that the record becomes the newest.
    backoffs_.remove(sessionKey);
    backoffs_.put(sessionKey, Backoff{failures, now_() + delay});
}

void AutomaticKeyRequests::refreshFailureContext(const std::optional<QString>& version)
{
    const int generation = sessionGeneration_();
    if (failureGeneration_ == generation && failureVersion_ == version)
        return;
    backoffs_.clear();
    failureGeneration_ = generation;
    failureVersion_ = version;
}

// Dropping the attempt time as well lets claimAttempt() succeed at once. The scheduled_ entry
// stays, so a request still running is not doubled.
void AutomaticKeyRequests::sessionKeyArrived(const QString& roomId, const QString& sessionId)
{
    const QString key = sessionKey(roomId, sessionId);
    backoffs_.remove(key);
    attempts_.remove(key);
}

std::optional<AutomaticKeyRequests::Backoff> AutomaticKeyRequests::backoffOf(const QString& sessionKey) const
{
    const Backoff* backoff = backoffs_.find(sessionKey);
    return backoff ? std::optional<Backoff>(*backoff) : std::nullopt;
}

// The flag and the epoch change before the wait, so a job that starts or resumes during it already
// finds itself stale. Running out of time is no error; restoring_ stays set until finishRestore()
// or reset().
QCoro::Task<void> AutomaticKeyRequests::beginRestore()
{
    restoring_ = true;
    ++epoch_;
    queue_.cancelPending();
    scheduled_.clear();
    const auto values = inFlight_.values();
    std::vector<std::shared_ptr<SharedCompletion>> running(values.begin(), values.end());
    // The closure owns copies of the completions, so the wait does not depend on inFlight_, which
    // reset() may clear meanwhile.
    std::function<QCoro::Task<void>()> wait = [running] { return waitForAll(running); };
    try {
        co_await awaitWithin(std::move(wait), kRestoreWait);
    } catch (...) {
        // What still runs sees the new epoch and changes nothing.
    }
}

// Does not wait for running work. With inFlight_ emptied, an old track() no longer finds its own
// completion there and leaves entries made after the reset alone.
void AutomaticKeyRequests::reset()
{
    queue_.cancelPending();
    inFlight_.clear();
    restoring_ = false;
    ++epoch_;
    attempts_.clear();
    backoffs_.clear();
    failureGeneration_.reset();
    failureVersion_.reset();
    scheduled_.clear();
    diagnosed_.clear();
    roomLoads_.clear();
}

} // namespace tessaly::core
