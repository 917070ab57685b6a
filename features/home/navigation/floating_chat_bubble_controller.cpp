#include "features/home/navigation/floating_chat_bubble_controller.h"

#include "core/matrix/matrix_service.h"
#include "core/notifications/in_app_notification_service.h"
#include "core/notifications/notification_settings_service.h"
#include "core/providers/web_frame_providers.h"
#include "core/utils/desktop_layout.h"
#include "platform/state/view_providers.h"

#include <QLineF>
#include <QUrl>
#include <algorithm>

namespace tessaly::features::home {

namespace {

const QString kPostPrefix = QStringLiteral("social_post:");

QString pathComponent(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace

FloatingChatBubbleController::FloatingChatBubbleController(QObject* parent) : QObject(parent)
{
    auto& notifications = core::InAppNotificationService::instance();
    connect(&notifications, &core::InAppNotificationService::published, this, &FloatingChatBubbleController::take);
    connect(&core::NotificationSettingsService::instance(), &core::NotificationSettingsService::changes, this,
            &FloatingChatBubbleController::settingsChanged);
    auto& session = core::MatrixService::instance();
    userId_ = session.userId();
    session.subscribeState(this, [this](core::MatrixServiceState) { followUser(); });
}

FloatingChatBubbleController::~FloatingChatBubbleController() = default;

void FloatingChatBubbleController::followUser()
{
    const auto current = core::MatrixService::instance().userId();
    if (current == userId_)
        return;
    // The next user never sees, nor reaches, the previous account's room.
    userId_ = current;
    drop();
}

QString FloatingChatBubbleController::avatarUrl() const
{
    return bubble_ && bubble_->avatarUrl ? *bubble_->avatarUrl : QString();
}

QString FloatingChatBubbleController::countText() const
{
    const int n = count();
    return n < 10 ? QString::number(n) : QStringLiteral("9+");
}

bool FloatingChatBubbleController::chatHeadsEnabled() const
{
    return core::NotificationSettingsService::instance().current().enableChatBubbles;
}

void FloatingChatBubbleController::setPosX(double x)
{
    if (x == position_.x())
        return;
    position_.setX(x);
    Q_EMIT positionChanged();
}

void FloatingChatBubbleController::setPosY(double y)
{
    if (y == position_.y())
        return;
    position_.setY(y);
    Q_EMIT positionChanged();
}

void FloatingChatBubbleController::take(const core::InAppNotification& item)
{
    if (!chatHeadsEnabled() || item.type == QStringLiteral("social") || item.roomId.isEmpty())
        return;
    if (core::InAppNotificationService::instance().activeRoomId() == item.roomId)
        return;
    const int count = bubble_ && bubble_->roomId == item.roomId ? bubble_->count + 1 : 1;
    bubble_ = FloatingBubbleData{item.roomId, item.title, item.avatarUrl, count};
    Q_EMIT bubbleChanged();
}

void FloatingChatBubbleController::drop()
{
    const bool had = bubble_.has_value();
    bubble_.reset();
    setDrag(false, false);
    if (had)
        Q_EMIT bubbleChanged();
}

void FloatingChatBubbleController::setDrag(bool dragging, bool near)
{
    if (dragging == dragging_ && near == near_)
        return;
    dragging_ = dragging;
    near_ = near;
    Q_EMIT dragChanged();
}

QPointF FloatingChatBubbleController::dismissTargetCentre(double width, double height, double bottomInset)
{
    return {width / 2, height - bottomInset - 24 - 32};
}

bool FloatingChatBubbleController::isNearTarget(QPointF position, double width, double height, double bottomInset)
{
    const QPointF centre = position + QPointF(kMeasure / 2, kMeasure / 2);
    return QLineF(centre, dismissTargetCentre(width, height, bottomInset)).length() < kDismissRadius;
}

QPointF FloatingChatBubbleController::snapTarget(QPointF position, double width, double height, double topInset,
                                                 double bottomInset)
{
    const double centreX = position.x() + kMeasure / 2;
    const double x = centreX < width / 2 ? 12 : width - 72;
    const double maxX = std::max(12.0, width - 72);
    const double minY = topInset + 8;
    const double maxY = std::max(minY, height - 76 - bottomInset);
    return {std::clamp(x, 12.0, maxX), std::clamp(position.y(), minY, maxY)};
}

void FloatingChatBubbleController::dragStarted()
{
    setDrag(true, false);
}

void FloatingChatBubbleController::dragUpdated(double dx, double dy, double width, double height, double bottomInset)
{
    position_ += QPointF(dx, dy);
    Q_EMIT positionChanged();
    setDrag(true, isNearTarget(position_, width, height, bottomInset));
}

void FloatingChatBubbleController::dragEnded(double width, double height, double topInset, double bottomInset)
{
    if (near_ || isNearTarget(position_, width, height, bottomInset)) {
        drop();
        return;
    }
    setDrag(false, false);
    const QPointF target = snapTarget(position_, width, height, topInset, bottomInset);
    Q_EMIT snapRequested(target.x(), target.y());
}

void FloatingChatBubbleController::dragCancelled()
{
    setDrag(false, false);
}

void FloatingChatBubbleController::tapped(double width, double height)
{
    if (!bubble_)
        return;
    const QString roomId = bubble_->roomId;
    drop();
    if (roomId.isEmpty())
        return;
    if (roomId.startsWith(kPostPrefix)) {
        const QString postId = roomId.mid(kPostPrefix.size()).trimmed();
        if (!postId.isEmpty() && postId != QStringLiteral("null"))
            Q_EMIT navigate(QStringLiteral("/posts/") + pathComponent(postId), true);
        else
            Q_EMIT navigate(QStringLiteral("/feed"), false);
        return;
    }
    if (auto* providers = platform::viewProviders())
        providers->read(core::webSelectedRoomProvider).set(roomId);
    core::InAppNotificationService::instance().setActiveRoomId(roomId);
    Q_EMIT navigate(QStringLiteral("/chat/") + pathComponent(roomId), !core::usesDesktopLayout(width, height));
}

} // namespace tessaly::features::home
