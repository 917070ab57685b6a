#include "features/contacts/widgets/visible_contact.h"

#include <QQuickWindow>

namespace tessaly::features::contacts {

VisibleContact::VisibleContact(QQuickItem* parent) : QQuickItem(parent) {}

void VisibleContact::setActive(bool active)
{
    if (active == active_)
        return;
    active_ = active;
    Q_EMIT activeChanged();
    check();
}

QRectF VisibleContact::visibleRect(const QQuickItem* item)
{
    if (!item || item->width() <= 0 || item->height() <= 0)
        return {};
    QRectF rect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    for (const QQuickItem* ancestor = item; ancestor; ancestor = ancestor->parentItem()) {
        if (!ancestor->isVisible() || ancestor->opacity() <= 0)
            return {};
        if (ancestor->width() > 0 && ancestor->height() > 0) {
            rect &= ancestor->mapRectToScene(QRectF(0, 0, ancestor->width(), ancestor->height()));
            if (rect.isEmpty())
                return {};
        }
    }
    if (const QQuickWindow* window = item->window())
        rect &= QRectF(0, 0, window->width(), window->height());
    return rect;
}

void VisibleContact::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange)
        follow(value.window);
}

void VisibleContact::follow(QQuickWindow* window)
{
    QObject::disconnect(frames_);
    window_ = window;
    if (window)
        // Queued: the frame may end on the render thread.
        frames_ = connect(window, &QQuickWindow::frameSwapped, this, &VisibleContact::check, Qt::QueuedConnection);
    check();
}

void VisibleContact::check()
{
    const bool shown = active_ && window_ && !visibleRect(this).isEmpty();
    if (shown == onScreen_)
        return;
    onScreen_ = shown;
    Q_EMIT onScreenChanged();
    if (shown)
        Q_EMIT visibleOnScreen();
}

} // namespace tessaly::features::contacts
