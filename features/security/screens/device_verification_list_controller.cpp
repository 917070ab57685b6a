/*
 * Turns the notifier's unverified devices into rows for QML. A load runs as a coroutine that
 * awaits the refresh, then replaces the rows or sets an error text, with a change signal at its
 * start and end. Picking a row goes back out as a signal carrying the device id.
 */
#include "features/security/screens/device_verification_list_controller.h"

#include "core/services/guarded_zone.h"
#include "features/security/models/device_icons.h"
#include "features/security/providers/e2ee_provider.h"
#include "shared/widgets/feedback/shown_error.h"

#include <QPointer>
#include <QVariantMap>

namespace tessaly::features::security {

using namespace Qt::StringLiterals;

namespace {

// The deviceId entry stays empty for a device without an id, while idText gets the placeholder, so
// picking such a row reaches startVerification with an empty id and does nothing.
QVariantMap deviceRow(const core::OwnDeviceKeys& device)
{
    const QString& id = device.deviceId;
    const QString& name = device.displayName;
    const QString icon = verificationDeviceIcon(name);
    return {{u"deviceId"_s, id},
            {u"displayName"_s, name.isEmpty() ? u"Thiết bị không tên"_s : name},
            {u"idText"_s, id.isEmpty() ? u"Unknown"_s : id},
            {u"icon"_s, icon},
            {u"phone"_s, isPhoneIcon(icon)}};
}

} // namespace

DeviceVerificationListController::DeviceVerificationListController(QObject* parent)
    : SecurityScreenController(parent)
{
}

void DeviceVerificationListController::load()
{
    core::spawn(runLoad());
}

QCoro::Task<void> DeviceVerificationListController::runLoad()
{
    QPointer<DeviceVerificationListController> self(this);
    loading_ = true;
    Q_EMIT changed();
    E2EENotifier& notifier = e2ee();
    QString failure;
    try {
        co_await notifier.refreshDevices();
    } catch (const std::exception&) {
        failure = widgets::shownError(std::current_exception());
    }
    // The page may have been destroyed during the refresh, so no member is touched before this
    // check.
    if (!self)
        co_return;
    if (failure.isEmpty()) {
        QVariantList rows;
        for (const auto& device : notifier.state().unverifiedDevices)
            rows << deviceRow(device);
        devices_ = rows;
        errorText_.clear();
    } else {
        // The rows of an earlier load stay in devices_ here; just the text tells of the failure.
        errorText_ = u"Không thể tải danh sách thiết bị: "_s + failure;
    }
    loading_ = false;
    Q_EMIT changed();
}

void DeviceVerificationListController::startVerification(const QString& deviceId)
{
    if (!deviceId.isEmpty())
        Q_EMIT verificationRequested(deviceId);
}

} // namespace tessaly::features::security
