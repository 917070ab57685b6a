/*
 * Presents a replaced own identity from the security alert service, holding at most one change in
 * current_. presentNext claims the pending change before showing it, and finish or the destructor
 * gives the claim back. A timer closes the alert when the service no longer counts the change as
 * current.
 */
#include "own_identity_alert_controller.h"

#include "new_device_alert_controller.h"

#include <utility>

namespace tessaly::features::home {

OwnIdentityAlertController::OwnIdentityAlertController(QObject* parent)
    : OwnIdentityAlertController(core::SecurityAlertService::instance(), parent)
{
}

OwnIdentityAlertController::OwnIdentityAlertController(core::SecurityAlertService& alerts, QObject* parent)
    : QObject(parent), alerts_(alerts)
{
    connect(&alerts_, &core::SecurityAlertService::ownIdentityChanged, this, [this] { presentNext(); });
    sweep_.setInterval(NewDeviceAlertController::kSweepMs);
    connect(&sweep_, &QTimer::timeout, this, [this] {
        if (current_ && !alerts_.isCurrentOwnIdentityChange(*current_))
            finish();
    });
    sweep_.start();
    // Picks up a change that was pending before the signal was connected.
    QTimer::singleShot(0, this, [this] { presentNext(); });
}

OwnIdentityAlertController::~OwnIdentityAlertController()
{
    if (current_)
        alerts_.releaseOwnIdentityPresentation(*current_);
}

void OwnIdentityAlertController::presentNext()
{
    if (current_)
        return;
    const std::optional<core::OwnIdentityChange> pending = alerts_.pendingOwnIdentityChange();
    if (!pending || !alerts_.claimOwnIdentityPresentation(*pending))
        return;
    current_ = pending;
    Q_EMIT changed();
}

void OwnIdentityAlertController::finish()
{
    if (!current_)
        return;
    // Cleared before changed is emitted, so the view reads open as false. Unlike with the device
    // alerts, no next change is looked up here.
    const core::OwnIdentityChange done = *std::exchange(current_, std::nullopt);
    Q_EMIT changed();
    alerts_.releaseOwnIdentityPresentation(done);
}

void OwnIdentityAlertController::shown()
{
    if (current_)
        alerts_.markOwnIdentityPresented(*current_);
}

void OwnIdentityAlertController::verify()
{
    if (!current_ || !alerts_.isCurrentOwnIdentityChange(*current_))
        return;
    // The claim is released before the navigation starts.
    finish();
    // The account's devices, where this one is verified with one that holds the new keys.
    Q_EMIT navigate(QStringLiteral("/security/device-verification"));
}

void OwnIdentityAlertController::later() { finish(); }

} // namespace tessaly::features::home
