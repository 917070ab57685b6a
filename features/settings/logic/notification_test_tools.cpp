// The notification page's three test tools.
#include "features/settings/logic/notification_settings_controller.h"

#include "core/matrix/matrix_service.h"
#include "core/matrix/organisation_settings.h"
#include "core/notifications/app_badge_service.h"
#include "core/notifications/in_app_notification_service.h"
#include "core/notifications/product_title.h"
#include "core/notifications/push_notification_service.h"
#include "core/rooms/matrix_room_service.h"
#include "core/services/guarded_zone.h"
#include "shared/widgets/feedback/shown_error.h"

#include <QDateTime>

namespace tessaly::features::settings {

void NotificationSettingsController::testSystemNotification() { core::spawn(runSystemNotificationTest()); }

// Permission is asked before posting, and the snack bar reports only what showNotification
// answered. A thrown exception and a plain false end in the same error message.
QCoro::Task<void> NotificationSettingsController::runSystemNotificationTest()
{
    // The coroutine keeps its own share of the flag because the member goes away with the page;
    // after a co_await, this copy must be checked before any member is used.
    const std::shared_ptr<bool> alive = alive_;
    auto& push = core::PushNotificationService::instance();
    core::EventNotificationRequest request;
    request.title = core::productTitle();
    // Read before the first suspension, while the page still exists; with previews off the body
    // only says that one message arrived.
    request.body = settings_.showMessagePreview ? QStringLiteral("🔔 Thông báo đẩy ra ngoài hệ thống thành công!")
                                                : QStringLiteral("🔔 Bạn có 1 tin nhắn mới");
    bool shown = false;
    try {
        co_await push.requestPermission();
        shown = co_await push.showNotification(std::move(request));
    } catch (const std::exception&) {
        // Both awaits share the try, so a throw from requestPermission also lands here and
        // showNotification is skipped.
        shown = false;
    }
    if (!*alive)
        co_return;
    if (shown)
        showSnackBar(QStringLiteral("✅ Đã đẩy thông báo ra thanh trạng thái OS! Vui lòng vuốt từ đỉnh màn hình xuống để xem."),
                     Tone::success);
    else
        showSnackBar(QStringLiteral("Không hiển thị được thông báo hệ thống: máy tính chưa có dịch vụ thông báo "
                                    "nào nhận. Hãy bật dịch vụ thông báo của hệ điều hành rồi thử lại."),
                     Tone::error);
}

void NotificationSettingsController::testChatBubbleAndBadge()
{
    // With the badge switch off the badge is left as it is, yet the notification below is still
    // sent.
    if (settings_.enableAppBadge)
        core::AppBadgeService::instance().updateBadgeCount(1, true, false);
    // Stands in when no room service exists or its list is empty; otherwise the first listed
    // room's id replaces it.
    QString roomId = QStringLiteral("!sample_room:") + core::OrganisationSettings::domain();
    if (auto* rooms = core::MatrixRoomService::existing()) {
        const std::vector<core::RoomInfo> all = rooms->getRooms();
        if (!all.empty())
            roomId = all.front().roomId;
    }
    core::InAppNotification notification;
    notification.body = QStringLiteral("💬 Thử nghiệm bong bóng chat nổi: đây là tin nhắn mô phỏng để kiểm tra hiển thị.");
    // The millisecond stamp gives repeated presses different ids unless two fall within the same
    // millisecond.
    notification.notificationId = QStringLiteral("test_") + QString::number(QDateTime::currentMSecsSinceEpoch());
    notification.roomId = roomId;
    notification.title = QStringLiteral("Trợ lý Orvex");
    notification.roomName = QStringLiteral("Phòng kiểm tra");
    // Sent whatever enableChatBubbles says; in this method that switch only chooses which snack
    // bar follows.
    core::InAppNotificationService::instance().notify(notification);
    if (settings_.enableChatBubbles)
        showSnackBar(QStringLiteral("✅ Đã kích hoạt Bong bóng chat nổi (In-App & Android Bubble)!"), Tone::success);
    else
        showSnackBar(QStringLiteral("ℹ️ Bạn đang tắt \"Bong bóng chat nổi\". Vui lòng bật công tắc ở mục trên để thử nghiệm."),
                     Tone::warning);
}

void NotificationSettingsController::testMatrixPusherConnection() { core::spawn(runPusherCheck()); }

QCoro::Task<void> NotificationSettingsController::runPusherCheck()
{
    const std::shared_ptr<bool> alive = alive_;
    auto& push = core::PushNotificationService::instance();
    std::optional<QString> token;
    try {
        token = co_await push.getToken();
        // Registration is tried even when getToken gave nothing, as the report lists token and
        // registration separately.
        co_await push.registerMatrixPusher(core::MatrixService::instance().clientOrNull());
    } catch (const std::exception&) {
        // The text must be built inside the handler, where current_exception still refers to the
        // caught error. A failure ends here, so pusherChecked is not emitted.
        if (*alive)
            showSnackBar(QStringLiteral("Lỗi kết nối Pusher: ") + widgets::shownError(std::current_exception()));
        co_return;
    }
    if (!*alive)
        co_return;
    // The state is read after the registration was awaited, so it includes this attempt. An absent
    // or empty token both give tokenReady false.
    Q_EMIT pusherChecked(QVariantMap{
        {QStringLiteral("account"), core::MatrixService::instance().userId().value_or(QString())},
        {QStringLiteral("tokenReady"), token && !token->isEmpty()},
        {QStringLiteral("gateway"), core::OrganisationSettings::pushGatewayBase() + QStringLiteral("/_matrix/push/v1/notify")},
        {QStringLiteral("registered"), push.pusherState() == core::MatrixPusherRegistrationState::registered},
    });
}

} // namespace tessaly::features::settings
