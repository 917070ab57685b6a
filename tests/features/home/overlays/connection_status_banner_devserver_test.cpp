/*
 * Checks the connection banner against a real server that is stopped, frozen or answering while
 * the local store refuses writes. Each test shows the overlay in a signed-in session, breaks one
 * thing, waits for the banner's text and then repairs it. The running sync drives the banner, so
 * the tests wait for its controller's state and do not set it. The last test also checks that data
 * refused by the store arrives once writing works again.
 */
#include "features/home/overlays/connection_status_banner_controller.h"
#include "platform/matrix/matrix_store.h"
#include "tests/features/home/overlays/signed_in_overlay_fixture.h"

#include <QElapsedTimer>
#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>
#include <iostream>
#include <set>

namespace tessaly::features::home {
namespace {

using ConnectionStatusBannerDevserverTest = testing::SignedInOverlayTest;

TEST_F(ConnectionStatusBannerDevserverTest, AStoppedServerShowsTheBannerWithItsAttemptsUntilItIsBack)
{
    ASSERT_NO_FATAL_FAILURE(show("ConnectionStatusBannerWrapper"));
    auto* banner = scene_->findChild<ConnectionStatusBannerController*>(QStringLiteral("connectionStatusController"));
    auto* strip = scene_->findChild<QQuickItem*>(QStringLiteral("connectionStatusStrip"));
    ASSERT_TRUE(banner && strip);
    // Collects the texts as they change, since polling could miss one that is soon replaced.
    // context is declared after texts, so the connection ends before the list is destroyed.
    QStringList texts;
    QObject context;
    QObject::connect(banner, &ConnectionStatusBannerController::changed, &context, [&] {
        if (banner->shown())
            texts.append(banner->text());
    });
    EXPECT_FALSE(strip->isVisible());
    // Read while the server runs: it has to come back on the same port, because the session keeps
    // the address it signed in with.
    const int serverPort = port();

    stopServer();
    // Three failures give two texts, for attempts 2 and 3, because the first failure shows
    // nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return banner->attempts() >= 3; }, tessaly::testing::kAwaitCeilingMs)) << "no failed syncs";
    ASSERT_GE(texts.size(), 2);
    EXPECT_EQ(texts[0], QStringLiteral("Mất kết nối tới máy chủ Tessaly • Đang thử kết nối lại (lần 2)..."))
        << "shown from the second failure in a row";
    EXPECT_EQ(texts[1], QStringLiteral("Mất kết nối tới máy chủ Tessaly • Đang thử kết nối lại (lần 3)..."));
    EXPECT_TRUE(strip->isVisible());

    ASSERT_TRUE(startServer(serverPort));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !banner->shown(); }, tessaly::testing::kAwaitCeilingMs)) << "the sync never came back";
    // The controller drops its state first and the strip stays visible while it slides out, hence
    // a second wait on the item itself.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !strip->isVisible(); },
                                tessaly::testing::kAwaitCeilingMs))
        << "the strip did not slide out";
}

TEST_F(ConnectionStatusBannerDevserverTest, AFrozenServerShowsTheBannerAndTheSyncComesBackAsSoonAsItAnswers)
{
    ASSERT_NO_FATAL_FAILURE(show("ConnectionStatusBannerWrapper"));
    auto* banner = scene_->findChild<ConnectionStatusBannerController*>(QStringLiteral("connectionStatusController"));
    ASSERT_NE(banner, nullptr);
    EXPECT_FALSE(banner->shown());

    // Unlike a stopped server, a frozen one answers nothing, so the failures come from time-outs
    // and take longer; the wait gets twice the usual ceiling.
    server_->freeze();
    QElapsedTimer clock;
    clock.start();
    // The poll under way outlives its time-out and margin, the retry its margin: the second failure shows.
    ASSERT_TRUE(QTest::qWaitFor([&] { return banner->shown(); }, 2 * tessaly::testing::kAwaitCeilingMs))
        << "a server that answers nothing never showed";
    const qint64 shownMs = clock.elapsed();
    EXPECT_EQ(banner->text(), QStringLiteral("Mất kết nối tới máy chủ Tessaly • Đang thử kết nối lại (lần 2)..."));

    server_->thaw();
    clock.restart();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !banner->shown(); }, tessaly::testing::kAwaitCeilingMs))
        << "the sync never came back";
    std::cout << "banner " << shownMs << " ms after the server froze; gone " << clock.elapsed()
              << " ms after it answered again\n";
}

TEST_F(ConnectionStatusBannerDevserverTest, AStoreThatTakesNoWritesShowsItsErrorAndKeepsItsPositionUntilItStores)
{
    ASSERT_NO_FATAL_FAILURE(show("ConnectionStatusBannerWrapper"));
    auto* banner = scene_->findChild<ConnectionStatusBannerController*>(QStringLiteral("connectionStatusController"));
    ASSERT_NE(banner, nullptr);
    platform::matrix::MatrixClient& client = session().client();
    platform::matrix::MatrixStore& store = client.database();
    // The sync position before the disturbance, against which the test later sees whether the
    // store moved on.
    const std::optional<std::string> position = store.nextBatch();
    std::set<std::string> announcedRooms;
    QObject context;
    // Notes the rooms the client announces, which shows that a sync's data arrived even though the
    // store could not keep it.
    QObject::connect(&client, &platform::matrix::MatrixClient::synced, &context,
                     [&](const platform::matrix::SyncChanges& changes) {
                         for (const auto& room : changes.rooms)
                             announcedRooms.insert(room.roomId);
                     });
    // Another connection holds the write lock: every write of the store fails.
    std::optional<platform::SqliteDatabase> locker(std::in_place, store.path());
    // IMMEDIATE takes SQLite's write lock at once; a plain BEGIN would wait for the first write
    // and block nothing.
    locker->exec("BEGIN IMMEDIATE");

    // Created on the server, which the lock does not touch, so the next sync brings a room that
    // the store cannot write.
    const std::string roomId = tessaly::testing::awaitTask(client.api()->createRoom({{"name", "Kho khoá"}}));
    // The store may already refuse a sync that came before the room's.
    ASSERT_TRUE(QTest::qWaitFor([&] { return announcedRooms.contains(roomId) && banner->shown(); },
                                tessaly::testing::kAwaitCeilingMs))
        << "shown: " << banner->shown() << ", what arrived announced: " << announcedRooms.contains(roomId);
    EXPECT_EQ(banner->text(), QStringLiteral("Không thể lưu dữ liệu: lỗi ghi bộ nhớ"));
    EXPECT_FALSE(store.room(roomId).has_value());
    // Had the position moved on, later syncs would start behind the room's data and the room would
    // be missing from the store for good.
    EXPECT_EQ(store.nextBatch(), position) << "a position was stored for data that was not";

    // Destroying the connection ends its open transaction and with it the lock.
    locker.reset();
    // A new event gives the sync something fresh to bring and store.
    tessaly::testing::awaitTask(client.api()->sendMessageEvent(roomId, "m.room.message", "after-lock",
                                                               {{"msgtype", "m.text"}, {"body", "lại lưu được"}}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !banner->shown(); }, tessaly::testing::kAwaitCeilingMs))
        << "the store never caught up";
    // The room that was refused before is now stored, and the position has moved together with it.
    EXPECT_TRUE(store.room(roomId).has_value());
    EXPECT_NE(store.nextBatch(), position);
}

} // namespace
} // namespace tessaly::features::home
