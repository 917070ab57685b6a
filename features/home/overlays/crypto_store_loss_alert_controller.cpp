/*
 * Holds the latest crypto store loss from a source function and whether the user dismissed it; the
 * alert is open while a loss is held and not dismissed.
 */
#include "crypto_store_loss_alert_controller.h"

#include "core/matrix/matrix_service.h"

#include <utility>

namespace tessaly::features::home {

CryptoStoreLossAlertController::CryptoStoreLossAlertController(QObject* parent)
    : CryptoStoreLossAlertController([] { return core::MatrixService::instance().cryptoStoreLoss(); }, parent)
{
    // The delegated constructor has already read the current loss, so this only covers later
    // changes.
    connect(&core::MatrixService::instance(), &core::MatrixService::cryptoStoreLossChanged, this,
            &CryptoStoreLossAlertController::refresh);
}

CryptoStoreLossAlertController::CryptoStoreLossAlertController(Source source, QObject* parent)
    : QObject(parent), source_(std::move(source))
{
    refresh();
}

void CryptoStoreLossAlertController::refresh()
{
    std::optional<core::CryptoStoreLoss> loss = source_();
    // An unchanged loss returns here, which keeps a dismissed alert closed through repeated
    // refreshes.
    if (loss == loss_)
        return;
    const bool wasOpen = isOpen();
    // Another loss, as after the next restore, is said again.
    loss_ = std::move(loss);
    dismissed_ = false;
    if (isOpen() != wasOpen)
        Q_EMIT changed();
}

void CryptoStoreLossAlertController::dismiss()
{
    if (!isOpen())
        return;
    dismissed_ = true;
    Q_EMIT changed();
}

} // namespace tessaly::features::home
