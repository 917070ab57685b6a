/*
 * Turns one decided alert into an in-app banner and then a desktop notification, both carrying the
 * same event and room ids. When the app is resumed with the alert's post open, it cancels the
 * event's push notification and shows neither.
 */
#include "core/rooms/social_alerts/social_alert_dispatch.h"

#include "core/notifications/in_app_notification_service.h"
#include "core/notifications/push_notification_service.h"
#include "platform/ui/app_lifecycle.h"

namespace tessaly::core {

QCoro::Task<void> dispatchSocialNotification(SocialDispatch d)
{
    // Refers into the by-value parameter, which lives in the coroutine frame, so it holds until
    // the coroutine ends.
    const SocialAlert& alert = d.alert;
    auto& inApp = InAppNotificationService::instance();
    auto& push = PushNotificationService::instance();
    // The empty id is ruled out first, so an alert without a post cannot match an empty active id.
    if (platform::AppLifecycle::instance().isResumed() && !alert.postId.isEmpty() &&
        inApp.activePostId() == alert.postId) {
        push.cancelForEvent(d.eventId, d.roomId);
        co_return;
    }
    InAppNotification banner;
    // With previews off the banner gets this fixed text, and its avatar is left unset below.
    banner.body = d.showMessagePreview ? alert.body : QStringLiteral("🔔 Bạn có thông báo Nhật ký mới");
    banner.notificationId = d.eventId;
    banner.roomId = d.roomId;
    banner.title = d.senderName;
    banner.type = QStringLiteral("social");
    banner.postId = alert.postId;
    banner.route = alert.route;
    banner.roomName = d.groupLabel.isEmpty() ? QStringLiteral("Nhật ký") : QStringLiteral("Nhật ký • ") + d.groupLabel;
    if (d.showMessagePreview)
        banner.avatarUrl = d.senderAvatarUrl;
    inApp.notify(banner);

    EventNotificationRequest desktop;
    desktop.body = alert.body;
    desktop.title = alert.title;
    desktop.eventId = d.eventId;
    desktop.roomId = d.roomId;
    desktop.isSocialNotification = true;
    desktop.route = alert.route;
    desktop.socialPostId = alert.postId;
    desktop.socialCommentId = alert.commentId.value_or(QString());
    desktop.socialKind = alert.kind;
    co_await push.showNotification(std::move(desktop));
}

} // namespace tessaly::core
