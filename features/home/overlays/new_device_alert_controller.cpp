/*
 * Presents new-device alerts one by one from the security alert service. presentNext claims a
 * pending alert into current_, and finish clears it, releases the claim and looks for the next. A
 * claim held in current_ must be released exactly once, by finish or the destructor. itWasMe,
 * notMe and signOutDevice first check that the alert is still the service's current one, and the
 * sweep timer closes one that no longer is.
 */
#include "new_device_alert_controller.h"

#include "core/services/guarded_zone.h"
#include "platform/matrix/matrix_client.h"

#include <QPointer>
#include <QUrl>

namespace tessaly::features::home {

// Seen at 14:05 with no address known, device ABC gives a line ending in "14:05 · ABC"; the time
// is local.
QString newDeviceDetailLine(const core::NewDeviceLoginAlert& alert)
{
    QString line = QStringLiteral("Chưa xác thực · Hoạt động cuối ")
                   + (alert.lastSeenAt ? alert.lastSeenAt->toLocalTime().toString(QStringLiteral("HH:mm"))
                                       : QStringLiteral("Vừa xong"));
    if (alert.lastSeenIp && !alert.lastSeenIp->isEmpty())
        line += QStringLiteral(" · ") + *alert.lastSeenIp;
    return line + QStringLiteral(" · ") + alert.deviceId;
}

NewDeviceAlertController::NewDeviceAlertController(QObject* parent)
    : NewDeviceAlertController(core::SecurityAlertService::instance(), parent)
{
}

NewDeviceAlertController::NewDeviceAlertController(core::SecurityAlertService& alerts, QObject* parent)
    : QObject(parent), alerts_(alerts)
{
    connect(&alerts_, &core::SecurityAlertService::newDeviceAlert, this, [this] { presentNext(); });
    // Alerts of another client, account or session go at once.
    sweep_.setInterval(kSweepMs);
    connect(&sweep_, &QTimer::timeout, this, [this] {
        if (current_ && !alerts_.isCurrentAlert(current_))
            finish();
    });
    sweep_.start();
    // Alerts raised before the window existed.
    QTimer::singleShot(0, this, [this] { presentNext(); });
}

NewDeviceAlertController::~NewDeviceAlertController()
{
    if (current_)
        alerts_.releasePresentation(current_);
}

void NewDeviceAlertController::presentNext()
{
    if (current_)
        return;
    for (const core::NewDeviceAlert& alert : alerts_.pendingAlerts()) {
        // A failed claim moves on to the next pending alert.
        if (alerts_.claimPresentation(alert)) {
            current_ = alert;
            confirming_ = false;
            Q_EMIT changed();
            return;
        }
    }
}

void NewDeviceAlertController::finish()
{
    if (!current_)
        return;
    // current_ is emptied before the service is called, so anything the release triggers finds no
    // open alert.
    alerts_.releasePresentation(std::exchange(current_, nullptr));
    confirming_ = false;
    busy_ = false;
    Q_EMIT changed();
    presentNext();
}

void NewDeviceAlertController::shown()
{
    if (current_ && alerts_.isCurrentAlert(current_))
        alerts_.markPresented(current_);
}

void NewDeviceAlertController::itWasMe()
{
    if (!current_ || !alerts_.isCurrentAlert(current_))
        return;
    const QString deviceId = current_->deviceId;
    core::spawn(alerts_.confirmOwnDevice(current_));
    finish();
    // A device id is chosen by whoever signed the device in: encoded, it stays one segment.
    if (!deviceId.isEmpty())
        Q_EMIT navigate(QStringLiteral("/verify-device/") + QString::fromLatin1(QUrl::toPercentEncoding(deviceId)));
}

void NewDeviceAlertController::notMe()
{
    if (!current_ || !alerts_.isCurrentAlert(current_))
        return;
    confirming_ = true;
    Q_EMIT changed();
}

// Cancelling ends the alert; it does not return to the first question.
void NewDeviceAlertController::cancelSignOut() { finish(); }

void NewDeviceAlertController::signOutDevice(const QString& password)
{
    // busy_ blocks a second request while one runs for this alert.
    if (!current_ || busy_ || !alerts_.isCurrentAlert(current_))
        return;
    busy_ = true;
    Q_EMIT changed();
    core::spawn(signOut(current_, password));
}

QCoro::Task<void> NewDeviceAlertController::signOut(core::NewDeviceAlert alert, QString password)
{
    // The controller can be destroyed during the wait, so self is tested before any member is
    // touched again. alert is held by value and outlives current_.
    QPointer<NewDeviceAlertController> self(this);
    bool done = false;
    // Without a client done stays false and failure is reported.
    if (alert->client)
        done = co_await alerts_.kickDevice(*alert->client, alert->deviceId, password);
    if (!self)
        co_return;
    Q_EMIT reported(done ? QStringLiteral("✅ Đã ngắt kết nối thiết bị lạ thành công!")
                         : QStringLiteral("❌ Không thể đăng xuất thiết bị"));
    // The sweep may have closed this alert meanwhile and opened another, which must stay. Failure
    // closes the dialog too.
    if (current_ == alert)
        finish();
}

} // namespace tessaly::features::home
