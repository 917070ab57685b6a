#pragma once

#include "tests/app/root_view_fixture.h"

#include <QQmlComponent>
#include <QQmlProperty>
#include <QQuickItem>
#include <QTest>
#include <optional>

namespace tessaly::testing {

// Shows a snippet of QML that imports the widgets in the app's window.
class WidgetsViewFixture : public RootViewFixture {
protected:
    void TearDown() override
    {
        delete page_;
        RootViewFixture::TearDown();
    }

    QQuickItem* show(const QString& body)
    {
        delete page_;
        QQmlComponent component(&view_.engine());
        component.setData(("import QtQuick\nimport Tessaly.App\nimport Tessaly.Widgets\n" + body).toUtf8(), QUrl());
        page_ = qobject_cast<QQuickItem*>(component.create());
        EXPECT_TRUE(page_) << component.errorString().toStdString();
        if (page_)
            page_->setParentItem(view_.window().contentItem());
        return page_;
    }

    // Searches the visual tree, which also holds what loaders and repeaters made.
    static QList<QQuickItem*> descendants(QQuickItem* root, const QString& objectName)
    {
        QList<QQuickItem*> found;
        const auto children = root ? root->childItems() : QList<QQuickItem*>();
        for (QQuickItem* child : children) {
            if (child->objectName() == objectName)
                found << child;
            found << descendants(child, objectName);
        }
        return found;
    }
    static QQuickItem* descendant(QQuickItem* root, const char* objectName)
    {
        const auto found = descendants(root, QString::fromLatin1(objectName));
        EXPECT_EQ(found.size(), 1) << objectName;
        return found.value(0);
    }
    QQuickItem* item(const char* objectName) const { return descendant(page_, objectName); }
    // Lays out and draws a frame now; the render loop's own frames follow the wall clock.
    void settle() { view_.window().grabWindow(); }
    // At the item's centre unless told where.
    void click(QQuickItem* target, std::optional<QPointF> at = std::nullopt)
    {
        settle();
        const QPointF local = at.value_or(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(&view_.window(), Qt::LeftButton, {}, target->mapToScene(local).toPoint());
    }
    static QVariant prop(QObject* object, const char* name)
    {
        return QQmlProperty::read(object, QString::fromLatin1(name), qmlContext(object));
    }

    QQuickItem* page_ = nullptr;
};

} // namespace tessaly::testing
