#pragma once

#include "app/router_provider.h"
#include "core/rooms/matrix_room_service.h"
#include "platform/router/router.h"
#include "tests/features/chat/nio_peer_fixture.h"
#include "tests/features/chat/qml_scene_fixture.h"
#include "tests/support/await_ceiling.h"

#include <QQuickWindow>
#include <QTest>

namespace tessaly::features::contacts {

// The profile opened as the app opens it, in a shown window over our
// account on the devserver, with a matrix-nio peer: a snack bar host around
// the app's navigator, and the opener on its first page.
class UserProfileDevserverTest : public chat::QmlSceneFixtureOver<chat::NioPeerDevserverTest> {
protected:
    UserProfileDevserverTest() : chat::QmlSceneFixtureOver<chat::NioPeerDevserverTest>({1280, 900}) {}

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(QmlSceneFixtureOver::SetUp());
        ASSERT_NO_FATAL_FAILURE(show(QStringLiteral(R"(
import QtQuick.Controls
SnackBarHost {
    objectName: "host"
    StackView {
        objectName: "navigator"
        anchors.fill: parent
        initialItem: Item {
            objectName: "home"
            UserProfileOpener { objectName: "opener" }
        }
    }
})")));
    }

    void TearDown() override
    {
        // A dialog left open goes before the session it shows ends.
        delete dialog();
        QmlSceneFixtureOver::TearDown();
    }

    // The dialog or page of the profile, once it is shown.
    QQuickItem* openProfile(const QVariantMap& parameters)
    {
        QMetaObject::invokeMethod(item(QStringLiteral("opener")), "open", Q_ARG(QVariant, parameters));
        settle();
        return shownProfile();
    }
    QObject* dialog()
    {
        return view_.window().contentItem()->findChild<QObject*>(QStringLiteral("userProfileDialog"));
    }
    QQuickItem* shownProfile()
    {
        if (QObject* open = dialog(); open && open->property("visible").toBool())
            return contentOf(open);
        QQuickItem* top = navigator()->property("currentItem").value<QQuickItem*>();
        return top && top->objectName() == u"userProfilePage" ? top : nullptr;
    }
    QQuickItem* navigator() { return item(QStringLiteral("navigator")); }
    // Until the item is shown with a size: a layout places what turned visible on its next pass.
    bool awaitShown(QQuickItem* root, const QString& name)
    {
        return QTest::qWaitFor(
            [&] {
                settle();
                return shown(find(name, root));
            },
            tessaly::testing::kAwaitCeilingMs);
    }
    QObject* controllerIn(QQuickItem* profile)
    {
        QQuickItem* view = find(QStringLiteral("userProfileView"), profile);
        return view ? view->property("controller").value<QObject*>() : nullptr;
    }
    // Waits for the load and what the condition asks of the controller.
    bool awaitProfile(QQuickItem* profile, const std::function<bool(QObject*)>& condition = {})
    {
        return QTest::qWaitFor(
            [&] {
                settle();
                QObject* controller = controllerIn(profile);
                return controller && !controller->property("loading").toBool() && (!condition || condition(controller));
            },
            tessaly::testing::kAwaitCeilingMs);
    }
    QString snackBarMessage() { return item(QStringLiteral("host"))->property("message").toString(); }
    bool awaitSnackBar(const QString& message)
    {
        return QTest::qWaitFor(
            [&] {
                settle();
                return snackBarMessage() == message;
            },
            tessaly::testing::kAwaitCeilingMs);
    }
    QString location() { return providers_.read(app::routerProvider).current().location.text; }
    QStringList ignoredOnServer()
    {
        const core::Json data = tessaly::testing::awaitTask(
            client().api()->accountData(ownId().toStdString(), "m.ignored_user_list"));
        QStringList ids;
        if (data.contains("ignored_users") && data["ignored_users"].is_object())
            for (const auto& [id, _] : data["ignored_users"].items())
                ids << QString::fromStdString(id);
        return ids;
    }
    // The encrypted direct room with the peer, joined by both.
    QString directRoomWithPeer()
    {
        const QString roomId = tessaly::testing::awaitTask(rooms().createDM(nioUserId_));
        EXPECT_TRUE(tessaly::testing::nioPeerSucceeded(nio({"join", roomId})));
        return roomId;
    }
    // Until our client holds the peer's membership in the room.
    bool awaitPeerMembership(const QString& roomId, const char* membership)
    {
        return QTest::qWaitFor(
            [&] {
                const auto room = rooms().getRoomById(roomId);
                const auto state = room ? room->memberState(nioUserId_.toStdString()) : std::nullopt;
                return state && state->content.value("membership", std::string()) == membership;
            },
            tessaly::testing::kAwaitCeilingMs);
    }
};

} // namespace tessaly::features::contacts
