#pragma once

#include <QHash>
#include <QString>
#include <chrono>
#include <functional>

namespace tessaly::core {

// How long a kept send waits before it goes again by itself after a failed
// attempt: 2 s, doubling to 5 min. A send the user retries, or any send once
// the connection is back, goes at the next chance again.
class ResendBackoff {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    static constexpr std::chrono::milliseconds kFirstWait{2000};
    static constexpr std::chrono::milliseconds kLongestWait{5 * 60 * 1000};

    explicit ResendBackoff(Clock clock = std::chrono::steady_clock::now);

    // Whether the send may go by itself now.
    bool due(const QString& transactionId) const;
    // An automatic attempt failed: the next waits twice as long as the last.
    void failed(const QString& transactionId);
    // Went through, was dropped, or the user retried it.
    void forget(const QString& transactionId);
    // The connection came back: every kept send may go at once.
    void reset() { waits_.clear(); }

private:
    struct Wait {
        int failures = 0;
        std::chrono::steady_clock::time_point until;
    };

    Clock clock_;
    QHash<QString, Wait> waits_;
};

} // namespace tessaly::core
