/*
 * Drives the page that verifies another device by emoji or QR code. User actions go to the
 * coordinator; the verification answers through its changed signal, and content(), phase() and
 * message() derive the view from its state on each read. attach is where a verification starts to
 * be followed, replacing the former one. rebuild announces changes and also requests the emoji
 * when there is no QR code to show, while a timer catches expiry, which brings no signal. busy_
 * keeps starts and the confirm or reject steps from overlapping; accept, scan and cancel do not
 * look at it.
 */
#include "features/security/screens/device_verification_emoji_controller.h"

#include "core/matrix/verification/verification_transcript.h"
#include "core/security/matrix_qr_payload.h"
#include "core/security/verification_coordinator.h"
#include "core/utils/error_type_name.h"
#include "core/services/guarded_zone.h"
#include "features/security/models/verification_screen_phase.h"
#include "features/security/providers/e2ee_provider.h"
#include "platform/matrix/key_verification.h"

#include <QDateTime>
#include <QVariantMap>

namespace tessaly::features::security {

using namespace Qt::StringLiterals;
using platform::matrix::KeyVerification;
using State = platform::matrix::verification::VerificationState;

namespace {

// The coordinator refuses every action of a verification idle this long.
constexpr long long kExpiryMs = 600'000;
// Without another change, expiry shows up to about 400 ms late, as poll is what notices it.
constexpr int kPollIntervalMs = 400;

bool finished(State state)
{
    return state == State::done || state == State::error;
}

} // namespace

// The default clock counts milliseconds since the epoch, the scale on which expired() compares
// lastActivity(). The timers are only set up here; attach starts the polling.
DeviceVerificationEmojiController::DeviceVerificationEmojiController(QObject* parent)
    : SecurityScreenController(parent), clock_([] { return QDateTime::currentMSecsSinceEpoch(); })
{
    pollTimer_.setInterval(kPollIntervalMs);
    connect(&pollTimer_, &QTimer::timeout, this, &DeviceVerificationEmojiController::poll);
    waitingHintTimer_.setSingleShot(true);
    connect(&waitingHintTimer_, &QTimer::timeout, this, &DeviceVerificationEmojiController::onWaitingHintTimeout);
}

// The listener goes before the members are destroyed; QObject would drop it only afterwards.
DeviceVerificationEmojiController::~DeviceVerificationEmojiController()
{
    release();
}

void DeviceVerificationEmojiController::setDeviceId(const QString& deviceId)
{
    if (deviceId_ == deviceId)
        return;
    deviceId_ = deviceId;
    Q_EMIT deviceIdChanged();
    Q_EMIT changed();
}

void DeviceVerificationEmojiController::setCoordinator(const QVariant& coordinator)
{
    coordinatorParameter_ = coordinator;
    Q_EMIT coordinatorChanged();
    // Before the start the parameter is only taken; later another coordinator is attached to.
    const auto given = coordinator.value<Coordinator>();
    // The current coordinator given again is ignored, so its listener, hint and error text are not
    // reset.
    if (started_ && given && given != coordinator_)
        attach(given);
}

void DeviceVerificationEmojiController::setClock(Clock clock)
{
    clock_ = std::move(clock);
    // An expiry under the new clock shows at once instead of at the next tick.
    poll();
}

void DeviceVerificationEmojiController::setWaitingHintDelay(std::chrono::milliseconds delay)
{
    waitingHintDelay_ = delay;
    // A running wait starts over with the full new delay; the time already waited is not counted.
    if (waitingHintTimer_.isActive())
        waitingHintTimer_.start(delay);
}

KeyVerification* DeviceVerificationEmojiController::verification() const
{
    return verification_;
}

// True from exactly ten minutes after the last activity: with lastActivity() at 1,000,000 a clock
// of 1,599,999 gives false and 1,600,000 gives true. Without a verification it is false.
bool DeviceVerificationEmojiController::expired() const
{
    const KeyVerification* current = verification();
    return current && current->lastActivity() + kExpiryMs <= clock_();
}

// Retry is open when nothing is followed or the verification failed. A done one does not allow it,
// however old; a running one does only once it has expired.
bool DeviceVerificationEmojiController::canRetry() const
{
    const KeyVerification* current = verification();
    if (!current || current->state() == State::error)
        return true;
    if (current->state() == State::done)
        return false;
    return expired();
}

// Tells whether a coordinator remembered earlier is still the current one. A retry swaps
// coordinator_, so late results of the old one fail this test.
bool DeviceVerificationEmojiController::follows(const Coordinator& coordinator) const
{
    return coordinator && coordinator == coordinator_ && coordinator->verification() == verification_;
}

QString DeviceVerificationEmojiController::qualifiedState() const
{
    const KeyVerification* current = verification();
    if (!current)
        return {};
    const std::string_view name = platform::matrix::verification::stateName(current->state());
    return u"VerificationState."_s + QString::fromLatin1(name.data(), qsizetype(name.size()));
}

QString DeviceVerificationEmojiController::phase() const
{
    return verificationScreenPhaseName(verificationScreenPhaseFromState(qualifiedState()));
}

// The order decides which text wins: expiry, then the last failed operation, then a rejection,
// then a failed phase. expired() is true only with a verification, so current is not null behind
// it. A done verification is not called expired, however old.
std::optional<QString> DeviceVerificationEmojiController::errorMessage() const
{
    const KeyVerification* current = verification();
    if (expired() && current->state() != State::done)
        return u"Yêu cầu đã hết hạn. Thiết bị chưa được xác minh."_s;
    if (errorText_)
        return errorText_;
    if (rejected_)
        return u"Verification cancelled"_s;
    if (current && verificationScreenPhaseFromState(qualifiedState()) == VerificationScreenPhase::failed)
        return u"Xác thực thất bại hoặc bị hủy"_s;
    return std::nullopt;
}

QString DeviceVerificationEmojiController::content() const
{
    using enum VerificationScreenPhase;
    // An error text takes precedence over the phase, so choosingMethod with errorText_ set gives
    // the error view and not the code.
    if (errorMessage())
        return u"error"_s;
    if (!verification())
        return u"loading"_s;
    switch (verificationScreenPhaseFromState(qualifiedState())) {
    case incomingRequest: return u"incomingRequest"_s;
    case choosingMethod:
        // Once the emoji are requested the QR code is no longer offered. A failed request clears
        // the flag, but then the error view comes first.
        if (sasRequested_ || qrCode().isEmpty())
            return u"loading"_s;
        return showScanner_ ? u"scanner"_s : u"qrCode"_s;
    case comparing: return u"comparing"_s;
    case confirmQRScan: return u"confirmQRScan"_s;
    case success: return u"success"_s;
    case failed: return u"error"_s;
    // Our library opens secret storage after a verification, never during one.
    case needRecoveryKey:
    case finishing:
    case waitingPeer: return u"loading"_s;
    }
    return u"loading"_s;
}

QString DeviceVerificationEmojiController::message() const
{
    using enum VerificationScreenPhase;
    if (const auto error = errorMessage())
        return *error;
    if (!verification())
        return u"Starting verification..."_s;
    switch (verificationScreenPhaseFromState(qualifiedState())) {
    case choosingMethod:
        return sasRequested_ ? u"Đang chuẩn bị so khớp Emoji..."_s : u"Đang chuẩn bị xác thực..."_s;
    case finishing: return u"Đang hoàn tất trao đổi khóa bảo mật..."_s;
    case needRecoveryKey:
    case waitingPeer:
        if (waitingHintVisible_)
            return u"Chưa nhận được phản hồi. Veskachat chưa xác nhận thiết bị kia đã nhận yêu cầu.\n"
                   u"Mở mục xác minh trên thiết bị kia và kiểm tra kết nối mạng.\n"
                   u"Bạn có thể tiếp tục chờ hoặc chọn Cancel để hủy yêu cầu."_s;
        return u"Đang chờ thiết bị kia phản hồi..."_s;
    default: return {};
    }
}

// Also true before any coordinator exists, when cancel only closes the page.
bool DeviceVerificationEmojiController::cancelShown() const
{
    return !verification() || verification()->state() != State::done;
}

QString DeviceVerificationEmojiController::otherDeviceId() const
{
    return verification() ? QString::fromStdString(verification()->otherDeviceId()) : QString();
}

QVariantList DeviceVerificationEmojiController::emoji() const
{
    QVariantList shown;
    if (!verification())
        return shown;
    for (const auto& each : verification()->emoji())
        shown << QVariantMap{{u"symbol"_s, QString::fromStdString(each.symbol)},
                             {u"name"_s, QString::fromStdString(each.name)}};
    return shown;
}

// Passing the length copies the raw bytes, zeros included, so the result does not point into the
// local code. It is empty when there is no verification or no code.
QByteArray DeviceVerificationEmojiController::qrCode() const
{
    const auto code = verification() ? verification()->qrCode() : std::nullopt;
    return code ? QByteArray(reinterpret_cast<const char*>(code->data()), qsizetype(code->size())) : QByteArray();
}

bool DeviceVerificationEmojiController::scannedTheirCode() const
{
    return verification() && verification()->state() == State::showQRSuccess;
}

void DeviceVerificationEmojiController::setShowScanner(bool shown)
{
    if (showScanner_ == shown)
        return;
    showScanner_ = shown;
    Q_EMIT changed();
}

void DeviceVerificationEmojiController::start()
{
    if (std::exchange(started_, true))
        return;
    core::spawn(runStart(Operation::start));
}

// A null result becomes an exception, so runStart treats it like any other failed start and attach
// does not see it.
QCoro::Task<DeviceVerificationEmojiController::Coordinator> DeviceVerificationEmojiController::startForDevice()
{
    const QPointer<KeyVerification> started = co_await e2ee().startDeviceVerification(deviceId_);
    if (!started)
        throw std::runtime_error("Verification was not started");
    co_return std::make_shared<core::VerificationCoordinator>(started.data(), clock_);
}

// A first start follows the verification handed over, if any; a retry always
// starts a new one for the device, and the one it replaces goes on.
QCoro::Task<void> DeviceVerificationEmojiController::runStart(Operation operation)
{
    if (busy_)
        co_return;
    QPointer<DeviceVerificationEmojiController> self(this);
    // Set before the first wait, so a second start or a confirm step that comes meanwhile is
    // turned away.
    busy_ = true;
    Q_EMIT changed();
    try {
        const auto given = operation == Operation::start ? coordinatorParameter_.value<Coordinator>() : nullptr;
        if (given) {
            attach(given);
        } else if (deviceId_.isEmpty()) {
            throw std::invalid_argument("Missing verification source");
        } else {
            Coordinator started = co_await startForDevice();
            // The old verification stays attached until the new one exists, so a failed retry
            // leaves it in place. rejected_ is cleared here because attach does not do it;
            // otherwise the new verification would read as cancelled.
            if (self) {
                rejected_ = false;
                showScanner_ = false;
                attach(std::move(started));
            }
        }
    } catch (...) {
        if (self)
            fail(operation, std::current_exception());
    }
    if (!self)
        co_return;
    busy_ = false;
    Q_EMIT changed();
}

// Makes the given coordinator the followed one; it must not be null. The hint timer and its flag
// are cleared before syncWaitingHintTimer runs, since that starts no timer while either is set,
// and the new verification would otherwise inherit what is left of the old wait.
void DeviceVerificationEmojiController::attach(Coordinator coordinator)
{
    release();
    waitingHintTimer_.stop();
    waitingHintVisible_ = false;
    sasRequested_ = false;
    errorText_.reset();
    coordinator_ = std::move(coordinator);
    verification_ = coordinator_->verification();
    pollTimer_.start();
    if (verification_) {
        // The listener keeps its own shared pointer, so that follows can compare it with
        // coordinator_ later. The connection thereby keeps the coordinator alive until release.
        const Coordinator followed = coordinator_;
        listener_ = connect(verification_, &KeyVerification::changed, this,
                            [this, followed] { onVerificationChanged(followed); });
    }
    syncWaitingHintTimer();
    traceState();
    rebuild();
}

// Drops only the signal connection; coordinator_ and verification_ stay set. Disconnecting an
// empty connection does nothing, so repeated calls do no harm.
void DeviceVerificationEmojiController::release()
{
    disconnect(listener_);
    listener_ = {};
}

void DeviceVerificationEmojiController::onVerificationChanged(const Coordinator& coordinator)
{
    // The coordinator finalises a verification that is done; a late word of a replaced one changes nothing here.
    if (!follows(coordinator))
        return;
    syncWaitingHintTimer();
    traceState();
    rebuild();
}

void DeviceVerificationEmojiController::poll()
{
    const KeyVerification* current = verification();
    if (!current) {
        pollTimer_.stop();
        return;
    }
    // The expiry view comes without any word from the library.
    if (expired() || finished(current->state())) {
        // The tick that sees the end is the last one: it clears the waiting hint and redraws once.
        pollTimer_.stop();
        syncWaitingHintTimer();
        rebuild();
    }
}

bool DeviceVerificationEmojiController::waitingForPeer() const
{
    return verification() && !expired() &&
           verificationScreenPhaseFromState(qualifiedState()) == VerificationScreenPhase::waitingPeer;
}

// Starts the wait once per stay in waitingPeer: further changes within that phase neither restart
// the timer nor hide a visible hint. Leaving the phase, or expiry, resets both, so the next stay
// begins afresh.
void DeviceVerificationEmojiController::syncWaitingHintTimer()
{
    if (!waitingForPeer()) {
        waitingHintTimer_.stop();
        waitingHintVisible_ = false;
        return;
    }
    if (!waitingHintTimer_.isActive() && !waitingHintVisible_)
        waitingHintTimer_.start(waitingHintDelay_);
}

void DeviceVerificationEmojiController::onWaitingHintTimeout()
{
    // The verification may have expired since the last poll, and then the hint must not appear.
    if (waitingForPeer()) {
        waitingHintVisible_ = true;
        rebuild();
    }
}

// Records a state once, however many signals repeat it. attach keeps lastTracedState_, so a new
// verification that begins in the same state adds no entry.
void DeviceVerificationEmojiController::traceState()
{
    const QString state = qualifiedState();
    if (state.isEmpty() || state == lastTracedState_)
        return;
    lastTracedState_ = state;
    core::VerificationTranscript::recordState(state);
}

// The condition can hold on many calls, but sasRequested_ lets only one request through. An error
// text blocks it, so a failed choice is not started again by the next change signal.
void DeviceVerificationEmojiController::rebuild()
{
    // Without a code to show, the emoji are the only way on.
    if (verification() && !errorMessage() &&
        verificationScreenPhaseFromState(qualifiedState()) == VerificationScreenPhase::choosingMethod &&
        qrCode().isEmpty())
        requestSas();
    Q_EMIT changed();
}

QString DeviceVerificationEmojiController::operationName(Operation operation)
{
    switch (operation) {
    case Operation::start: return u"start"_s;
    case Operation::retry: return u"retry"_s;
    case Operation::accept: return u"accept"_s;
    case Operation::chooseSas: return u"chooseSas"_s;
    case Operation::confirmSas: return u"confirmSas"_s;
    case Operation::rejectSas: return u"rejectSas"_s;
    case Operation::scanQr: return u"scanQr"_s;
    case Operation::confirmQr: return u"confirmQr"_s;
    }
    return {};
}

// What the user reads; the error's own message stays out of it.
QString DeviceVerificationEmojiController::operationText(Operation operation)
{
    switch (operation) {
    case Operation::start:
    case Operation::retry: return u"Không thể bắt đầu xác minh. Vui lòng thử lại."_s;
    case Operation::accept: return u"Không thể thực hiện xác minh. Vui lòng thử lại."_s;
    case Operation::chooseSas: return u"Không thể bắt đầu so khớp Emoji. Vui lòng thử lại."_s;
    case Operation::confirmSas: return u"Không thể xác nhận mã Emoji. Vui lòng thử lại."_s;
    case Operation::rejectSas: return u"Không thể từ chối mã Emoji. Vui lòng thử lại."_s;
    case Operation::scanQr: return u"Không thể quét mã QR. Vui lòng thử lại."_s;
    case Operation::confirmQr: return u"Không thể xác nhận mã QR. Vui lòng thử lại."_s;
    }
    return {};
}

// The transcript gets the error's type, the user a fixed text. That text stays until attach clears
// it.
void DeviceVerificationEmojiController::fail(Operation operation, const std::exception_ptr& error)
{
    core::VerificationTranscript::recordAction(operationName(operation) + u"-error type="_s + core::errorTypeName(error));
    errorText_ = operationText(operation);
    Q_EMIT changed();
}

void DeviceVerificationEmojiController::accept()
{
    core::VerificationTranscript::recordAction(u"accept"_s);
    if (coordinator_)
        core::spawn(runAccept());
}

QCoro::Task<void> DeviceVerificationEmojiController::runAccept()
{
    QPointer<DeviceVerificationEmojiController> self(this);
    // The local copy keeps this coordinator alive through the wait, even if attach swaps
    // coordinator_ meanwhile.
    const Coordinator coordinator = coordinator_;
    try {
        co_await coordinator->acceptIncoming();
        if (self)
            rebuild();
    } catch (...) {
        if (self)
            fail(Operation::accept, std::current_exception());
    }
}

void DeviceVerificationEmojiController::requestSas()
{
    core::VerificationTranscript::recordAction(u"sas"_s);
    // The flag is set at once and not in the queued call, so changes that arrive before that call
    // runs do not queue another.
    if (std::exchange(sasRequested_, true) || !coordinator_)
        return;
    const Coordinator coordinator = coordinator_;
    // After the current frame, as the page may be drawing.
    QMetaObject::invokeMethod(
        this,
        [this, coordinator] {
            // A retry may have attached another coordinator between the queueing and this call.
            if (follows(coordinator))
                core::spawn(runChooseSas(coordinator));
        },
        Qt::QueuedConnection);
    Q_EMIT changed();
}

QCoro::Task<void> DeviceVerificationEmojiController::runChooseSas(Coordinator coordinator)
{
    QPointer<DeviceVerificationEmojiController> self(this);
    try {
        co_await coordinator->chooseSas();
    } catch (...) {
        // Clearing the flag lets the emoji be requested again. For a replaced coordinator, the
        // flag and the error text would land on the wrong verification.
        if (self && follows(coordinator)) {
            sasRequested_ = false;
            fail(Operation::chooseSas, std::current_exception());
        }
    }
}

void DeviceVerificationEmojiController::confirmMatch()
{
    core::VerificationTranscript::recordAction(u"confirm"_s);
    if (!busy_ && coordinator_)
        core::spawn(runBusyStep(Operation::confirmSas, &core::VerificationCoordinator::confirmSas));
}

void DeviceVerificationEmojiController::denyMatch()
{
    core::VerificationTranscript::recordAction(u"reject"_s);
    // The callback captures this unguarded, which relies on runBusyStep calling it only after its
    // check of self. It runs only once rejectSas has succeeded.
    if (!busy_ && coordinator_)
        core::spawn(runBusyStep(Operation::rejectSas, &core::VerificationCoordinator::rejectSas,
                                [this] { rejected_ = true; }));
}

void DeviceVerificationEmojiController::confirmQrScan()
{
    core::VerificationTranscript::recordAction(u"confirm"_s);
    if (!busy_ && coordinator_)
        core::spawn(runBusyStep(Operation::confirmQr, &core::VerificationCoordinator::confirmQrScan));
}

// Callers test busy_ and coordinator_ first. The step is a coordinator method, invoked on a local
// copy that lives through the wait. busy_ is cleared after success and failure alike, and before
// rebuild, so that the final notice already shows the page as free.
QCoro::Task<void> DeviceVerificationEmojiController::runBusyStep(Operation operation, Step step,
                                                                 std::function<void()> succeeded)
{
    QPointer<DeviceVerificationEmojiController> self(this);
    const Coordinator coordinator = coordinator_;
    busy_ = true;
    Q_EMIT changed();
    try {
        co_await std::invoke(step, *coordinator);
        if (self && succeeded)
            succeeded();
    } catch (...) {
        if (self)
            fail(operation, std::current_exception());
    }
    if (!self)
        co_return;
    busy_ = false;
    rebuild();
}

void DeviceVerificationEmojiController::scanned(const QByteArray& payload)
{
    if (!coordinator_)
        return;
    core::VerificationTranscript::recordAction(u"scan"_s);
    core::spawn(runReciprocate(coordinator_, payload));
}

QCoro::Task<void> DeviceVerificationEmojiController::runReciprocate(Coordinator coordinator, QByteArray payload)
{
    QPointer<DeviceVerificationEmojiController> self(this);
    try {
        co_await coordinator->reciprocate(core::MatrixQrPayload(payload));
        // A code that did not fit this verification is refused without a cancel.
        const KeyVerification* scanning = coordinator->verification();
        // reciprocate can return normally although the code was refused; throwing here sends that
        // case down the same path as a failed call.
        if (scanning && !scanning->qrScanError().empty())
            throw std::runtime_error("QR code refused");
    } catch (...) {
        if (self)
            fail(Operation::scanQr, std::current_exception());
    }
}

void DeviceVerificationEmojiController::cancel()
{
    core::VerificationTranscript::recordAction(u"cancel"_s);
    core::spawn(runCancel());
}

QCoro::Task<void> DeviceVerificationEmojiController::runCancel()
{
    QPointer<DeviceVerificationEmojiController> self(this);
    const Coordinator coordinator = coordinator_;
    // A failed cancel escapes to the zone's handler and the page stays.
    if (coordinator)
        co_await coordinator->cancel();
    // Reached without a coordinator too, so the page can be left before a verification exists.
    if (self)
        Q_EMIT closeRequested();
}

void DeviceVerificationEmojiController::retry()
{
    if (busy_ || !canRetry())
        return;
    core::spawn(runStart(Operation::retry));
}

} // namespace tessaly::features::security
