#pragma once

#include "core/veska/social_notification_item.h"

#include <QDateTime>
#include <QRectF>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace tessaly::features::notifications {

// What a kind of notification says and how its badge looks.
struct NotificationKind {
    QString action;
    // Drawn as emoji text on a neutral disc when set, else the icon on the colour.
    QString glyph;
    QString icon;
    // 0xAARRGGBB; none: the theme's primary colour.
    std::optional<quint32> colour;
};
NotificationKind notificationKind(const core::SocialNotificationItem& item);

// Whether opening it goes to the sender's wall rather than to a post.
bool opensSenderWall(const core::SocialNotificationItem& item);

// The sender's name as the row shows it: the item's own unless it is empty,
// raw or "Tôi", else the resolved name of the sender's id.
QString notificationSenderName(const core::SocialNotificationItem& item,
                               const std::function<QString(const QString&)>& resolveName);

// One row for the view: id, name, avatarUrl, senderId, action, glyph, icon,
// colour ("" for the primary colour), preview, time, groupName, isRead.
QVariantMap notificationRow(const core::SocialNotificationItem& item, const QString& name,
                            const std::optional<QString>& avatarUrl, const QDateTime& now);

// Where the popover stands in a W × H window under its button (none when the
// button has no laid-out box): {top, rightInset, width, maxHeight}.
QVariantMap socialNotificationsPopoverGeometry(qreal width, qreal height, const std::optional<QRectF>& button);

} // namespace tessaly::features::notifications
