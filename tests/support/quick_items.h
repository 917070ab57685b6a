#pragma once

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace tessaly::testing {

// A real click in the middle of the item.
inline void clickQuickItem(QQuickWindow& window, QQuickItem* target)
{
    window.grabWindow();
    const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    QTest::mouseClick(&window, Qt::LeftButton, {}, centre.toPoint());
}

} // namespace tessaly::testing
