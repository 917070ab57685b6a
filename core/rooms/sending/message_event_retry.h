#pragma once

#include <QFuture>
#include <QHash>
#include <QPair>
#include <QString>
#include <QCoroTask>
#include <functional>
#include <string>

namespace tessaly::platform::matrix {
class Timeline;
}

namespace tessaly::core {

// Sends a failed echo again under its first transaction id, once at a time
// per echo: a second call while the resend runs shares its answer. Failures
// are std::logic_error with STALE_SESSION, EVENT_NOT_RETRYABLE or
// STALE_OR_NOT_FAILED, or whatever the tracking throws.
class MessageEventRetry {
public:
    using IsCurrent = std::function<bool()>;
    // Follows the resent echo until the server's event id.
    using Track = std::function<QCoro::Task<QString>()>;

    // Whether the timeline holds the echo of that transaction id failed.
    static bool isRetryable(const platform::matrix::Timeline& timeline, const std::string& transactionId);

    QCoro::Task<QString> send(platform::matrix::Timeline& timeline, std::string transactionId, IsCurrent current,
                              Track track);

private:
    QCoro::Task<QString> resend(platform::matrix::Timeline& timeline, std::string transactionId, IsCurrent current,
                                Track track);

    QHash<QPair<QString, QString>, QFuture<QString>> inFlight_;
};

} // namespace tessaly::core
