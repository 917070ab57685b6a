#pragma once

#include "tests/support/await_ceiling.h"

#include <QQuickItem>
#include <QTest>

#include <functional>

namespace tessaly::features::social {

// Finds the open share sheet of a post in the scene of the fixture it builds on.
template <class Scene>
class ShareSheetDriver : public Scene {
protected:
    using Scene::Scene;

    // The open sheet's panel: sheets lie in the window's overlay, the route's page in the
    // scene, and a closed sheet may still wait for its deletion.
    QQuickItem* panel()
    {
        QList<QQuickItem*> made = this->view_.window().template findChildren<QQuickItem*>(QStringLiteral("sharePostPanel"));
        if (this->scene_)
            made += this->scene_->template findChildren<QQuickItem*>(QStringLiteral("sharePostPanel"));
        for (QQuickItem* shown : made) {
            if (shown->isVisible())
                return shown;
        }
        return nullptr;
    }
    bool sheetOpen() { return panel() != nullptr; }
    QQuickItem* inSheet(const QString& name) { return this->item(name, panel()); }
    QString sheetMessage() { return panel()->property("message").toString(); }
    QObject* share() { return panel()->property("controller").template value<QObject*>(); }
    bool until(const std::function<bool()>& holds)
    {
        return QTest::qWaitFor(
            [&] {
                this->settle();
                return holds();
            },
            tessaly::testing::kAwaitCeilingMs);
    }
};

} // namespace tessaly::features::social
