/*
 * Opens the chat screen in a test window over the session that the base fixture signs in, and
 * hands a test the screen's controller. The base is set up first and torn down last, with the
 * AppRoot instance registered in between.
 */
#pragma once

#include "app/app_root.h"
#include "features/chat/room_shell/chat_detail_controller.h"
#include "platform/state/provider_container.h"
#include "tests/core/rooms/encrypted_peer_room.h"
#include "tests/support/qml_test_window.h"

#include <QQmlComponent>

namespace tessaly::features::chat {

// The room screen over the signed-in session, beside an encrypting
// matrix-nio peer; any QML warning fails the test.
class RoomScreenDevserverTest : public core::EncryptedPeerRoomTest {
protected:
    void SetUp() override
    {
        core::EncryptedPeerRoomTest::SetUp();
        app::AppRoot::setInstance(&root_);
        ASSERT_TRUE(view_.showAndWaitExposed());
    }
    void TearDown() override
    {
        // The screen goes first, while the engine and the AppRoot instance still exist. The
        // warnings are checked later, so those raised during its destruction count too. Deleting
        // null is harmless when no room was shown.
        delete screen_;
        app::AppRoot::setInstance(nullptr);
        EXPECT_TRUE(view_.warnings().isEmpty()) << view_.warnings().join(u'\n').toStdString();
        core::EncryptedPeerRoomTest::TearDown();
    }

    ChatDetailController* showRoom(const QString& roomId)
    {
        QQmlComponent component(&view_.engine());
        component.setData("import Tessaly.Chat\nChatDetailScreen {}\n", QUrl(QStringLiteral("qrc:/tests/Room.qml")));
        screen_ = qobject_cast<QQuickItem*>(component.create());
        EXPECT_NE(screen_, nullptr) << component.errorString().toStdString();
        if (!screen_)
            return nullptr;
        // This sets the visual parent, not the owner, so TearDown has to delete the screen.
        screen_->setParentItem(view_.window().contentItem());
        screen_->setSize(view_.window().size());
        screen_->setProperty("roomId", roomId);
        return screen_->property("controller").value<ChatDetailController*>();
    }

    // Declared before root_, which is built from it, and therefore destroyed after it.
    platform::ProviderContainer providers_;
    app::AppRoot root_{providers_};
    tessaly::testing::QmlTestWindow view_{QSize(900, 700)};
    QQuickItem* screen_ = nullptr;
};

} // namespace tessaly::features::chat
