#pragma once

#include <QQuickItem>

namespace tessaly::testing {

// Whether a button's badge is drawn over the button's icon (its contentItem): siblings paint by z, then in the
// order of the children, and a control adds its contentItem after the children declared in it.
inline bool badgeDrawnOverIcon(QQuickItem* badge)
{
    QQuickItem* button = badge ? badge->parentItem() : nullptr;
    auto* icon = button ? button->property("contentItem").value<QQuickItem*>() : nullptr;
    if (!icon || icon->parentItem() != button)
        return false;
    const QList<QQuickItem*> siblings = button->childItems();
    return badge->z() > icon->z() || (badge->z() == icon->z() && siblings.indexOf(badge) > siblings.indexOf(icon));
}

} // namespace tessaly::testing
