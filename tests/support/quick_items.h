#pragma once

#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QTest>

namespace tessaly::testing {

// The item of that object name below the root. Popups and repeated rows lie
// in the window's item tree, not always among the object children of a scene.
inline QQuickItem* findQuickItem(QQuickItem* root, const QString& name)
{
    if (root->objectName() == name)
        return root;
    const auto children = root->childItems();
    for (QQuickItem* child : children)
        if (QQuickItem* found = findQuickItem(child, name))
            return found;
    return nullptr;
}

// A real click in the middle of the item.
inline void clickQuickItem(QQuickWindow& window, QQuickItem* target)
{
    window.grabWindow();
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre.toPoint());
}

} // namespace tessaly::testing
