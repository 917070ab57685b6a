/*
 * Connects a page to a shared verification coordinator and derives what it shows from the
 * verification's current state at each read. Changes of the verification come in through one
 * listener and go out as a change signal, or as a request to move to the emoji screen. Confirming
 * and scanning run as coroutines that hold their own reference to the coordinator and turn
 * failures into an error text.
 */
#include "features/security/screens/device_verification_qr_controller.h"

#include "core/security/matrix_qr_payload.h"
#include "core/security/verification_coordinator.h"
#include "core/services/guarded_zone.h"
#include "platform/matrix/key_verification.h"

namespace tessaly::features::security {

using platform::matrix::KeyVerification;
using State = platform::matrix::verification::VerificationState;

DeviceVerificationQrController::DeviceVerificationQrController(QObject* parent) : QObject(parent) {}

// The parameter is stored and signalled even when it holds no coordinator or the same one; the
// listener moves just for a different, non-null coordinator.
void DeviceVerificationQrController::setCoordinator(const QVariant& coordinator)
{
    coordinatorParameter_ = coordinator;
    Q_EMIT coordinatorChanged();
    const auto given = coordinator.value<std::shared_ptr<core::VerificationCoordinator>>();
    // Without a coordinator an earlier verification keeps its listener.
    if (!given || given == coordinator_)
        return;
    // The old connection goes first, or the earlier verification would still drive this page.
    // coordinator_ must be set before verification() is called, which reads from it.
    disconnect(listener_);
    coordinator_ = given;
    if (KeyVerification* followed = verification())
        listener_ = connect(followed, &KeyVerification::changed, this, &DeviceVerificationQrController::onVerificationChanged);
    Q_EMIT changed();
}

KeyVerification* DeviceVerificationQrController::verification() const
{
    return coordinator_ ? coordinator_->verification() : nullptr;
}

void DeviceVerificationQrController::onVerificationChanged()
{
    const KeyVerification* current = verification();
    if (current && (current->state() == State::askSas || current->state() == State::waitingSas)) {
        // After the current frame, as the page may be drawing.
        QMetaObject::invokeMethod(this, &DeviceVerificationQrController::switchToEmojiRequested, Qt::QueuedConnection);
        // No change signal goes out in this case; the queued request alone tells the page.
        return;
    }
    Q_EMIT changed();
}

// A missing verification gives the same page as a missing coordinator, as verification() returns
// null for both.
QString DeviceVerificationQrController::page() const
{
    const KeyVerification* current = verification();
    if (!current)
        return QStringLiteral("noCoordinator");
    if (current->state() == State::done || current->state() == State::showQRSuccess)
        return QStringLiteral("success");
    if (current->state() == State::confirmQRScan)
        return QStringLiteral("confirmation");
    return QStringLiteral("tabs");
}

QByteArray DeviceVerificationQrController::qrCode() const
{
    const auto code = verification() ? verification()->qrCode() : std::nullopt;
    // This QByteArray constructor copies the bytes, so the result does not depend on the local
    // code.
    return code ? QByteArray(reinterpret_cast<const char*>(code->data()), qsizetype(code->size())) : QByteArray();
}

QString DeviceVerificationQrController::otherDeviceId() const
{
    return verification() ? QString::fromStdString(verification()->otherDeviceId()) : QString();
}

void DeviceVerificationQrController::confirmScan()
{
    // A QCoro task runs at once up to its first suspension, so confirming_ is already set when a
    // second tap comes during the await, and that tap ends here.
    if (confirming_ || !coordinator_)
        return;
    core::spawn(runConfirm());
}

QCoro::Task<void> DeviceVerificationQrController::runConfirm()
{
    QPointer<DeviceVerificationQrController> self(this);
    // The local copy keeps the coordinator alive over the await, even if setCoordinator replaces
    // the member or the page is destroyed.
    const auto coordinator = coordinator_;
    confirming_ = true;
    errorText_.clear();
    Q_EMIT changed();
    try {
        co_await coordinator->confirmQrScan();
    } catch (...) {
        if (self)
            errorText_ = QStringLiteral("Không thể xác nhận mã QR. Vui lòng thử lại.");
    }
    if (!self)
        co_return;
    confirming_ = false;
    Q_EMIT changed();
}

void DeviceVerificationQrController::scanned(const QByteArray& payload)
{
    if (coordinator_)
        core::spawn(runReciprocate(payload));
}

// The payload is taken by value because the coroutine outlives the call to scanned, whose
// reference may be gone after the first suspension.
QCoro::Task<void> DeviceVerificationQrController::runReciprocate(QByteArray payload)
{
    QPointer<DeviceVerificationQrController> self(this);
    const auto coordinator = coordinator_;
    errorText_.clear();
    Q_EMIT changed();
    try {
        // A refused code need not throw, so a normal return is followed by a look at qrScanError.
        co_await coordinator->reciprocate(core::MatrixQrPayload(payload));
        // A code that did not fit this verification is refused without a cancel.
        if (self && coordinator->verification() && !coordinator->verification()->qrScanError().empty())
            errorText_ = QStringLiteral("Không thể quét mã QR. Vui lòng thử lại.");
    } catch (...) {
        if (self)
            errorText_ = QStringLiteral("Không thể quét mã QR. Vui lòng thử lại.");
    }
    if (self)
        Q_EMIT changed();
}

} // namespace tessaly::features::security
