/*
 * Checks each detection for a Matrix payload and passes on the first one found. Codes with other
 * content are skipped silently, and once handled_ is set further detections are ignored.
 */
#include "features/security/widgets/verification_qr_scanner_controller.h"

#include "core/security/matrix_qr_payload.h"

#include <QVariantMap>

namespace tessaly::features::security {

void VerificationQrScannerController::handleDetect(const QVariantList& barcodes)
{
    if (handled_)
        return;
    for (const QVariant& each : barcodes) {
        const QVariantMap barcode = each.toMap();
        const QByteArray bytes = barcode.value(QStringLiteral("bytes")).toByteArray();
        // A text alone never reaches the verification.
        if (bytes.isEmpty()) {
            // Ends this detection even if later codes have bytes; handled_ stays false, so the
            // next detection is tried.
            errorText_ = QStringLiteral("Thiết bị không cung cấp bytes QR chuẩn Matrix");
            Q_EMIT changed();
            return;
        }
        const QVariant text = barcode.value(QStringLiteral("text"));
        const auto found = core::MatrixQrPayload::fromScannerBytes(
            bytes, text.isValid() ? std::optional<QString>(text.toString()) : std::nullopt);
        if (!found)
            continue;
        // Set before the signals, so a slot that causes another detection cannot get a second
        // payload out.
        handled_ = true;
        errorText_.clear();
        Q_EMIT changed();
        Q_EMIT payload(found->bytes());
        return;
    }
}

} // namespace tessaly::features::security
