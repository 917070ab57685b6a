#pragma once

#include <QList>
#include <QObject>

class QQuickItem;
class QQuickWindow;

namespace tessaly::features::home {

// Tab and Shift+Tab move the focus through the controls in reading order:
// row by row, in the text direction. Controls that have no laid-out
// geometry yet (no window, no place in the tree, no size) are kept out of
// the geometric sort and visited after the others, in tree order.
class LayoutSafeReadingOrderTraversalPolicy : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Watches the window's Tab keys; the policy must outlive its use there.
    void install(QQuickWindow* window);

    static bool hasLaidOutGeometry(const QQuickItem* item);
    // The descendants in traversal order.
    static QList<QQuickItem*> sortDescendants(const QList<QQuickItem*>& descendants);
    // The Tab-focusable items below the scope, in tree order.
    static QList<QQuickItem*> focusableDescendants(QQuickItem* scope);
    // Moves the window's focus one step; false when nothing can take it.
    static bool moveFocus(QQuickWindow* window, bool forward);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace tessaly::features::home
