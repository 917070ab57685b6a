/*
 * Runs the attachment menu, the media picker and the sticker picker in a shown window over a
 * devserver room, and checks which actions put an event into that room. The test builds one QML
 * scene for its room, drives it by object name, and asks the server for the room's messages.
 * Positions come through two separate settings, one on ChatAttachmentController for the menu and
 * one on MatrixRoomService for sending. The test sets the second only half way through, so the
 * same screen first fails to send and then succeeds. Both settings are static and outlast the
 * fixture, so TearDown clears them.
 */
#include "app/app_root.h"
#include "features/chat/attachments/chat_attachment_controller.h"
#include "platform/plugins/geolocation_plugin.h"
#include "platform/state/provider_container.h"
#include "tests/core/rooms/room_service_fixture.h"
#include "tests/core/temporary_preferences.h"
#include "tests/support/await_ceiling.h"
#include "tests/support/qml_test_window.h"
#include "tests/support/quick_items.h"

#include <QQmlComponent>
#include <QTest>

namespace tessaly::features::chat {
namespace {

using namespace Qt::StringLiterals;
using core::MatrixRoomService;
using testing::awaitTask;
using Json = nlohmann::ordered_json;

class FixedPosition : public plugins::GeolocationPlugin {
public:
    // The first two numbers are expected back from the server as 21.028500 and 105.854200.
    std::optional<plugins::GeoPosition> currentPosition() override { return plugins::GeoPosition{21.0285, 105.8542, 6}; }
};

// The room screen's attachment menu and the sample screens over a room on
// the devserver; what reaches the room is read back from the server.
class PrototypeScreensDevserverTest : public core::RoomServiceDevserverTest {
protected:
    void SetUp() override
    {
        core::RoomServiceDevserverTest::SetUp();
        app::AppRoot::setInstance(&root_);
        ASSERT_TRUE(view_.showAndWaitExposed());
    }
    void TearDown() override
    {
        // The scene goes while the root and the engine it was built on still stand. The two
        // settings may point to a plugin on the test's stack, so they are cleared before another
        // test can start.
        delete scene_;
        ChatAttachmentController::setInputs({});
        MatrixRoomService::setGeolocationPlugin(nullptr);
        // Checked after the scene is deleted, so a QML warning raised while it is torn down fails
        // the test too.
        EXPECT_TRUE(view_.warnings().isEmpty()) << view_.warnings().join(u'\n').toStdString();
        app::AppRoot::setInstance(nullptr);
        core::RoomServiceDevserverTest::TearDown();
    }

    void showScene(const QString& roomId)
    {
        // The room ID is pasted unescaped into a QML string literal and so must hold no quote or
        // backslash. Each result is wrapped in a list before concat, which keeps a picker's list
        // as one entry: picking tile 3 adds [3], not 3.
        QQmlComponent component(&view_.engine());
        const QString qml = uR"(import QtQuick
import Tessaly.Widgets
import Tessaly.Chat
SnackBarHost {
    objectName: "snackBarHost"
    property var choices: []
    ChatAttachmentMenu { objectName: "menu"; anchors.fill: parent; roomId: ")"_s +
                            roomId + uR"(" }
    MediaPickerScreen {
        objectName: "picker"; visible: false; anchors.fill: parent
        onFinished: result => parent.choices = parent.choices.concat([result])
    }
    StickerPickerScreen {
        objectName: "stickers"; visible: false; anchors.fill: parent
        onFinished: result => parent.choices = parent.choices.concat([result])
    }
}
)"_s;
        component.setData(qml.toUtf8(), QUrl(u"qrc:/tests/PrototypeDevserverScene.qml"_s));
        ASSERT_FALSE(component.isError()) << component.errorString().toStdString();
        scene_ = qobject_cast<QQuickItem*>(component.create());
        ASSERT_NE(scene_, nullptr);
        // The visual parent makes the scene part of the window, where item() starts its search. It
        // does not take ownership, which is why TearDown deletes the scene.
        scene_->setParentItem(view_.window().contentItem());
        scene_->setSize(view_.window().size());
    }
    QQuickItem* item(const QString& name, QQuickItem* root = nullptr)
    {
        // A missing name is recorded as a failure, but the call still returns null.
        QQuickItem* found = tessaly::testing::findItem(root ? root : view_.window().contentItem(), name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    void tap(const QString& name, QQuickItem* root = nullptr)
    {
        QQuickItem* target = item(name, root);
        ASSERT_TRUE(target && target->isVisible()) << name.toStdString();
        // Grabbing the window renders a frame, so the target has its final place before the click
        // is aimed at it.
        view_.window().grabWindow();
        tessaly::testing::clickQuickItem(view_.window(), target);
    }
    // The screen is made when first asked for.
    bool locationScreenOpen()
    {
        // No popup yet counts as closed, not as a failure. Its opened property stays false during
        // the enter and exit transitions, so waiting for true means the screen has come to rest.
        const QObject* popup = scene_->findChild<QObject*>(u"shareLocationPopup"_s);
        return popup && popup->property("opened").toBool();
    }
    void openLocationScreen()
    {
        // Calls the menu's controller by name, so the menu itself need not be opened and tapped
        // first.
        QMetaObject::invokeMethod(item(u"menu"_s)->property("controller").value<QObject*>(), "shareLocation");
        ASSERT_TRUE(QTest::qWaitFor([&] { return locationScreenOpen(); }, tessaly::testing::kAwaitCeilingMs));
    }
    QString snackBar() const { return scene_->property("message").toString(); }

    // The messages of the room as the devserver holds them, newest last.
    QList<Json> roomMessages(const QString& roomId)
    {
        const Json page = awaitTask(
            client().api()->messages(roomId.toStdString(), std::nullopt, platform::matrix::Direction::Backward, 50));
        // The page runs backward, newest first, and prepending turns it round: B, A becomes A, B.
        // Events of other types, such as the room's own state, are dropped, so an untouched room
        // gives an empty list.
        QList<Json> messages;
        for (const Json& event : page.value("chunk", Json::array()))
            if (event.value("type", "") == "m.room.message")
                messages.prepend(event);
        return messages;
    }

    // Order matters: root_ is built from providers_, and view_ is destroyed before both.
    tessaly::testing::TemporaryPreferences prefs_;
    platform::ProviderContainer providers_;
    app::AppRoot root_{providers_};
    tessaly::testing::QmlTestWindow view_{QSize(900, 700)};
    QQuickItem* scene_ = nullptr;
};

TEST_F(PrototypeScreensDevserverTest, TheSampleScreensSendNothingAndTheirSampleAddressNeverBecomesAPosition)
{
    const QString roomId = createRoom("Vị trí mẫu");
    FixedPosition position;
    // The menu sees a position source; the room service, which sends, has none.
    ChatAttachmentController::setInputs({.files = nullptr, .recorder = nullptr, .position = &position});
    showScene(roomId);

    openLocationScreen();
    tap(u"shareCurrentLocation"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !snackBar().isEmpty(); }, tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(snackBar(), u"Không xác định được vị trí của thiết bị. Vị trí chưa được gửi."_s);
    EXPECT_FALSE(locationScreenOpen());

    // Going back from the screen sends nothing either.
    openLocationScreen();
    // Other screens use this name for their back button as well, so the search starts at the
    // hosted location screen.
    tap(u"prototypeScreenBack"_s, item(u"hostedShareLocationScreen"_s));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !locationScreenOpen(); }, tessaly::testing::kAwaitCeilingMs));

    // The media picker and the sticker picker only tell their choice.
    item(u"picker"_s)->setVisible(true);
    tap(u"mediaPickerTile_3"_s);
    tap(u"mediaPickerDone"_s);
    item(u"picker"_s)->setVisible(false);
    item(u"stickers"_s)->setVisible(true);
    tap(u"sticker_1"_s);
    // The picker finished with a list and the sticker screen with a string of its tab and index,
    // here tab 0 and tile 1.
    const QVariantList choices = scene_->property("choices").toList();
    ASSERT_EQ(choices.size(), 2);
    EXPECT_EQ(choices[0].toList(), QVariantList{3});
    EXPECT_EQ(choices[1].toString(), u"sticker_0_1"_s);
    EXPECT_TRUE(roomMessages(roomId).isEmpty()) << "no event reached the devserver";

    // With the device's position the room gets that one, and no sample address.
    MatrixRoomService::setGeolocationPlugin(&position);
    // Only the sending side has changed; the menu had this position from the start.
    item(u"stickers"_s)->setVisible(false);
    openLocationScreen();
    tap(u"shareLiveLocation"_s);
    QList<Json> sent;
    // Each look fetches the room again, and the assignment keeps the last page for the checks
    // below. Exactly one message shows that the earlier failed share was not sent late.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !(sent = roomMessages(roomId)).isEmpty(); }, tessaly::testing::kAwaitCeilingMs));
    ASSERT_EQ(sent.size(), 1);
    const Json& content = sent[0]["content"];
    EXPECT_EQ(content.value("msgtype", ""), "m.location");
    EXPECT_EQ(content.value("geo_uri", ""), "geo:21.028500,105.854200");
    EXPECT_EQ(content.value("body", ""), "📍 Chia sẻ vị trí trực tiếp (1 giờ)");
    // Searches the whole content as text, so the sample address would be found in whichever field
    // it stood.
    EXPECT_EQ(content.dump().find("ABC"), std::string::npos);
}

} // namespace
} // namespace tessaly::features::chat
