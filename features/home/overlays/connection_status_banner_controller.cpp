/*
 * Keeps a copy of the connectivity status and shows a banner text only for sync and storage
 * errors. The copy is read once at construction and then replaced by take for each streamed status
 * that differs.
 */
#include "connection_status_banner_controller.h"

namespace tessaly::features::home {

ConnectionStatusBannerController::ConnectionStatusBannerController(QObject* parent)
    : QObject(parent), status_(core::ConnectivityService::instance().status())
{
    subscription_ = core::ConnectivityService::instance().statusStream(
        this, [this](const core::ConnectionStatus& status) { take(status); });
}

ConnectionStatusBannerController::~ConnectionStatusBannerController()
{
    QObject::disconnect(subscription_);
}

// Gives an empty text for the qualities that shown() hides; a change to one check needs the same
// change in the other.
QString ConnectionStatusBannerController::textFor(const core::ConnectionStatus& status)
{
    if (status.quality == core::ConnectionQuality::storageError)
        return status.message();
    if (status.quality != core::ConnectionQuality::syncError)
        return {};
    return status.message() + QStringLiteral(" • ") + status.hint();
}

bool ConnectionStatusBannerController::shown() const
{
    return status_.quality == core::ConnectionQuality::syncError
        || status_.quality == core::ConnectionQuality::storageError;
}

void ConnectionStatusBannerController::take(const core::ConnectionStatus& status)
{
    if (status == status_)
        return;
    status_ = status;
    Q_EMIT changed();
}

} // namespace tessaly::features::home
