/*
 * Shows a room list view in a window over a RoomListFakeSession and helps a case find, read and
 * click its items. A case plays the session, calls show once with the view's QML, then looks items
 * up by object name. Clicking and reading the drawn rows settle the window first, so that
 * positions and delegates are up to date. scene_ holds the one scene, which TearDown deletes.
 */
#pragma once

#include "app/app_root.h"
#include "tests/core/temporary_preferences.h"
#include "tests/features/home/room_list_fake_session.h"
#include "tests/support/qml_test_window.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>

namespace tessaly::features::home::list_fixtures {

// A room list view in a shown window over a played session, inside a snack
// bar host; any QML warning fails the test.
class RoomListViewFixture : public ::testing::Test {
protected:
    explicit RoomListViewFixture(QSize size = {1000, 800}) : view_(size) {}

    void SetUp() override
    {
        app::AppRoot::setInstance(&root_);
        ASSERT_TRUE(view_.showAndWaitExposed());
    }
    // The scene ends while the app root is still set and before the warnings are read, so that
    // those raised by its destruction count.
    void TearDown() override
    {
        delete scene_;
        EXPECT_TRUE(view_.warnings().isEmpty()) << view_.warnings().join(u'\n').toStdString();
        app::AppRoot::setInstance(nullptr);
    }

    // The view's QML, inside "SnackBarHost { anchors.fill: parent; <qml> }".
    void show(const QString& qml)
    {
        QQmlComponent component(&view_.engine());
        const QString scene = QStringLiteral("import QtQuick\nimport Tessaly.Widgets\nimport Tessaly.Home\n"
                                             "SnackBarHost {\n") +
                              qml + QStringLiteral("\n}\n");
        component.setData(scene.toUtf8(), QUrl(QStringLiteral("qrc:/tests/RoomListScene.qml")));
        scene_ = qobject_cast<QQuickItem*>(component.create());
        ASSERT_NE(scene_, nullptr) << component.errorString().toStdString();
        // Only the visual parent is set, so the fixture keeps ownership; the size is given by hand
        // because the host has none of its own here.
        scene_->setParentItem(view_.window().contentItem());
        scene_->setSize(view_.window().size());
        settle();
    }
    // Each round delivers posted events and renders a frame. A frame can itself post work, such as
    // new delegates, hence more than one round.
    void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            view_.window().grabWindow();
        }
    }

    static QQuickItem* findItem(QQuickItem* root, const QString& name) { return ::tessaly::testing::findItem(root, name); }
    QQuickItem* lookup(const QString& name) { return findItem(view_.window().contentItem(), name); }
    // For items that must exist. The failure is recorded without stopping the case, so the caller
    // may still receive null; lookup is for items that may be absent.
    QQuickItem* item(const QString& name)
    {
        QQuickItem* found = lookup(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    QString text(QQuickItem* root, const QString& name)
    {
        QQuickItem* found = root ? findItem(root, name) : nullptr;
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found ? found->property("text").toString() : QString();
    }
    bool shown(QQuickItem* target) const { return target && target->isVisible() && target->width() > 0; }
    // A real click in the middle of the item, which must be shown.
    void click(QQuickItem* target, Qt::MouseButton button = Qt::LeftButton)
    {
        ASSERT_TRUE(target);
        ASSERT_TRUE(target->isVisible()) << target->objectName().toStdString();
        settle();
        // Worked out after settling, since layout may still have moved the item. One of 100 by 40
        // at (20, 60) is clicked at (70, 80).
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(&view_.window(), button, {}, centre.toPoint());
        settle();
    }
    // The room ids of the rows drawn, top to bottom.
    QStringList drawnRows(const QString& listName)
    {
        settle();
        QQuickItem* list = item(listName);
        QList<QPair<qreal, QString>> rows;
        collectRows(list, list, rows);
        // childItems() follows stacking, not position, so the rows are sorted by their y.
        std::sort(rows.begin(), rows.end());
        QStringList ids;
        for (const auto& row : rows)
            ids.append(row.second);
        return ids;
    }

    ::tessaly::testing::TemporaryPreferences preferences_;
    // Declared before the root, which refers to its providers and must end first.
    RoomListFakeSession session_{true};
    app::AppRoot root_{session_.providers};
    ::tessaly::testing::QmlTestWindow view_;
    QQuickItem* scene_ = nullptr;

private:
    void collectRows(QQuickItem* list, QQuickItem* root, QList<QPair<qreal, QString>>& rows)
    {
        const auto children = root->childItems();
        for (QQuickItem* child : children) {
            const QString name = child->objectName();
            if (name.startsWith(u"roomRow:") && child->isVisible()) {
                // Measured in the list's coordinates, so rows under different parents compare. The
                // name is cut at its first colon: "roomRow:!a:hs" gives "!a:hs".
                rows.append({child->mapToItem(list, QPointF(0, 0)).y(), name.mid(name.indexOf(u':') + 1)});
                continue;
            }
            collectRows(list, child, rows);
        }
    }
};

} // namespace tessaly::features::home::list_fixtures
