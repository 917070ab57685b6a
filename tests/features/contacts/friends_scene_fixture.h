/*
 * Builds an offscreen scene whose root is a snack bar host with one page filling it, then reads
 * both back by object name or property. showPage has to run before page(), controller() or the
 * snack bar helpers, since these look into the scene it loads.
 */
#pragma once

#include "tests/features/chat/qml_scene_fixture.h"
#include "tests/support/manual_animation_driver.h"

#include <QQuickItem>

namespace tessaly::features::contacts {

// One friends page offscreen inside a snack bar host, without a session;
// its timers run on a clock the test moves by hand.
class FriendsSceneTest : public chat::QmlSceneFixture {
protected:
    explicit FriendsSceneTest(QSize size = {480, 900}) : chat::QmlSceneFixture(size) {}

    void showPage(const QString& page)
    {
        show(QStringLiteral("import Tessaly.Contacts\nSnackBarHost { objectName: \"host\"\n %1 { objectName: \"page\"; "
                            "anchors.fill: parent } }")
                 .arg(page));
    }
    QQuickItem* page() { return item(QStringLiteral("page")); }
    QObject* controller() { return page()->property("controller").value<QObject*>(); }
    QString snackBar() const { return scene_->property("message").toString(); }
    void hideSnackBar() { QMetaObject::invokeMethod(scene_, "hideCurrent"); }
    bool isShown(const QString& name)
    {
        QQuickItem* found = find(name, view_.window().contentItem());
        return found && found->isVisible();
    }
    void resize(QSize size)
    {
        // A failed ASSERT_TRUE returns from this helper only: the scene keeps its old size and the
        // calling test goes on.
        ASSERT_TRUE(view_.resizeAndWait(size));
        scene_->setSize(size);
        settle();
    }
    void advance(qint64 ms)
    {
        clock_.advanceBy(ms);
        settle();
    }

    tessaly::testing::ManualAnimationDriver clock_;
};

} // namespace tessaly::features::contacts
