#pragma once

#include "platform/matrix/matrix_api.h"
#include "platform/matrix/sync_changes.h"

#include <QCoroTask>
#include <QObject>
#include <chrono>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>

namespace tessaly::platform::matrix {

class MatrixStore;

// Long-polls /sync from the stored position and applies each answer to the
// store. A failed sync (network, server, malformed answer) is reported and
// retried after a growing pause; the loop only ends with stop(). An answer the
// store cannot take is still announced and kept in memory to be stored, in
// order, once the store takes writes again; the stored position only moves
// with what was stored.
class SyncLoop : public QObject {
    Q_OBJECT
public:
    enum class Status { Idle, Syncing, Error, Stopped };
    Q_ENUM(Status)
    // Where one round is: waiting for the server, applying its answer, tidying up, done.
    enum class Phase { waitingForResponse, processing, cleaningUp, finished };
    Q_ENUM(Phase)

    SyncLoop(MatrixApi& api, MatrixStore& store, QObject* parent = nullptr);
    ~SyncLoop() override;

    void setFilter(Json filter) { filter_ = std::move(filter); }
    void setPollTimeout(std::chrono::milliseconds timeout) { pollTimeout_ = timeout; }
    // How long past its timeout a poll may go unanswered before it counts as failed.
    void setPollMargin(std::chrono::milliseconds margin) { pollMargin_ = margin; }
    // The presence the sync requests report, e.g. "online"; absent leaves it to the server.
    void setPresence(std::optional<std::string> presence) { presence_ = std::move(presence); }

    // Runs on each answer before the store takes it, so what it keeps
    // elsewhere (keys from to-device messages) is safe before the position moves
    // on; the next answer waits for it. The changes live until it ends; when it
    // throws, the answer is not stored and is asked for again.
    void setBeforeApply(std::function<QCoro::Task<void>(const SyncChanges&)> hook) { beforeApply_ = std::move(hook); }

    void start();
    void stop();
    Status status() const { return status_; }

    // Pause after the given number of consecutive failures: 1 s doubling to 30 s.
    static std::chrono::milliseconds backoffDelay(int failures);
    // While the server gives no answer at all the pause stays this short, so
    // that the sync resumes as soon as it answers again.
    static constexpr std::chrono::milliseconds kUnansweredRetry{2000};
    // A server that answers with an error of its own (500) is up but failing:
    // the pause doubles only to this, so the sync resumes within it once the
    // server mends, without polling a failing server back to back.
    static constexpr std::chrono::milliseconds kServerErrorRetry{5000};
    // Pause before the next poll after a round failed with `error`, following
    // `failures` failed rounds; a rate-limited answer's wait is kept.
    static std::chrono::milliseconds retryDelay(const std::exception_ptr& error, int failures);
    // Answers kept for a store that takes no writes; past that the loop only retries the store.
    static constexpr std::size_t kUnstoredLimit = 100;

signals:
    void statusChanged(tessaly::platform::matrix::SyncLoop::Status status);
    void phaseChanged(tessaly::platform::matrix::SyncLoop::Phase phase);
    // After the store took the answer, or failed to.
    void synced(const tessaly::platform::matrix::SyncChanges& changes);
    // The error as raised, so listeners can tell its kind by its type.
    void syncFailed(const QString& message, const std::exception_ptr& error);

private:
    struct Failure {
        // No answer, an error of the server, a refusal, or a store that took no write.
        enum class Kind { unanswered, serverError, answered, store };
        Kind kind;
        QString message;
        std::exception_ptr error;
        std::chrono::milliseconds retryAfter{0};
    };
    static Failure failureOf(std::exception_ptr error);
    static std::chrono::milliseconds delayAfter(const Failure& failure, int failures);

    QCoro::Task<void> run(std::uint64_t generation);
    void setStatus(Status status);
    // How late a poll's answer may be after that many unanswered polls in a row; unset, the API's request time-out.
    std::optional<std::chrono::milliseconds> marginAfter(int unanswered) const;
    // Where the next poll starts: after the last answer, stored or not.
    std::optional<std::string> position();
    // Stores the answers kept so far, oldest first, then this one; keeps what the store refused.
    std::optional<Failure> store(const std::optional<SyncChanges>& changes);

    MatrixApi& api_;
    MatrixStore& store_;
    std::optional<Json> filter_;
    std::function<QCoro::Task<void>(const SyncChanges&)> beforeApply_;
    std::optional<std::string> presence_;
    std::chrono::milliseconds pollTimeout_{30000};
    std::chrono::milliseconds pollMargin_{10000};
    std::deque<SyncChanges> unstored_;
    Status status_ = Status::Idle;
    std::uint64_t generation_ = 0;
    bool running_ = false;
    std::shared_ptr<http::CancelToken> cancel_;
};

} // namespace tessaly::platform::matrix
