#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <exception>
#include <functional>
#include <optional>
#include <string>

namespace tessaly::platform::matrix {
class Timeline;
}

namespace tessaly::core {

// One send of a local echo through a room's timeline: announces the echo once,
// settles with the event id, the failure, an expiry or an abort, whichever
// comes first, and is released when the timeline has the server's answer
// (an expired send is still under way until then).
class EchoFirstSend : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        // Whether the account, session and client are still those of the start.
        std::function<bool()> isCurrent;
        // The room's timeline should show the echo's state at once.
        std::function<void()> emitTimeline;
        std::function<void()> onEcho;
    };

    EchoFirstSend(int attempt, platform::matrix::Timeline* timeline, std::string transactionId,
                  std::chrono::milliseconds expiry, Hooks hooks, QObject* parent = nullptr);

    int attempt() const { return attempt_; }
    const std::string& transactionId() const { return transactionId_; }
    bool isReleased() const { return released_; }
    // The event id; throws MessageSendException.
    QCoro::Task<std::string> result();
    // Settles with SEND_TIMEOUT now; the timeline's send goes on.
    void abort();

Q_SIGNALS:
    void settled();
    void released();

private:
    void onTimelineChanged();
    // A timeline disposed under the send can no longer tell how it ended.
    void onTimelineGone();
    void settle(std::optional<std::string> eventId, std::exception_ptr failure);

    int attempt_;
    QPointer<platform::matrix::Timeline> timeline_;
    std::string transactionId_;
    Hooks hooks_;
    QTimer expiry_;
    bool echoSeen_ = false;
    bool settled_ = false;
    bool released_ = false;
    std::optional<std::string> eventId_;
    std::exception_ptr failure_;
};

} // namespace tessaly::core
