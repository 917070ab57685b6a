/*
 * Loads the read-receipt choice of the signed-in user and passes changes on to the shared privacy
 * setting.
 */
#include "features/settings/logic/read_receipt_setting.h"

#include "core/matrix/matrix_service.h"
#include "core/services/read_receipt_privacy.h"

namespace tessaly::features::settings {

void ReadReceiptSetting::load()
{
    value_ = core::ReadReceiptPrivacy::isEnabled(core::MatrixService::instance().userId());
    Q_EMIT changed();
}

void ReadReceiptSetting::setEnabled(bool enabled)
{
    // Giving value_ a value also makes loaded true, even without a prior load.
    value_ = enabled;
    Q_EMIT changed();
    core::ReadReceiptPrivacy::setEnabled(enabled, core::MatrixService::instance().userId());
}

} // namespace tessaly::features::settings
