#pragma once

#include "platform/matrix/key_verification.h"
#include "platform/matrix/matrix_client.h"

#include <QPointer>
#include <QString>
#include <deque>
#include <optional>

namespace tessaly::features::security {

// One incoming key-verification request with the account it came to.
struct QueuedVerification {
    QPointer<platform::matrix::KeyVerification> request;
    QPointer<platform::matrix::MatrixClient> client;
    QString userId;
    int sessionGeneration = 0;
};

enum class EnqueueResult { queued, duplicate, overflow };

// The request whose dialog is shown (or whose accepted verification still
// runs) and at most three waiting behind it. A request that finds three
// waiting is cancelled with "m.timeout" and never shown.
class IncomingVerificationQueue {
public:
    static constexpr std::size_t maxPending = 3;

    EnqueueResult enqueue(QueuedVerification entry);
    // The active entry goes back to the head of the waiting ones.
    void requeueFront();
    // Empties the waiting list; the active entry stays. Returns how many went.
    int clearPending();
    // Makes the head of the waiting list active when none is; the active entry or none.
    const QueuedVerification* activateNext();
    void clearActive() { active_.reset(); }

    const std::optional<QueuedVerification>& active() const { return active_; }
    std::size_t pendingCount() const { return pending_.size(); }

private:
    static bool isSame(const QueuedVerification* a, const platform::matrix::KeyVerification* b);

    std::deque<QueuedVerification> pending_;
    std::optional<QueuedVerification> active_;
};

} // namespace tessaly::features::security
