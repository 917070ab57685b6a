#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QList>
#include <QQuickItem>
#include <QString>
#include <gtest/gtest.h>

namespace tessaly::testing {

// The labels inside an item, in tree order.
inline QList<QQuickItem*> labelsIn(QQuickItem* item)
{
    QList<QQuickItem*> labels;
    if (item->inherits("QQuickText"))
        labels << item;
    const auto children = item->childItems();
    for (QQuickItem* child : children)
        labels << labelsIn(child);
    return labels;
}

// A label drawn as written is as wide as the text in its font: a control's
// "&" that marks a shortcut letter is left out of what it draws.
inline void expectDrawnAsWritten(QQuickItem* control, const QString& text)
{
    const QList<QQuickItem*> labels = labelsIn(control);
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.front()->property("text").toString().remove(u'&'), QString(text).remove(u'&'));
    const QFontMetricsF metrics(labels.front()->property("font").value<QFont>());
    EXPECT_NEAR(labels.front()->property("contentWidth").toReal(), metrics.horizontalAdvance(text), 1.0);
}

} // namespace tessaly::testing
