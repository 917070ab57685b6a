/*
 * Shows the latest published notification, one at a time, and turns a tap into a navigation. take
 * replaces the item and starts a single-shot timer whose timeout calls dismiss; hovering stops it.
 * open dismisses first, then asks bannerTargetOf for the location and emits navigate. dismiss
 * clears only shown_, so the item's texts stay readable afterwards.
 */
#include "in_app_notification_banner_controller.h"

#include "core/notifications/push_notification_service.h"
#include "core/providers/web_frame_providers.h"
#include "platform/state/provider_container.h"
#include "platform/state/view_providers.h"

#include <QUrl>

namespace tessaly::features::home {
namespace {

QString encoded(const QString& text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); }

} // namespace

// An explicit route wins, then a social post, then the chat room. A room id "!a:b" leads to
// "/chat/%21a%3Ab", pushed only outside the desktop layout.
std::optional<BannerTarget> bannerTargetOf(const core::InAppNotification& item, bool desktopLayout)
{
    if (const QString route = item.route.value_or(QString()).trimmed(); !route.isEmpty())
        return BannerTarget{route, route != QLatin1String("/feed")};
    if (item.roomId.isEmpty())
        return std::nullopt;
    const QString socialPrefix = QStringLiteral("social_post:");
    if (item.type == QLatin1String("social")) {
        // A given postId wins even when blank; the id inside a "social_post:" room id is used only
        // without one. With no usable id, the feed opens.
        const QString postId = item.postId ? item.postId->trimmed()
                               : item.roomId.startsWith(socialPrefix) ? item.roomId.mid(socialPrefix.size()).trimmed()
                                                                      : QString();
        if (postId.isEmpty() || postId == QLatin1String("null"))
            return BannerTarget{QStringLiteral("/feed"), false};
        QString location = QStringLiteral("/posts/") + encoded(postId);
        if (!item.roomId.startsWith(socialPrefix))
            location += QStringLiteral("?roomId=") + encoded(item.roomId);
        return BannerTarget{location, true};
    }
    // The room id came from outside: encoded, it stays one path segment.
    return BannerTarget{QStringLiteral("/chat/") + encoded(item.roomId), !desktopLayout};
}

InAppNotificationBannerController::InAppNotificationBannerController(QObject* parent) : QObject(parent)
{
    dismissal_.setSingleShot(true);
    dismissal_.setInterval(kShownMs);
    connect(&dismissal_, &QTimer::timeout, this, &InAppNotificationBannerController::dismiss);
    connect(&core::InAppNotificationService::instance(), &core::InAppNotificationService::published, this,
            &InAppNotificationBannerController::take);
    // A card tapped before the window had its first frame opens now.
    QTimer::singleShot(0, this, [] { core::PushNotificationService::instance().checkPendingNavigation(); });
}

QString InAppNotificationBannerController::roomName() const
{
    const QString name = item_ ? item_->roomName.value_or(QString()) : QString();
    return name == title() ? QString() : name;
}

void InAppNotificationBannerController::take(const core::InAppNotification& item)
{
    item_ = item;
    shown_ = true;
    ++serial_;
    // Starting a running timer restarts it, so a newer banner gets its full time.
    dismissal_.start();
    Q_EMIT changed();
}

// Leaving restarts the full five seconds, not the rest of them, and does nothing once the banner
// is gone.
void InAppNotificationBannerController::hover(bool inside)
{
    if (inside)
        dismissal_.stop();
    else if (shown_)
        dismissal_.start();
}

void InAppNotificationBannerController::dismiss()
{
    dismissal_.stop();
    if (!shown_)
        return;
    shown_ = false;
    Q_EMIT changed();
}

void InAppNotificationBannerController::open(bool desktopLayout)
{
    if (!item_)
        return;
    // A copy, because dismiss emits changed and a handler could replace item_ before it is read
    // again.
    const core::InAppNotification item = *item_;
    dismiss();
    const std::optional<BannerTarget> target = bannerTargetOf(item, desktopLayout);
    if (!target)
        return;
    // Room state is set before navigate, so it already names the room when the view moves there.
    if (item.type != QLatin1String("social") && !item.route) {
        if (platform::ProviderContainer* providers = platform::viewProviders())
            providers->read(core::webSelectedRoomProvider).set(item.roomId);
        core::InAppNotificationService::instance().setActiveRoomId(item.roomId);
    }
    Q_EMIT navigate(target->location, target->push);
}

} // namespace tessaly::features::home
