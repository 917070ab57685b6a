#pragma once

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <algorithm>

namespace tessaly::testing {

// A real click in the middle of the item.
inline void clickQuickItem(QQuickWindow& window, QQuickItem* target)
{
    window.grabWindow();
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre.toPoint());
}

// The pointer comes to rest over the item, as a mouse over a desktop window;
// the offscreen platform turns the controls' hover effects off, so it is
// turned on for the item first.
inline void hoverQuickItem(QQuickWindow& window, QQuickItem* target)
{
    target->setProperty("hoverEnabled", true);
    const QPoint centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
    QTest::mouseMove(&window, centre + QPoint(1, 1));
    QTest::mouseMove(&window, centre);
}

// The tooltips the item holds, made with it or made while shown.
inline QList<QObject*> toolTipsOf(QQuickItem* target)
{
    QList<QObject*> tips;
    for (QObject* child : target->findChildren<QObject*>()) {
        if (child->inherits("QQuickToolTip"))
            tips << child;
    }
    return tips;
}

// How many items of the name under root are visible with a size.
inline int countShownItems(QQuickItem* root, const QString& name)
{
    int count = 0;
    for (QQuickItem* child : root->childItems()) {
        if (child->objectName() == name && child->isVisible() && child->height() > 0)
            ++count;
        count += countShownItems(child, name);
    }
    return count;
}

// The item drawn topmost at the scene point within root: children in paint
// order (by z, then as declared), hidden, transparent and clipped-away subtrees
// skipped; items that draw nothing themselves (layers, layouts) are passed through.
inline QQuickItem* topmostItemAt(QQuickItem* root, const QPointF& scenePoint)
{
    if (!root || !root->isVisible() || root->opacity() <= 0)
        return nullptr;
    const bool inside = root->contains(root->mapFromScene(scenePoint));
    if (root->clip() && !inside)
        return nullptr;
    QList<QQuickItem*> children = root->childItems();
    std::stable_sort(children.begin(), children.end(), [](QQuickItem* a, QQuickItem* b) { return a->z() < b->z(); });
    for (auto child = children.crbegin(); child != children.crend(); ++child) {
        if (QQuickItem* found = topmostItemAt(*child, scenePoint))
            return found;
    }
    return inside && root->flags().testFlag(QQuickItem::ItemHasContents) ? root : nullptr;
}

// Whether the item is shown and nothing of the window is drawn over its middle.
inline bool drawnOnTop(QQuickWindow& window, QQuickItem* target)
{
    if (!target || !target->isVisible() || target->width() <= 0 || target->height() <= 0)
        return false;
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QQuickItem* top = topmostItemAt(window.contentItem(), centre);
    return top == target || target->isAncestorOf(top);
}

// The part of the item a frame can draw, in scene coordinates: its rectangle
// (or the given one of its own coordinates) cut by every clipping item above it.
inline QRectF drawnSceneRect(QQuickItem* item, const QRectF& local = {})
{
    QRectF drawn = item->mapRectToScene(local.isNull() ? item->boundingRect() : local);
    for (QQuickItem* above = item->parentItem(); above; above = above->parentItem()) {
        if (above->clip())
            drawn &= above->mapRectToScene(above->boundingRect());
    }
    return drawn;
}

// Key presses carrying the characters, as a keyboard types them, to the window's focus.
inline void typeText(QQuickWindow& window, const QString& text)
{
    for (const QChar character : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(character));
        QCoreApplication::sendEvent(&window, &press);
        QCoreApplication::sendEvent(&window, &release);
    }
}

} // namespace tessaly::testing
