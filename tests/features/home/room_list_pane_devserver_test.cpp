/*
 * Signs in a demo account on a development homeserver and checks the room list pane and
 * RoomListModel against the rooms that server sends. SetUp puts the data path, secure store and
 * session in place before the login, then sets the app root and shows the window; a case adds the
 * pane itself through showPane. Rooms arrive by sync at no fixed moment, so the cases poll up to a
 * ceiling. The session is a single instance reached through a static call, so TearDown disposes
 * its client and takes out the store and root that belong to the fixture.
 */
#include "app/app_root.h"
#include "core/matrix/matrix_secure_store.h"
#include "core/matrix/matrix_service.h"
#include "core/rooms/matrix_room_service.h"
#include "core/rooms/room_sessions.h"
#include "core/services/connectivity_service.h"
#include "features/home/room_list/room_list_model.h"
#include "platform/matrix/matrix_client.h"
#include "platform/state/provider_container.h"
#include "platform/ui/app_lifecycle.h"
#include "tests/core/temporary_preferences.h"
#include "tests/platform/http/refusing_transport.h"
#include "tests/platform/matrix/devserver_client.h"
#include "tests/platform/matrix/devserver_process.h"
#include "tests/support/await_ceiling.h"
#include "tests/support/await_task.h"
#include "tests/support/in_memory_secure_storage.h"
#include "tests/support/qml_test_window.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QSignalSpy>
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
        // Without a url there is nothing to sign in to; the case stops with the server's own error
        // rather than a failed login.
        ASSERT_FALSE(server_.url().isEmpty()) << server_.error().toStdString();
        // Set before the session is initialized, so that data paths derived from it lead into this
        // case's temporary directory.
        qputenv("XDG_DATA_HOME", data_.path().toUtf8());
        // Has to precede initialize() and the login, so that what they store as secrets lands in
        // the in-memory storage.
        core::MatrixSecureStore::setSharedForTesting(std::make_unique<core::MatrixSecureStore>(storage_));
        core::RoomSessions::install(session());
        awaitTask(session().initialize());
        awaitTask(session().loginWithPassword(server_.url().toString(), QStringLiteral("an"),
                                              QStringLiteral("demo-password")));
        // awaitTask only shows that the login ended; this shows that it worked.
        ASSERT_TRUE(session().isLoggedIn());
        app::AppRoot::setInstance(&root_);
        ASSERT_TRUE(view_.showAndWaitExposed());
    }
    // The pane goes first, while the engine, root and providers it is bound to still live, and
    // before the warnings are read, so that those from its destruction count too. Deleting a null
    // pane is harmless when showPane never ran. The client is disposed before the shared store is
    // taken away, and that store must not stay behind, as it is built on a member of this fixture.
    void TearDown() override
    {
        delete pane_;
        EXPECT_TRUE(view_.warnings().isEmpty()) << view_.warnings().join(u'\n').toStdString();
        app::AppRoot::setInstance(nullptr);
        awaitTask(session()._disposeCurrentClient());
        core::MatrixSecureStore::setSharedForTesting(nullptr);
    }
    static core::MatrixService& session() { return core::MatrixService::instance(); }

    // An ASSERT here leaves only this helper, not the case, which is why callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    void showPane()
    {
        QQmlComponent component(&view_.engine());
        component.setData("import QtQuick\nimport Tessaly.Home\nDesktopRoomListPane { width: 400; height: 780 }",
                          QUrl(QStringLiteral("qrc:/tests/PaneScene.qml")));
        pane_ = qobject_cast<QQuickItem*>(component.create());
        ASSERT_NE(pane_, nullptr) << component.errorString().toStdString();
        // This sets the visual parent only. Ownership stays with the fixture, which deletes the
        // pane in TearDown.
        pane_->setParentItem(view_.window().contentItem());
    }
    QQuickItem* rowOf(const QString& roomId) { return tessaly::testing::findItem(pane_, QStringLiteral("roomRow:") + roomId); }
    // A missing child reads as an empty text, so it shows up as a failed comparison and not as a
    // crash.
    QString textIn(QQuickItem* row, const char* name)
    {
        QQuickItem* found = tessaly::testing::findItem(row, QString::fromLatin1(name));
        return found ? found->property("text").toString() : QString();
    }

    // Members end in reverse order: declared first, the server outlives the window, the root, the
    // providers and the storage. The root likewise follows the providers it refers to.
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
    ASSERT_NO_FATAL_FAILURE(showPane());

    // The demo account's three rooms and the invitation waiting for it, each drawn once the room list came.
    std::vector<core::RoomInfo> rooms;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Rendering a frame lets the list lay itself out and create its delegates; without it
            // the rows looked for below might not exist yet.
            view_.window().grabWindow();
            rooms = core::MatrixRoomService::instance(session()).getRooms();
            return rooms.size() == 4 && std::all_of(rooms.begin(), rooms.end(), [&](const core::RoomInfo& room) {
                       return rowOf(room.roomId) != nullptr;
                   });
        },
        tessaly::testing::kAwaitCeilingMs));

    QStringList titles;
    int counted = 0;
    for (const core::RoomInfo& room : rooms) {
        QQuickItem* row = rowOf(room.roomId);
        titles.append(textIn(row, "rowTitle"));
        QQuickItem* pill = tessaly::testing::findItem(row, QStringLiteral("countPill"));
        ASSERT_NE(pill, nullptr);
        // The pill exists in every row looked at and is merely hidden at zero. Its text is the
        // plain number for small counts only: the model writes 150 as "99+".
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

TEST_F(RoomListPaneDevserverTest, MarkingAllReadCountsOnlyTheRoomsTheServerMarkedAndTellsARefusal)
{
    platform::AppLifecycle::instance().report(platform::AppLifecycleState::resumed);
    core::MatrixRoomService& service = core::MatrixRoomService::instance(session());
    // Each demo room ends with a message from someone else; the invitation has none.
    std::vector<core::RoomInfo> rooms;
    // Waits until all three joined rooms have something unread, as a room without it would leave
    // nothing to mark and spoil the counts 0 and 2 below.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            rooms = service.getRooms();
            std::erase_if(rooms, [](const core::RoomInfo& room) { return room.membership == QLatin1String("invite"); });
            return rooms.size() == 3 && std::all_of(rooms.begin(), rooms.end(), [](const core::RoomInfo& room) {
                       return room.unreadCount > 0;
                   });
        },
        tessaly::testing::kAwaitCeilingMs));
    const auto alpha = std::find_if(rooms.begin(), rooms.end(), [](const core::RoomInfo& room) {
        return room.name == QStringLiteral("Nhóm Dự án Alpha");
    });
    ASSERT_NE(alpha, rooms.end());
    // Wraps the session's own HTTP client, so requests that match no entry of `refused` still
    // reach the server.
    const auto transport = std::make_shared<tessaly::testing::RefusingTransport>(session().client().httpClient());
    session().client().setHttpClient(transport);
    RoomListModel model(providers_, nullptr);
    QSignalSpy snackBar(&model, &RoomListModel::snackBarRequested);
    QSignalSpy finished(&model, &RoomListModel::markAllAsReadFinished);

    // This piece of path fits the request of any room: all three are refused, none is counted, and
    // one general failure text is told.
    transport->refused = {QStringLiteral("/read_markers")};
    model.markAllAsRead();
    ASSERT_TRUE(finished.size() == 1 || finished.wait(tessaly::testing::kAwaitCeilingMs));
    // Taking the entry out empties the spy, so that size() == 1 holds for the next round's signal
    // alone.
    EXPECT_EQ(finished.takeFirst().at(0).toInt(), 0);
    ASSERT_EQ(snackBar.size(), 1);
    EXPECT_EQ(snackBar.takeFirst().at(0).toString(), QStringLiteral("Không thể đánh dấu đã đọc. Vui lòng thử lại."));

    // The room id is percent-encoded as in the request path, where its "!" and ":" do not appear
    // as such. Only Alpha is refused: two of three rooms are marked and one is left over.
    transport->refused = {QStringLiteral("/rooms/") + QUrl::toPercentEncoding(alpha->roomId) + QStringLiteral("/read_markers")};
    model.markAllAsRead();
    ASSERT_TRUE(finished.size() == 1 || finished.wait(tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(finished.takeFirst().at(0).toInt(), 2);
    ASSERT_EQ(snackBar.size(), 1);
    EXPECT_EQ(snackBar.takeFirst().at(0).toString(),
              QStringLiteral("✓ Đã đánh dấu 2 cuộc trò chuyện là đã đọc. Không thể đánh dấu 1 cuộc trò chuyện còn lại. "
                             "Vui lòng thử lại."));
    EXPECT_TRUE(service.getRoomInfoById(alpha->roomId)->isUnread || service.getRoomInfoById(alpha->roomId)->unreadCount > 0)
        << "the server still has it unread";
}

// The same account while the server refuses its sync, so that no first sync comes.
class RoomListFirstSyncDevserverTest : public RoomListPaneDevserverTest {
protected:
    // The refusal is in place before the base class logs in; set afterwards, it could come too
    // late for the first sync. The url is checked here as well because the refusal is sent to it.
    void SetUp() override
    {
        ASSERT_FALSE(server_.url().isEmpty()) << server_.error().toStdString();
        tessaly::testing::refuseDevserverRequests(server_.url(), "/v3/sync",
                                                  {{"status", 500}, {"errcode", "M_UNKNOWN"}});
        RoomListPaneDevserverTest::SetUp();
    }
};

TEST_F(RoomListFirstSyncDevserverTest, UntilTheFirstSyncCameTheListSaysItIsLoadingNotThatThereAreNoRooms)
{
    ASSERT_NO_FATAL_FAILURE(showPane());
    QQuickItem* loading = tessaly::testing::findItem(pane_, QStringLiteral("roomListLoading"));
    QQuickItem* empty = tessaly::testing::findItem(pane_, QStringLiteral("roomListEmpty"));
    ASSERT_TRUE(loading && empty);
    // Two refused syncs: the list has had time to take the rooms the store holds, none.
    ASSERT_TRUE(QTest::qWaitFor([] { return core::ConnectivityService::instance().status().attempts >= 2; },
                                tessaly::testing::kAwaitCeilingMs));
    // A fresh frame, so that visibility is read after the bindings have taken in the refused
    // syncs.
    view_.window().grabWindow();
    EXPECT_TRUE(loading->isVisible());
    EXPECT_FALSE(empty->isVisible()) << empty->property("text").toString().toStdString();

    // From here a later sync attempt can succeed. The first room's row being drawn is enough to
    // show that the list left its loading state.
    tessaly::testing::clearDevserverRefusals(server_.url());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const std::vector<core::RoomInfo> rooms = core::MatrixRoomService::instance(session()).getRooms();
            return !rooms.empty() && rowOf(rooms.front().roomId) != nullptr;
        },
        tessaly::testing::kAwaitCeilingMs))
        << "the rooms of the first sync never showed";
    EXPECT_FALSE(loading->isVisible());
    EXPECT_FALSE(empty->isVisible());
}

} // namespace
} // namespace tessaly::features::home
