#pragma once

#include "tests/support/await_ceiling.h"

#include <QMap>
#include <QMetaObject>
#include <QTest>
#include <QQuickItem>
#include <QString>

namespace tessaly::testing {

// The items a ListView or GridView holds in its lines now, by the part of
// their object name after the prefix: the lines in sight, the few made ahead
// and those pooled for reuse; lines never made are not there to find.
inline QMap<QString, QQuickItem*> madeLines(QQuickItem* view, const QString& prefix)
{
    QMap<QString, QQuickItem*> made;
    auto* content = view ? qvariant_cast<QQuickItem*>(view->property("contentItem")) : nullptr;
    if (!content)
        return made;
    for (QQuickItem* line : content->childItems()) {
        if (!line->isVisible())
            continue;
        if (line->objectName().startsWith(prefix))
            made.insert(line->objectName().mid(prefix.size()), line);
        for (QQuickItem* child : line->findChildren<QQuickItem*>())
            if (child->objectName().startsWith(prefix))
                made.insert(child->objectName().mid(prefix.size()), child);
    }
    return made;
}

// How many lines the view holds made (its header, footer and highlight
// aside), and the one at a place among them; null when it is not made.
inline int madeLineCount(QQuickItem* view)
{
    auto* content = view ? qvariant_cast<QQuickItem*>(view->property("contentItem")) : nullptr;
    if (!content)
        return 0;
    int count = 0;
    for (QQuickItem* line : content->childItems())
        count += line != qvariant_cast<QQuickItem*>(view->property("headerItem"))
                 && line != qvariant_cast<QQuickItem*>(view->property("footerItem"))
                 && line != qvariant_cast<QQuickItem*>(view->property("highlightItem"));
    return count;
}
inline QQuickItem* madeLine(QQuickItem* view, int index)
{
    QQuickItem* line = nullptr;
    QMetaObject::invokeMethod(view, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, line), Q_ARG(int, index));
    return line;
}

// Scrolls the view until its last line is wholly in sight: lines of
// different sizes make a jump fall short, and a line may grow once laid out,
// so it jumps again until the line is seen there between two events.
inline bool scrollToEnd(QQuickItem* view)
{
    const int last = view->property("count").toInt() - 1;
    return QTest::qWaitFor(
        [&] {
            QQuickItem* line = madeLine(view, last);
            if (line
                && QRectF(0, 0, view->width(), view->height())
                       .adjusted(-0.5, -0.5, 0.5, 0.5)
                       .contains(view->mapRectFromItem(line, line->boundingRect())))
                return true;
            // ListView.End
            QMetaObject::invokeMethod(view, "positionViewAtIndex", Q_ARG(int, last), Q_ARG(int, 2));
            return false;
        },
        kAwaitCeilingMs);
}

} // namespace tessaly::testing
