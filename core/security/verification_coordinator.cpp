/*
 * Gates the user's actions on one key verification by its state, its idle time and whether another
 * action is running. Each action except cancel tests allowed() at the call itself and then hands
 * its step to run(), which holds the running mark until the step ends. Both the verification's
 * changed signal and the end of a run lead to finalizeIfDone, which starts the follow-up work
 * once.
 */
#include "core/security/verification_coordinator.h"

#include "core/security/matrix_crypto_service.h"
#include "core/services/guarded_zone.h"

#include <QDateTime>
#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

namespace tessaly::core {

using platform::matrix::KeyVerification;

namespace {

// The library cancels a verification idle this long at its next check.
constexpr long long kInactivityLimitMs = 600 * 1000;

using Step = std::function<QCoro::Task<void>(KeyVerification&)>;

// An already completed task for actions that are not allowed, as those functions are not
// coroutines themselves.
QCoro::Task<void> nothing()
{
    co_return;
}

// The accepting steps see fresh device keys and our own trust first.
QCoro::Task<void> withKeysPrepared(QPointer<KeyVerification> verification, Step step)
{
    // The verification may be deleted while the keys are prepared; the step is then skipped
    // without an error.
    co_await MatrixCryptoService::instance().prepareVerificationKeys(*verification);
    if (verification)
        co_await step(*verification);
}

bool finished(platform::matrix::verification::VerificationState state)
{
    using State = platform::matrix::verification::VerificationState;
    return state == State::done || state == State::error;
}

} // namespace

// A null verification is accepted: nothing is connected and allowed() refuses every action. An
// empty clock falls back to the system time.
VerificationCoordinator::VerificationCoordinator(KeyVerification* verification, Clock clock)
    : verification_(verification)
    , clock_(clock ? std::move(clock) : Clock([] { return QDateTime::currentMSecsSinceEpoch(); }))
{
    // Connected after the library's manager, which marks what was proved first.
    if (verification)
        connect(verification, &KeyVerification::changed, this, &VerificationCoordinator::finalizeIfDone);
}

bool VerificationCoordinator::allowed(std::initializer_list<State> states) const
{
    if (!verification_ || finished(verification_->state()))
        return false;
    // The limit itself counts as expired: with the last activity at 1,000,000 ms an action passes
    // at 1,599,999 and is refused at 1,600,000.
    if (verification_->lastActivity() + kInactivityLimitMs <= clock_())
        return false;
    return std::find(states.begin(), states.end(), verification_->state()) != states.end();
}

// Callers have just passed allowed(), so verification_ is set when the body starts. A second
// action during the first completes without an error and without effect.
QCoro::Task<void> VerificationCoordinator::run(Action action, Body body)
{
    if (runningAction_)
        co_return;
    QPointer<VerificationCoordinator> self(this);
    runningAction_ = action;
    std::exception_ptr failure;
    try {
        co_await body(*verification_);
    } catch (...) {
        failure = std::current_exception();
    }
    // The screen may drop the coordinator while the body waits. The mark is cleared before the
    // error is thrown on, so the user can try again after a failure.
    if (self) {
        runningAction_.reset();
        finalizeIfDone();
    }
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<void> VerificationCoordinator::acceptIncoming()
{
    if (!allowed({State::askAccept}))
        return nothing();
    return run(Action::acceptIncoming,
               [](KeyVerification& verification) { return withKeysPrepared(&verification, &KeyVerification::accept); });
}

QCoro::Task<void> VerificationCoordinator::chooseSas()
{
    // sasChosen_ refuses a second request even while the state still reads askChoice.
    if (sasChosen_ || !allowed({State::askChoice}))
        return nothing();
    return run(Action::chooseSas, [this](KeyVerification& verification) { return chooseSasNow(verification); });
}

QCoro::Task<void> VerificationCoordinator::chooseSasNow(KeyVerification& verification)
{
    QPointer<VerificationCoordinator> self(this);
    QPointer<KeyVerification> target(&verification);
    // If this throws, sasChosen_ stays false and the choice can be made again; until it ends,
    // runningAction_ keeps a second one out.
    co_await verification.startSas();
    if (self && target && !finished(target->state()))
        sasChosen_ = true;
}

QCoro::Task<void> VerificationCoordinator::confirmSas()
{
    if (!allowed({State::askSas}))
        return nothing();
    return run(Action::confirmSas, &KeyVerification::confirm);
}

// Shares its state with confirmSas, so whichever answer starts first shuts out the other while it
// runs.
QCoro::Task<void> VerificationCoordinator::rejectSas()
{
    if (!allowed({State::askSas}))
        return nothing();
    return run(Action::rejectSas, &KeyVerification::mismatch);
}

QCoro::Task<void> VerificationCoordinator::confirmQrScan()
{
    if (!allowed({State::confirmQRScan}))
        return nothing();
    return run(Action::confirmQrScan, [](KeyVerification& verification) {
        return withKeysPrepared(&verification, &KeyVerification::confirmQrScan);
    });
}

// Open in the same state as chooseSas, since scanning a code and comparing are alternatives there.
QCoro::Task<void> VerificationCoordinator::reciprocate(MatrixQrPayload payload)
{
    if (!allowed({State::askChoice}))
        return nothing();
    const QByteArray normalized = MatrixQrPayload::normalizeScannerBytes(payload.bytes());
    std::vector<std::uint8_t> bytes(normalized.begin(), normalized.end());
    return run(Action::reciprocate, [bytes = std::move(bytes)](KeyVerification& verification) {
        // The step owns a copy of the bytes, because it runs only after the keys were prepared,
        // when the caller's payload may be gone.
        Step scan = [bytes](KeyVerification& scanning) { return scanning.scanQrCode(bytes); };
        return withKeysPrepared(&verification, std::move(scan));
    });
}

// Bypasses run(), so it also works while another action is still waiting.
QCoro::Task<void> VerificationCoordinator::cancel()
{
    QPointer<KeyVerification> verification = verification_;
    if (!verification || finished(verification->state()))
        co_return;
    co_await verification->cancel();
}

void VerificationCoordinator::finalizeIfDone()
{
    if (finalized_ || !verification_ || verification_->state() != State::done)
        return;
    // Set before the work starts, because the changed signal and the end of run() can both report
    // the same done state. The work is not awaited here.
    finalized_ = true;
    spawn(MatrixCryptoService::instance().finalizeQrVerification(*verification_));
}

} // namespace tessaly::core
