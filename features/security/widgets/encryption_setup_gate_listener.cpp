/*
 * Starts the encryption gate when the session reports a signed-in state and carries the gate's
 * dialogs and navigation to the view as signals. A state change starts one chain, which pauses,
 * runs the check and repeats it after a later sync while the outcome is undetermined. The
 * remembered user id and the running flag keep repeated state changes from starting a second
 * chain. The coroutines can outlast the listener, so each holds a shared alive flag and tests it
 * after a wait before touching members.
 */
#include "features/security/widgets/encryption_setup_gate_listener.h"

#include "core/matrix/matrix_service.h"
#include "core/matrix/matrix_service_state.h"
#include "core/security/matrix_crypto_service.h"
#include "core/services/app_log_service.h"
#include "core/services/guarded_zone.h"

#include <QCoroSignal>
#include <QCoroTimer>
#include <QTimer>

namespace tessaly::features::security {

using namespace Qt::StringLiterals;
using core::MatrixServiceState;

namespace {

const QString kGateListenerTag = u"E2EE-GATE"_s;

// Until the client's next finished sync, at most the limit; never fails.
QCoro::Task<void> nextFinishedSync(QPointer<platform::matrix::MatrixClient> client, std::chrono::milliseconds limit)
{
    // One timer serves both ends of the wait: it fires at the limit, or a finished sync restarts
    // it with 0 so the coroutine resumes from the event loop and not inside the client's signal.
    // As the connection's context it also ends the connection when it is destroyed.
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(limit);
    QObject::connect(client.data(), &platform::matrix::MatrixClient::syncStatus, &wake,
                     [&wake](const platform::matrix::SyncStatusUpdate& update) {
                         if (update.status == platform::matrix::SyncStatusUpdate::Status::finished)
                             wake.start(0);
                     });
    co_await qCoro(&wake).waitForTimeout();
}

} // namespace

EncryptionSetupGateListener::EncryptionSetupGateListener(QObject* parent)
    : EncryptionSetupGateListener(
          core::MatrixService::instance(),
          [] { return core::MatrixCryptoService::instance().checkEncryptionGateRequirement(); }, parent)
{
}

// The session is kept by reference and must outlive the listener.
EncryptionSetupGateListener::EncryptionSetupGateListener(core::MatrixService& session, EncryptionGateCheck check,
                                                         QObject* parent)
    : QObject(parent), session_(session), check_(std::move(check))
{
}

EncryptionSetupGateListener::~EncryptionSetupGateListener()
{
    // Both flags are set before the signal below, so a coroutine it resumes already sees that the
    // listener is going.
    disposed_ = true;
    *alive_ = false;
    // A dialog that is still awaited ends without a choice.
    Q_EMIT promptAnswered(-1);
}

void EncryptionSetupGateListener::setNavigatorReady(bool ready)
{
    if (navigatorReady_ == ready)
        return;
    // Starts nothing by itself; runGateWithRetry reads the flag before each check.
    navigatorReady_ = ready;
    Q_EMIT navigatorReadyChanged();
}

void EncryptionSetupGateListener::setActive(bool active)
{
    if (active_ == active)
        return;
    active_ = active;
    Q_EMIT activeChanged();
    // States that arrived while inactive were ignored, so the present one is looked at again.
    // Switching off does not stop a chain already under way.
    if (active_ && completed_)
        onStateChanged(session_.currentState());
}

void EncryptionSetupGateListener::componentComplete()
{
    completed_ = true;
    core::AppLogService::info(u"Cổng mã hoá: đã gắn listener"_s, kGateListenerTag);
    session_.subscribeState(this, [this](MatrixServiceState state) { onStateChanged(state); });
}

void EncryptionSetupGateListener::onStateChanged(MatrixServiceState state)
{
    if (state == MatrixServiceState::loggedOut || state == MatrixServiceState::uninitialized) {
        // Forgetting the user lets the same account go through the gate again at its next sign-in.
        lastStartedUserId_.reset();
        return;
    }
    if ((state != MatrixServiceState::loggedIn && state != MatrixServiceState::syncing) || running_ || !active_)
        return;
    if (!session_.clientOrNull()) {
        core::AppLogService::warn(u"Cổng mã hoá: bỏ qua vì client chưa sẵn sàng (state="_s + core::toText(state) + u")"_s,
                                  kGateListenerTag);
        return;
    }
    const std::optional<QString> userId = session_.userId();
    if (!userId || userId->isEmpty() || userId == lastStartedUserId_)
        return;
    core::AppLogService::info(u"Cổng mã hoá: bắt đầu kiểm tra cho "_s + *userId, kGateListenerTag);
    // Set before the start delay, so a loggedIn followed by syncing for the same user starts one
    // chain, not two.
    lastStartedUserId_ = userId;
    running_ = true;
    core::spawn(runChain(*userId));
}

QCoro::Task<void> EncryptionSetupGateListener::runChain(QString userId)
{
    const std::shared_ptr<bool> alive = alive_;
    co_await QCoro::sleepFor(timing_.startDelay);
    if (!*alive)
        co_return;
    try {
        co_await runGateWithRetry(userId);
    } catch (...) {
        if (*alive)
            running_ = false;
        throw;
    }
    if (*alive)
        running_ = false;
}

QCoro::Task<void> EncryptionSetupGateListener::runGateWithRetry(QString userId)
{
    const std::shared_ptr<bool> alive = alive_;
    // With maxRetries at 3 the check runs at most 4 times, for retry 0 to 3, with 3 waits between.
    for (int retry = 0;; ++retry) {
        if (!*alive || !session_.clientOrNull() || session_.userId() != userId)
            co_return;
        if (!navigatorReady_) {
            core::AppLogService::warn(u"Cổng mã hoá: chưa có navigator gốc, bỏ qua lượt này"_s, kGateListenerTag);
            // This user has not been checked yet, so the mark is taken back and a later state
            // change can start again.
            lastStartedUserId_.reset();
            co_return;
        }
        const EncryptionGateOutcome outcome = co_await runPostLoginEncryptionGate(*this, check_, timing_.requirementLimit);
        if (!*alive || outcome != EncryptionGateOutcome::undetermined)
            co_return;
        if (retry >= maxRetries) {
            core::AppLogService::warn(u"Cổng mã hoá: vẫn không kiểm tra được sau 3 lần thử lại, dừng"_s,
                                      kGateListenerTag);
            co_return;
        }
        core::AppLogService::info(u"Cổng mã hoá: chờ lượt sync kế tiếp rồi kiểm tra lại ("_s +
                                      QString::number(retry + 1) + u"/"_s + QString::number(maxRetries) + u")"_s,
                                  kGateListenerTag);
        co_await waitForSyncSettled();
    }
}

QCoro::Task<void> EncryptionSetupGateListener::waitForSyncSettled()
{
    const std::shared_ptr<bool> alive = alive_;
    const QPointer<platform::matrix::MatrixClient> client = session_.clientOrNull();
    if (!client)
        co_return;
    // With the default timing the wait lasts at most about 90 s for the sync plus 90 polls of 2 s,
    // 270 s in all.
    co_await nextFinishedSync(client, timing_.syncWait);
    for (int pass = 0; pass < timing_.verificationPolls; ++pass) {
        // `alive` must come first, as the later tests read members. A replaced client ends the
        // polling too.
        if (!*alive || !client || session_.clientOrNull() != client.data() ||
            !core::MatrixCryptoService::instance().hasUnfinishedVerification(*client))
            co_return;
        co_await QCoro::sleepFor(timing_.verificationPoll);
    }
}

QCoro::Task<std::optional<int>> EncryptionSetupGateListener::prompt(EncryptionGatePrompt prompt)
{
    const std::shared_ptr<bool> alive = alive_;
    Q_EMIT promptRequested(prompt == EncryptionGatePrompt::setupNew ? u"setupNew"_s : u"restoreExisting"_s);
    // Listening begins only after promptRequested has returned, so the view has to answer later
    // and not from within that signal. Zero is a valid choice.
    const int choice = co_await qCoro(this, &EncryptionSetupGateListener::promptAnswered);
    if (!*alive || choice < 0)
        co_return std::nullopt;
    co_return choice;
}

void EncryptionSetupGateListener::answerPrompt(int choice)
{
    Q_EMIT promptAnswered(choice);
}

void EncryptionSetupGateListener::push(const QString& location)
{
    Q_EMIT navigationRequested(location);
}

} // namespace tessaly::features::security
