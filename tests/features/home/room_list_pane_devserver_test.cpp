#include "app/app_root.h"
#include "core/matrix/matrix_secure_store.h"
#include "core/matrix/matrix_service.h"
#include "core/rooms/matrix_room_service.h"
#include "core/rooms/room_sessions.h"
#include "platform/state/provider_container.h"
#include "tests/core/temporary_preferences.h"
#include "tests/platform/matrix/devserver_process.h"
#include "tests/support/await_task.h"
#include "tests/support/in_memory_secure_storage.h"
#include "tests/support/qml_test_window.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

namespace tessaly::features::home {
namespace {

using tessaly::testing::awaitTask;

// The demo account signed in on the development homeserver, its room list
// pane drawn over the app's own providers.
class RoomListPaneDevserverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(server_.url().isEmpty()) << server_.error().toStdString();
        qputenv("XDG_DATA_HOME", data_.path().toUtf8());
        core::MatrixSecureStore::setSharedForTesting(std::make_unique<core::MatrixSecureStore>(storage_));
        core::RoomSessions::install(session());
        awaitTask(session().initialize());
        awaitTask(session().loginWithPassword(server_.url().toString(), QStringLiteral("an"),
                                              QStringLiteral("demo-password")));
        ASSERT_TRUE(session().isLoggedIn());
        app::AppRoot::setInstance(&root_);
        ASSERT_TRUE(view_.showAndWaitExposed());
    }
    void TearDown() override
    {
        delete pane_;
        EXPECT_TRUE(view_.warnings().isEmpty()) << view_.warnings().join(u'\n').toStdString();
        app::AppRoot::setInstance(nullptr);
        awaitTask(session()._disposeCurrentClient());
        core::MatrixSecureStore::setSharedForTesting(nullptr);
    }
    static core::MatrixService& session() { return core::MatrixService::instance(); }

    QQuickItem* rowOf(const QString& roomId) { return tessaly::testing::findItem(pane_, QStringLiteral("roomRow:") + roomId); }
    QString textIn(QQuickItem* row, const char* name)
    {
        QQuickItem* found = tessaly::testing::findItem(row, QString::fromLatin1(name));
        return found ? found->property("text").toString() : QString();
    }

    tessaly::testing::DevserverProcess server_{{QStringLiteral("--demo")}};
    QTemporaryDir data_;
    tessaly::testing::InMemorySecureStorage storage_;
    tessaly::testing::TemporaryPreferences preferences_;
    platform::ProviderContainer providers_;
    app::AppRoot root_{providers_};
    tessaly::testing::QmlTestWindow view_{QSize(420, 800)};
    QQuickItem* pane_ = nullptr;
};

TEST_F(RoomListPaneDevserverTest, TheDemoAccountsRoomsShowWithTheirUnreadCounts)
{
    QQmlComponent component(&view_.engine());
    component.setData("import QtQuick\nimport Tessaly.Home\nDesktopRoomListPane { width: 400; height: 780 }",
                      QUrl(QStringLiteral("qrc:/tests/PaneScene.qml")));
    pane_ = qobject_cast<QQuickItem*>(component.create());
    ASSERT_NE(pane_, nullptr) << component.errorString().toStdString();
    pane_->setParentItem(view_.window().contentItem());

    // The demo account's three rooms, each drawn once the room list came.
    std::vector<core::RoomInfo> rooms;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            view_.window().grabWindow();
            rooms = core::MatrixRoomService::instance(session()).getRooms();
            return rooms.size() == 3 && std::all_of(rooms.begin(), rooms.end(), [&](const core::RoomInfo& room) {
                       return rowOf(room.roomId) != nullptr;
                   });
        },
        15000));

    QStringList titles;
    int counted = 0;
    for (const core::RoomInfo& room : rooms) {
        QQuickItem* row = rowOf(room.roomId);
        titles.append(textIn(row, "rowTitle"));
        QQuickItem* pill = tessaly::testing::findItem(row, QStringLiteral("countPill"));
        ASSERT_NE(pill, nullptr);
        EXPECT_EQ(pill->isVisible(), room.unreadCount > 0) << room.name.toStdString();
        if (room.unreadCount > 0) {
            EXPECT_EQ(pill->property("text").toString(), QString::number(room.unreadCount));
            ++counted;
        }
    }
    EXPECT_TRUE(titles.contains(QStringLiteral("Phòng Kinh doanh"))) << titles.join(u", ").toStdString();
    EXPECT_TRUE(titles.contains(QStringLiteral("Nhóm Dự án Alpha"))) << titles.join(u", ").toStdString();
    // Messages from the others wait unread in the demo rooms.
    EXPECT_GE(counted, 1);
}

} // namespace
} // namespace tessaly::features::home
