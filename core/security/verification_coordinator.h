#pragma once

#include "core/security/matrix_qr_payload.h"
#include "platform/matrix/key_verification.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

namespace tessaly::core {

// The one way the verification screens act on a key verification of the
// session's client, incoming or started here. One action runs at a time, and
// only in the state where it makes sense; once the verification ended, or was
// idle for 600 s, actions do nothing (a cancel still goes). An action that is
// not allowed completes at once without an error: the screens read the
// outcome from the verification's state. Lives as long as the screen or
// listener that made it; dropping it leaves the verification as it is.
class VerificationCoordinator : public QObject {
    Q_OBJECT
public:
    using Clock = std::function<long long()>; // milliseconds since the epoch

    explicit VerificationCoordinator(platform::matrix::KeyVerification* verification, Clock clock = {});

    // Absent once the library forgot it.
    platform::matrix::KeyVerification* verification() const { return verification_; }

    QCoro::Task<void> acceptIncoming();
    // Asked for at most once per coordinator.
    QCoro::Task<void> chooseSas();
    QCoro::Task<void> confirmSas();
    QCoro::Task<void> rejectSas();
    // The user saw the other device scan our code.
    QCoro::Task<void> confirmQrScan();
    // The code read from the other device's screen.
    QCoro::Task<void> reciprocate(MatrixQrPayload payload);
    // Sends the cancel to the other party unless it ended already; never gated.
    QCoro::Task<void> cancel();

private:
    enum class Action { acceptIncoming, chooseSas, confirmSas, rejectSas, confirmQrScan, reciprocate };
    using State = platform::matrix::verification::VerificationState;
    using Body = std::function<QCoro::Task<void>(platform::matrix::KeyVerification&)>;

    bool allowed(std::initializer_list<State> states) const;
    QCoro::Task<void> run(Action action, Body body);
    QCoro::Task<void> chooseSasNow(platform::matrix::KeyVerification& verification);
    // What a done verification leads to, once per coordinator.
    void finalizeIfDone();

    QPointer<platform::matrix::KeyVerification> verification_;
    Clock clock_;
    std::optional<Action> runningAction_;
    bool sasChosen_ = false;
    bool finalized_ = false;
};

} // namespace tessaly::core
