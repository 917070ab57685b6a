/*
 * Checks how room contexts for notifications are kept in a SQLite file and how a debounced writer
 * fills that file. The store tests pass their own clock value to each read and purge, and one
 * opens the database directly to plant rows the store would not write itself. The writer test
 * drives the event loop through a signal spy, because rows reach the store only once the delayed
 * flush has run.
 */
#include "core/notifications/notification_context_store.h"
#include "core/notifications/notification_context_writer.h"

#include "platform/storage/sqlite_database.h"
#include "tests/core/temporary_preferences.h"
#include "tests/support/await_task.h"
#include "tests/support/await_ceiling.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

constexpr qint64 kContextNow = 1'700'000'000'000;

NotificationRoomContext context(const char* roomId, const char* name, qint64 at)
{
    return {QString::fromLatin1(roomId), QString::fromUtf8(name), std::nullopt, false, at};
}

TEST(NotificationContextStoreTest, KeepsThirtyDaysAndReadsOnlyWellFormedRows)
{
    QTemporaryDir dir;
    NotificationContextStore store([&] { return dir.path(); });
    const qint64 day = 86'400'000;
    // The two rows straddle the limit: at kContextNow the first is exactly 30 days old and still
    // counts as fresh, while the second is one second older and does not.
    store.upsertAll({context("!fresh:hs", "  Nhóm A ", kContextNow - 30 * day), context("!stale:hs", "Cũ", kContextNow - 30 * day - 1'000)});
    const auto fresh = store.readFresh(QStringLiteral("!fresh:hs"), kContextNow);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->displayName, QStringLiteral("  Nhóm A ")) << "stored untrimmed";
    EXPECT_EQ(NotificationRoomContextPolicy::titleFor(*fresh), QStringLiteral("Nhóm A"));
    EXPECT_FALSE(store.readFresh(QStringLiteral("!stale:hs"), kContextNow));
    // The return value is the number of rows deleted, so the second purge finds nothing left to
    // remove.
    EXPECT_EQ(store.purgeExpired(kContextNow), 1);
    EXPECT_EQ(store.purgeExpired(kContextNow), 0);
    // A name that starts with @ once trimmed looks like a user id and is not shown; the fixed
    // title stands in for it.
    EXPECT_EQ(NotificationRoomContextPolicy::titleFor(context("!x", " @someone:hs", kContextNow)), QStringLiteral("Tessaly@Orvex"));

    {
        // The inner scope closes this second connection before the store reads again. The inserts
        // name no columns, so they depend on the table's column order.
        platform::SqliteDatabase db((dir.path() + "/veska_notification_context.db").toStdString());
        EXPECT_EQ(db.userVersion(), 1);
        db.exec("INSERT INTO notification_room_context VALUES ('!two:hs', 'Hai', X'05', 2, 1700000000000)");
        db.exec("INSERT INTO notification_room_context VALUES ('!blank:hs', '', NULL, 1, 1700000000000)");
    }
    const auto odd = store.readFresh(QStringLiteral("!two:hs"), kContextNow);
    ASSERT_TRUE(odd);
    EXPECT_FALSE(odd->isDirect);
    EXPECT_EQ(odd->avatarMxc, std::nullopt) << "an avatar that is no text";
    EXPECT_FALSE(store.readFresh(QStringLiteral("!blank:hs"), kContextNow));
}

TEST(NotificationContextWriterTest, WritesOnlyChangedRoomsAfterTheBurstAndSkipsSpacesAndBlankNames)
{
    QTemporaryDir dir;
    NotificationContextStore store([&] { return dir.path(); });
    // This writer stamps rows with the real clock, which may be past now by the time it flushes.
    // The later reads use now + 60'000 so that the row's time is not ahead of the reading time.
    NotificationContextWriter writer(store, [] { return QDateTime::currentMSecsSinceEpoch(); });
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    std::vector<NotificationContextRoom> rooms{
        {QStringLiteral("!a:hs"), QStringLiteral("An"), std::nullopt, true, false},
        {QStringLiteral("!space:hs"), QStringLiteral("Không gian"), std::nullopt, false, true},
        {QStringLiteral("!blank:hs"), QStringLiteral("   "), std::nullopt, false, false},
    };
    QSignalSpy flushed(&writer, &NotificationContextWriter::flushed);
    writer.scheduleWrite(rooms);
    EXPECT_FALSE(store.readFresh(QStringLiteral("!a:hs"), now)) << "nothing before the debounce";
    ASSERT_TRUE(flushed.wait(tessaly::testing::kAwaitCeilingMs));
    // The signal carries the number of rows written: 1 of the 3 rooms, as the space and the blank
    // name are left out.
    EXPECT_EQ(flushed.takeFirst().at(0).toInt(), 1);
    const auto written = store.readFresh(QStringLiteral("!a:hs"), now + 60'000);
    ASSERT_TRUE(written);
    EXPECT_TRUE(written->isDirect);
    EXPECT_FALSE(store.readFresh(QStringLiteral("!space:hs"), now + 60'000));
    EXPECT_FALSE(store.readFresh(QStringLiteral("!blank:hs"), now + 60'000));

    // The same list again writes nothing: the row deleted behind its back stays gone.
    store.deleteRoom(QStringLiteral("!a:hs"));
    writer.scheduleWrite(rooms);
    ASSERT_TRUE(flushed.wait(tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(flushed.takeFirst().at(0).toInt(), 0);
    EXPECT_FALSE(store.readFresh(QStringLiteral("!a:hs"), now + 60'000));
    // Leaving a room forgets the signatures, so the next list writes every room.
    tessaly::testing::awaitTask(writer.removeRoom(QStringLiteral("!gone:hs")));
    // Removing an unrelated room is enough to reset the comparison, so the unchanged list writes
    // the row for !a:hs again.
    writer.scheduleWrite(rooms);
    ASSERT_TRUE(flushed.wait(tessaly::testing::kAwaitCeilingMs));
    EXPECT_EQ(flushed.takeFirst().at(0).toInt(), 1);
    EXPECT_TRUE(store.readFresh(QStringLiteral("!a:hs"), now + 60'000));
}

} // namespace
} // namespace tessaly::core
