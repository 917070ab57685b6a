/*
 * Drives one incoming-request dialog from opening to a single result. A 400 ms timer watches the
 * account and the request, while accept() and reject() start coroutines on the coordinator.
 * Whatever ends the dialog goes through close(), which emits finished() at most once; an expiry or
 * a failed reject leaves it open with a message. The paths coordinate through busy_, rejecting_,
 * expired_ and closed_, which tick(), accept() and reject() test before they act.
 */
#include "features/security/widgets/incoming_verification_dialog_controller.h"

#include "core/security/matrix_crypto_service.h"
#include "core/services/app_log_service.h"
#include "core/utils/error_type_name.h"
#include "core/services/guarded_zone.h"
#include "features/security/models/device_icons.h"

#include <QDateTime>
#include <QPointer>

namespace tessaly::features::security {

using namespace Qt::StringLiterals;
using platform::matrix::verification::VerificationState;

namespace {

// Counted from the request's last activity, not from its arrival: with activity at 1'000'000 the
// first tick at 1'600'000 or later expires it.
constexpr long long kRequestLifetimeMs = 600'000;

void warnVerify(const QString& message)
{
    core::AppLogService::warn(message, u"VERIFY"_s);
}

} // namespace

// An empty `clock` falls back to the system time. The coordinator and both checks have no fallback
// and are used untested, so they must be set.
IncomingVerificationDialogController::IncomingVerificationDialogController(Coordinator coordinator,
                                                                           QString deviceLabel, Check ownerIsCurrent,
                                                                           Check navigatorReady, Clock clock,
                                                                           QObject* parent)
    : QObject(parent)
    , coordinator_(std::move(coordinator))
    , deviceLabel_(std::move(deviceLabel))
    , ownerIsCurrent_(std::move(ownerIsCurrent))
    , navigatorReady_(std::move(navigatorReady))
    , clock_(clock ? std::move(clock) : Clock([] { return QDateTime::currentMSecsSinceEpoch(); }))
{
    tick_.setInterval(400);
    connect(&tick_, &QTimer::timeout, this, &IncomingVerificationDialogController::tick);
    tick_.start();
}

QString IncomingVerificationDialogController::deviceIcon() const
{
    return verificationDeviceIcon(deviceLabel_);
}

void IncomingVerificationDialogController::tick()
{
    // Our cancel ends the request as it goes out; the reject under way tells
    // how it went.
    if (closed_ || rejecting_)
        return;
    // Tested before the request is looked at, so a changed account ends the dialog whatever state
    // the request is in.
    if (!ownerIsCurrent_()) {
        tick_.stop();
        abortStaleClient();
        return;
    }
    auto* request = coordinator_->verification();
    if (!request || request->state() == VerificationState::done || request->state() == VerificationState::error) {
        tick_.stop();
        close(IncomingDialogResult::aborted);
        return;
    }
    // Expiry stops the watch but does not close. busy_ is cleared because reject(), which closes
    // an expired dialog, returns early while it is set.
    if (clock_() - request->lastActivity() >= kRequestLifetimeMs) {
        tick_.stop();
        core::MatrixCryptoService::instance().releaseVerification(request);
        expired_ = true;
        busy_ = false;
        message_ = u"Yêu cầu đã hết hạn. Thiết bị chưa được xác minh."_s;
        Q_EMIT changed();
    }
}

void IncomingVerificationDialogController::close(IncomingDialogResult result)
{
    // Sets the flag and reads its old value in one step, so a second call returns here, even one
    // made from a slot of finished().
    if (std::exchange(closed_, true))
        return;
    tick_.stop();
    Q_EMIT finished(result);
}

void IncomingVerificationDialogController::abortStaleClient()
{
    warnVerify(u"Client Matrix đã đổi; không mở màn xác minh của client cũ"_s);
    close(IncomingDialogResult::aborted);
}

void IncomingVerificationDialogController::accept()
{
    if (busy_ || expired_ || closed_)
        return;
    // A request of a client that is no longer the session's goes no further.
    if (!ownerIsCurrent_()) {
        abortStaleClient();
        return;
    }
    core::spawn(runAccept());
}

QCoro::Task<void> IncomingVerificationDialogController::runAccept()
{
    // Turns null if the controller is destroyed during the await; after it, this coroutine touches
    // members only behind a test of `self`.
    QPointer<IncomingVerificationDialogController> self(this);
    busy_ = true;
    Q_EMIT changed();
    try {
        co_await coordinator_->acceptIncoming();
    } catch (const std::exception&) {
        warnVerify(u"Chấp nhận yêu cầu xác minh thất bại: "_s + core::errorTypeName(std::current_exception()));
        if (self) {
            Q_EMIT snackBarRequested(u"Không thể chấp nhận yêu cầu xác minh. Vui lòng thử lại."_s);
            close(IncomingDialogResult::aborted);
        }
        co_return;
    }
    // The timer keeps running during the await, so the dialog may already have closed with another
    // result; no page is opened then.
    if (!self || closed_)
        co_return;
    if (!ownerIsCurrent_()) {
        abortStaleClient();
        co_return;
    }
    if (!navigatorReady_()) {
        warnVerify(u"Đã chấp nhận xác minh nhưng không còn navigator để mở màn so khớp"_s);
        close(IncomingDialogResult::aborted);
        co_return;
    }
    const Coordinator coordinator = coordinator_;
    // finished() goes out before verificationRequested(), so a directly connected listener has
    // dealt with the result before the view is asked for the page.
    close(IncomingDialogResult::accepted);
    Q_EMIT verificationRequested(QVariant::fromValue(coordinator));
}

void IncomingVerificationDialogController::reject()
{
    if (busy_ || closed_)
        return;
    if (!ownerIsCurrent_()) {
        abortStaleClient();
        return;
    }
    // tick() has already released an expired request, so nothing is sent and the result is
    // aborted, not rejected.
    if (expired_) {
        close(IncomingDialogResult::aborted);
        return;
    }
    core::spawn(runReject());
}

QCoro::Task<void> IncomingVerificationDialogController::runReject()
{
    QPointer<IncomingVerificationDialogController> self(this);
    busy_ = true;
    // Set before cancel() starts: a tick that saw the cancelled request would otherwise close with
    // aborted before rejected could be reported.
    rejecting_ = true;
    message_.clear();
    Q_EMIT changed();
    try {
        co_await coordinator_->cancel();
        core::MatrixCryptoService::instance().releaseVerification(coordinator_->verification());
        // If the account changed meanwhile, nothing closes here; the timer still runs, and its
        // next tick ends the dialog as stale.
        if (self && ownerIsCurrent_())
            close(IncomingDialogResult::rejected);
    } catch (const std::exception&) {
        warnVerify(u"Gửi cancel m.user thất bại: "_s + core::errorTypeName(std::current_exception()));
        if (self && !expired_)
            message_ = u"Không thể từ chối yêu cầu xác minh. Vui lòng thử lại."_s;
    }
    if (!self)
        co_return;
    // After a failure this lets the user try again and lets tick() resume its checks.
    busy_ = false;
    rejecting_ = false;
    Q_EMIT changed();
}

} // namespace tessaly::features::security
