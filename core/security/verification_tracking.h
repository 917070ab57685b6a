#pragma once

#include "platform/matrix/key_verification.h"
#include "platform/matrix/matrix_client.h"

#include <QHash>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <functional>

namespace tessaly::core {

// The key verifications running for the current account: those started
// here and the requests that came in. Bound to one client, user and session
// generation at a time. UI thread only.
class VerificationTracking {
public:
    using Clock = std::function<long long()>; // milliseconds since the epoch
    using Generation = std::function<int()>;

    explicit VerificationTracking(Generation currentGeneration);
    ~VerificationTracking();
    VerificationTracking(const VerificationTracking&) = delete;
    VerificationTracking& operator=(const VerificationTracking&) = delete;

    // Tracks it for its client in the current generation unless tracked already.
    void track(platform::matrix::KeyVerification& verification, platform::matrix::MatrixClient& client);
    void release(platform::matrix::KeyVerification* verification);
    // Binds to the client and drops what is finished, stale or idle; `startRunning`
    // says whether a start of that client's current session runs.
    bool hasActive(platform::matrix::MatrixClient& client, bool startRunning);
    // Neither binds nor prunes, and applies no idle window.
    bool hasUnfinished(const platform::matrix::MatrixClient& client) const;
    void setClock(Clock clock) { clock_ = std::move(clock); }

private:
    struct Entry {
        QPointer<platform::matrix::KeyVerification> verification;
        QPointer<platform::matrix::MatrixClient> client;
        int generation = 0;
        QString userId;
    };

    bool tracksFor(const platform::matrix::MatrixClient& client) const;
    void bind(platform::matrix::MatrixClient& client, int generation);
    // Tracks it while the binding is still the one for this client and generation.
    void trackIfBound(platform::matrix::KeyVerification* verification, platform::matrix::MatrixClient* client,
                      int generation);
    void prune(int generation);

    Generation currentGeneration_;
    Clock clock_;
    QHash<platform::matrix::KeyVerification*, Entry> tracked_;
    QPointer<platform::matrix::MatrixClient> boundClient_;
    QString boundUserId_;
    int boundGeneration_ = -1;
    QMetaObject::Connection requests_;
};

} // namespace tessaly::core
