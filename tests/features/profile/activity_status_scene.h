/*
 * Gives the activity status tests their common steps on top of the QML scene fixture: open and
 * close the screen, reach its controller, and pick or read a row by its kind.
 */
#pragma once

#include "features/profile/screens/activity_status_controller.h"
#include "tests/features/chat/qml_scene_fixture.h"

#include <QQuickItem>

namespace tessaly::features::profile {

// The activity status screen offscreen inside a snack bar host; any QML
// warning fails the test. Base is the fixture below it (a devserver's).
template <class Base = ::testing::Test>
class ActivityStatusSceneOver : public chat::QmlSceneFixtureOver<Base> {
protected:
    ActivityStatusSceneOver() : chat::QmlSceneFixtureOver<Base>(QSize(480, 800)) {}

    void showScreen()
    {
        this->show(QStringLiteral("import Tessaly.Profile\nSnackBarHost {\n ActivityStatusScreen { objectName: "
                                  "\"page\"; anchors.fill: parent } }"));
    }
    // Setting the pointer to null lets a test close the screen itself and TearDown close it again,
    // since deleting null does nothing.
    void closeScreen()
    {
        delete this->scene_;
        this->scene_ = nullptr;
    }
    // Looked up anew at each call, so it follows a reopened screen; a pointer kept from before
    // closeScreen() must not be used.
    ActivityStatusController* controller()
    {
        return this->item(QStringLiteral("page"))->property("controller").template value<ActivityStatusController*>();
    }
    // An item that doesn't exist counts as not visible, so views can be asked about before they
    // are created.
    bool visible(const QString& name)
    {
        QQuickItem* found = this->find(name, this->view_.window().contentItem());
        return found && found->isVisible();
    }
    bool marked(const QString& kind)
    {
        return this->item(QStringLiteral("activity-status-") + kind)->property("checked").toBool();
    }
    void pick(const QString& kind) { this->click(this->item(QStringLiteral("activity-status-") + kind)); }
};

} // namespace tessaly::features::profile
