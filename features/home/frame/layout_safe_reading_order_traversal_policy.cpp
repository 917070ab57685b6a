/*
 * Computes the focus order afresh on each Tab or Shift+Tab press of a watched window. eventFilter
 * recognises the key and moveFocus picks the scope, collects its focusable items, sorts them into
 * rows and focuses the neighbour of the current one, wrapping at the ends. As no order is stored,
 * items that moved, appeared or were hidden since the last press are accounted for.
 */
#include "features/home/frame/layout_safe_reading_order_traversal_policy.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <algorithm>

namespace tessaly::features::home {
namespace {

// Tested by class name because Qt keeps this class out of its public headers.
bool isOverlay(const QQuickItem* item)
{
    return item->inherits("QQuickOverlay");
}

QRectF sceneRect(const QQuickItem* item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

void collect(QQuickItem* item, QList<QQuickItem*>& found)
{
    const auto children = item->childItems();
    for (QQuickItem* child : children) {
        // Skips the whole subtree, so nothing below a hidden or disabled item is reached, nor are
        // open popups when the window's content is the scope.
        if (!child->isVisible() || !child->isEnabled() || isOverlay(child))
            continue;
        if (child->activeFocusOnTab())
            found << child;
        collect(child, found);
    }
}

// The items of one visual row: those whose vertical band meets the band of
// the topmost remaining item.
QList<QQuickItem*> readingOrder(QList<QQuickItem*> remaining)
{
    const bool rightToLeft = QGuiApplication::layoutDirection() == Qt::RightToLeft;
    QList<QQuickItem*> ordered;
    while (!remaining.isEmpty()) {
        const auto top = std::min_element(remaining.begin(), remaining.end(), [](QQuickItem* a, QQuickItem* b) {
            return sceneRect(a).top() < sceneRect(b).top();
        });
        // Copied before the erasing below, which invalidates top.
        const QRectF band = sceneRect(*top);
        QList<QQuickItem*> row;
        for (auto it = remaining.begin(); it != remaining.end();) {
            const QRectF rect = sceneRect(*it);
            // Touching edges do not count: with a band from 0 to 20, an item from 20 to 40 starts
            // the next row. An item without height would miss its own band and the outer loop
            // would not end; sortDescendants therefore passes on sized items.
            if (rect.top() < band.bottom() && rect.bottom() > band.top()) {
                row << *it;
                it = remaining.erase(it);
            } else {
                ++it;
            }
        }
        // Stable, so items with the same edge keep their tree order.
        std::stable_sort(row.begin(), row.end(), [rightToLeft](QQuickItem* a, QQuickItem* b) {
            return rightToLeft ? sceneRect(a).right() > sceneRect(b).right()
                               : sceneRect(a).left() < sceneRect(b).left();
        });
        ordered << row;
    }
    return ordered;
}

// The scope of the focus: the popup holding it, or the whole window.
QQuickItem* scopeOf(QQuickWindow* window)
{
    QQuickItem* scope = window->contentItem();
    for (QQuickItem* item = window->activeFocusItem(); item; item = item->parentItem()) {
        // A direct child of the overlay is a popup's root, so Tab stays within that popup.
        if (item->parentItem() && isOverlay(item->parentItem()))
            return item;
    }
    return scope;
}

bool isTabTypingEditor(const QQuickItem* item)
{
    // An editor that is not a Tab stop itself keeps the key as text input.
    return item && item->inherits("QQuickTextEdit") && !item->activeFocusOnTab();
}

} // namespace

void LayoutSafeReadingOrderTraversalPolicy::install(QQuickWindow* window)
{
    window->installEventFilter(this);
}

bool LayoutSafeReadingOrderTraversalPolicy::hasLaidOutGeometry(const QQuickItem* item)
{
    if (!item || !item->window())
        return false;
    // An item taken out of the tree can still have a size, but its scene position means nothing.
    if (!item->parentItem() && item != item->window()->contentItem())
        return false;
    return item->width() > 0 && item->height() > 0;
}

QList<QQuickItem*> LayoutSafeReadingOrderTraversalPolicy::sortDescendants(const QList<QQuickItem*>& descendants)
{
    QList<QQuickItem*> laidOut;
    QList<QQuickItem*> pending;
    for (QQuickItem* item : descendants)
        (hasLaidOutGeometry(item) ? laidOut : pending) << item;
    return readingOrder(laidOut) + pending;
}

QList<QQuickItem*> LayoutSafeReadingOrderTraversalPolicy::focusableDescendants(QQuickItem* scope)
{
    QList<QQuickItem*> found;
    if (scope)
        collect(scope, found);
    return found;
}

bool LayoutSafeReadingOrderTraversalPolicy::moveFocus(QQuickWindow* window, bool forward)
{
    const QList<QQuickItem*> order = sortDescendants(focusableDescendants(scopeOf(window)));
    if (order.isEmpty())
        return false;
    qsizetype at = -1;
    // The focus may sit on an inner part of a control, so the nearest listed ancestor counts as
    // the current position.
    for (QQuickItem* item = window->activeFocusItem(); item && at < 0; item = item->parentItem())
        at = order.indexOf(item);
    const qsizetype count = order.size();
    // With 5 items, back from 0 is (0 + 4) % 5 = 4; an unlisted focus enters at the first or last
    // item.
    QQuickItem* next = at < 0 ? (forward ? order.first() : order.last())
                              : order.at((at + (forward ? 1 : count - 1)) % count);
    next->forceActiveFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

bool LayoutSafeReadingOrderTraversalPolicy::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* window = qobject_cast<QQuickWindow*>(watched);
    const auto* key = static_cast<QKeyEvent*>(event);
    const auto modifiers = key->modifiers() & ~Qt::KeypadModifier;
    const bool tab = key->key() == Qt::Key_Tab && modifiers == Qt::NoModifier;
    // Shift+Tab usually arrives as Key_Backtab, but may also come as Key_Tab with Shift.
    const bool backtab = key->key() == Qt::Key_Backtab || (key->key() == Qt::Key_Tab && modifiers == Qt::ShiftModifier);
    if (!window || !(tab || backtab) || isTabTypingEditor(window->activeFocusItem()))
        return false;
    // When nothing can take the focus this is false and the key goes on to the window.
    return moveFocus(window, tab);
}

} // namespace tessaly::features::home
