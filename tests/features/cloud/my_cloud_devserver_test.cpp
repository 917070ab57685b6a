#include "tests/core/rooms/room_service_fixture.h"
#include "tests/features/chat/qml_scene_fixture.h"

#include <QQuickItem>

#include <algorithm>

namespace tessaly::features::cloud {
namespace {

using namespace Qt::StringLiterals;

// The personal cloud page over our account on the devserver, offscreen; any
// QML warning fails the test.
class MyCloudDevserverTest : public chat::QmlSceneFixtureOver<core::RoomServiceDevserverTest> {
protected:
    MyCloudDevserverTest() : QmlSceneFixtureOver({900, 700}) {}

    // The app has made the room service by the time any page opens; the page never makes it.
    QObject* showCloud()
    {
        rooms();
        show(u"import Tessaly.Cloud\nMyCloudScreen { anchors.fill: parent }"_s);
        return fake("myCloudController");
    }
    static QString roomIdOf(QObject* controller) { return controller->property("roomId").toString(); }
    // The room screen the page shows, once it has one.
    QQuickItem* shownRoom() { return find(u"chatDetailScreen"_s, view_.window().contentItem()); }

    // Our rooms under the cloud's name: a room the page made is known before the page has it.
    static int cloudRooms()
    {
        const auto all = client().rooms();
        return static_cast<int>(std::count_if(all.begin(), all.end(), [](const platform::matrix::Room& room) {
            return room.name() == "Cloud của tôi";
        }));
    }
};

TEST_F(MyCloudDevserverTest, TheFirstOpeningMakesTheEncryptedCloudAndTheNextFindsIt)
{
    QObject* controller = showCloud();
    ASSERT_NE(controller, nullptr);
    ASSERT_TRUE(until([&] { return !controller->property("loading").toBool(); }));
    const QString first = roomIdOf(controller);
    ASSERT_FALSE(first.isEmpty()) << controller->property("errorText").toString().toStdString();
    ASSERT_TRUE(until([&] { return shownRoom() != nullptr; }));
    EXPECT_EQ(shownRoom()->property("roomId").toString(), first);
    EXPECT_FALSE(shownRoom()->property("isEmbedded").toBool());
    const auto room = rooms().getRoomById(first);
    ASSERT_TRUE(room.has_value());
    EXPECT_TRUE(client().getRoomById(first.toStdString())->encryption().has_value());

    controller = showCloud();
    ASSERT_TRUE(until([&] { return !controller->property("loading").toBool(); }));
    EXPECT_EQ(roomIdOf(controller), first);
    EXPECT_EQ(cloudRooms(), 1);
}

TEST_F(MyCloudDevserverTest, WithoutASessionThePageFailsAndItsRetryOpensTheCloudOnceSignedIn)
{
    testing::awaitTask(session().logout());
    QObject* controller = showCloud();
    ASSERT_NE(controller, nullptr);
    ASSERT_TRUE(until([&] { return !controller->property("loading").toBool(); }));
    EXPECT_TRUE(roomIdOf(controller).isEmpty());
    EXPECT_TRUE(controller->property("errorText").toString().contains(u"Dịch vụ Matrix chưa sẵn sàng"_s));
    EXPECT_TRUE(item(u"myCloudFailed"_s)->isVisible());
    EXPECT_EQ(shownRoom(), nullptr);

    signIn(tessaly::testing::uniqueLocalpart("an"));
    QMetaObject::invokeMethod(item(u"myCloudRetry"_s), "clicked");
    ASSERT_TRUE(until([&] { return shownRoom() != nullptr; }));
    EXPECT_FALSE(roomIdOf(controller).isEmpty());
    EXPECT_FALSE(item(u"myCloudFailed"_s)->isVisible());
}

} // namespace
} // namespace tessaly::features::cloud
