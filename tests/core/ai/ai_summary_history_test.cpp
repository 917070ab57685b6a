/*
 * Tests the encrypted per-user history of AI summaries, the notifier that shows it and the filter
 * that searches it. The service writes through a vault over the fixture's fake data and key
 * stores, so a test can look at the raw blob, plant entries or make a write fail. A successful
 * change emits a signal with the user id, which the notifier follows. The signal arrives after the
 * call that caused it, so tests wait for it or run the queued calls before counting.
 */
#include "core/ai/ai_summary_history_notifier.h"
#include "core/ai/ai_summary_history_service.h"

#include "core/stores/stored_blob.h"
#include "core/utils/debug_console.h"
#include "tests/core/run_until.h"
#include "tests/core/stores/encrypted_store_fixture.h"
#include "tests/support/await_task.h"
#include "tests/support/next_turn.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using testing::awaitTask;

const QString kUser = QStringLiteral("@an:hs1.example");
// A QDateTime built without a zone is in local time, so the expected JSON derives its milliseconds
// from this value instead of spelling out a number.
const QDateTime kStart(QDate(2026, 3, 10), QTime(9, 0));

class AISummaryHistoryTest : public EncryptedStoreTest {
protected:
    std::unique_ptr<EncryptedJsonVault> sealedVault()
    {
        return std::make_unique<EncryptedJsonVault>(QStringLiteral("ai_summary_history"), data, keys);
    }
    std::optional<AISummaryRecord> add(const QString& content, const QString& room = QStringLiteral("!a:hs1"),
                                       const QString& user = kUser)
    {
        return awaitTask(history.add(user, room, QStringLiteral("Phòng A"), 12, content));
    }
    QList<AISummaryRecord> load() { return awaitTask(history.load(kUser)); }
    // Writes raw entries as another version of the app might have left them.
    void storeRaw(const char* json)
    {
        // The same vault name, data and keys as the service's own vault, so the service finds what
        // is written here.
        EncryptedJsonVault raw(QStringLiteral("ai_summary_history"), data, keys);
        const StoreJson value = StoreJson::parse(json);
        awaitTask(raw.update(kUser, [value](const std::optional<StoreJson>&) { return value; }));
    }

    DebugConsoleCapture console;
    // The service's clock. Tests move time by assigning it, and it is declared before history
    // because the callback reads it.
    QDateTime now = kStart;
    AISummaryHistoryService history{sealedVault(), [this] { return now; }};
    // Declared after history: the spy needs the service alive when it connects.
    QSignalSpy changes{&history, &AISummaryHistoryService::changes};
};

TEST_F(AISummaryHistoryTest, ASummaryIsStoredTrimmedAndSealed)
{
    const std::optional<AISummaryRecord> record = add(QStringLiteral("\n  Báo cáo quý đã chốt.  \n"));
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->content, QStringLiteral("Báo cáo quý đã chốt."));
    EXPECT_EQ(record->at, kStart);
    // A UUID as text without braces: 32 hex digits and 4 hyphens.
    EXPECT_EQ(record->id.size(), 36);
    EXPECT_EQ(load(), QList<AISummaryRecord>{*record});
    ASSERT_TRUE(testing::runUntil([&] { return changes.count() == 1; }));
    EXPECT_EQ(changes.at(0).at(0).toString(), kUser);

    // Used only to work out the namespace, so the sealed blob can be read from the data store
    // directly.
    EncryptedJsonVault other(QStringLiteral("ai_summary_history"), data, keys);
    const QString blob = stored(QStringLiteral("veska_vault_v1_") + other.namespaceFor(kUser)).value_or(QString());
    EXPECT_FALSE(blob.isEmpty());
    EXPECT_FALSE(blob.contains(QStringLiteral("chốt")));
    EXPECT_EQ(record->toJson().dump(), R"({"id":")" + record->id.toStdString()
                                           + R"(","roomId":"!a:hs1","roomName":"Phòng A","at":)"
                                           + std::to_string(kStart.toMSecsSinceEpoch())
                                           + R"(,"count":12,"content":"Báo cáo quý đã chốt."})");
}

TEST_F(AISummaryHistoryTest, AnEmptyUserOrTextStoresNothing)
{
    EXPECT_EQ(add(QStringLiteral(" \n\t "), QStringLiteral("!a:hs1")), std::nullopt);
    EXPECT_EQ(add(QStringLiteral("Có nội dung"), QStringLiteral("!a:hs1"), QString()), std::nullopt);
    EXPECT_TRUE(load().isEmpty());
    // Neither the rejected adds nor the load of an absent history created an encryption key.
    EXPECT_TRUE(secure.values.isEmpty());
    // Runs anything still queued first, so a late announcement would be counted.
    testing::runQueuedCalls();
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(AISummaryHistoryTest, TheNewest200AreKeptNewestFirst)
{
    // Adds 201 summaries, numbered 0 to 200 and a minute apart. Number 0 is pushed out, which
    // leaves 200 first and 1 last, and the distinct times let the order be checked with a strict
    // comparison.
    for (int i = 0; i < AISummaryHistoryService::kMaxRecords + 1; ++i) {
        now = kStart.addSecs(i * 60);
        ASSERT_TRUE(add(QStringLiteral("Tóm tắt %1").arg(i)).has_value());
    }
    const QList<AISummaryRecord> records = load();
    ASSERT_EQ(records.size(), AISummaryHistoryService::kMaxRecords);
    EXPECT_EQ(records.first().content, QStringLiteral("Tóm tắt 200"));
    EXPECT_EQ(records.last().content, QStringLiteral("Tóm tắt 1"));
    EXPECT_TRUE(std::is_sorted(records.begin(), records.end(),
                               [](const AISummaryRecord& a, const AISummaryRecord& b) { return a.at > b.at; }));
}

TEST_F(AISummaryHistoryTest, InvalidEntriesAreDroppedOneByOne)
{
    // Only "a" and "e" survive. A missing id, a time given as text, a count given as text and an
    // entry that is no object each drop that one entry.
    storeRaw(R"([{"id":"a","at":1000,"content":"giữ","roomId":5,"count":3.9},
                 {"at":2000,"content":"không id"},
                 {"id":"c","at":"3000","content":"at là chuỗi"},
                 {"id":"d","at":4000,"content":"count sai","count":"7"},
                 "không phải đối tượng",
                 {"id":"e","at":5000,"content":"mới hơn"}])");
    const QList<AISummaryRecord> records = load();
    ASSERT_EQ(records.size(), 2);
    // "e" was stored last but has the later time, so loading sorts by time and does not keep the
    // stored order.
    EXPECT_EQ(records[0].id, QStringLiteral("e"));
    EXPECT_EQ(records[0].count, 0);
    EXPECT_EQ(records[0].roomName, QString());
    // A numeric room id is turned into text and 3.9 is cut to 3, while a missing count reads as 0.
    EXPECT_EQ(records[1].roomId, QStringLiteral("5"));
    EXPECT_EQ(records[1].count, 3);

    // A stored value that is not a list reads as an empty history, and the next add replaces it.
    storeRaw(R"({"not":"an array"})");
    EXPECT_TRUE(load().isEmpty());
    ASSERT_TRUE(add(QStringLiteral("thay thế")).has_value());
    EXPECT_EQ(load().size(), 1);
}

TEST_F(AISummaryHistoryTest, AFailedWriteGivesNothingAndAnnouncesNothing)
{
    // Makes the store refuse one write. add() reports this as an empty result and one console
    // line, not as an exception.
    data->refusals = 1;
    EXPECT_EQ(add(QStringLiteral("không lưu được")), std::nullopt);
    ASSERT_EQ(console.lines().size(), 1);
    EXPECT_TRUE(console.lines().first().startsWith(QStringLiteral("⚠️ AISummaryHistoryService: không lưu được: ")));
    testing::runQueuedCalls();
    EXPECT_EQ(changes.count(), 0);
}

TEST_F(AISummaryHistoryTest, DeletingAndClearingReachTheNotifier)
{
    const AISummaryRecord first = *add(QStringLiteral("một"));
    now = kStart.addSecs(60);
    const AISummaryRecord second = *add(QStringLiteral("hai"));
    AISummaryHistoryNotifier notifier(kUser, history);
    ASSERT_TRUE(testing::runUntil([&] { return notifier.value().has_value(); }));
    EXPECT_EQ(*notifier.value(), (QList<AISummaryRecord>{second, first}));

    // Delivers the announcements of the two adds before the spy is cleared; otherwise they would
    // be counted with the removal below.
    testing::runQueuedCalls();
    changes.clear();
    // Removing an unknown id deletes nothing but is still announced once.
    awaitTask(notifier.remove(QStringLiteral("không có")));
    ASSERT_TRUE(testing::runUntil([&] { return changes.count() == 1; }));
    EXPECT_EQ(load().size(), 2);

    awaitTask(notifier.remove(first.id));
    ASSERT_TRUE(testing::runUntil([&] { return notifier.value()->size() == 1; }));
    EXPECT_EQ(notifier.value()->first(), second);

    // The first clear is refused and throws without an announcement, the second succeeds, so the
    // spy ends at 1.
    data->removalRefusals = 1;
    changes.clear();
    EXPECT_ANY_THROW(awaitTask(notifier.clear()));
    awaitTask(notifier.clear());
    ASSERT_TRUE(testing::runUntil([&] { return notifier.value()->isEmpty(); }));
    EXPECT_EQ(changes.count(), 1);
    // Clearing removes the user's encryption key along with the data.
    EXPECT_TRUE(secure.values.isEmpty());
}

TEST_F(AISummaryHistoryTest, WithoutAUserTheNotifierIsEmptyAtOnce)
{
    add(QStringLiteral("của người khác"));
    AISummaryHistoryNotifier notifier(std::nullopt, history);
    // Checked without waiting: with no user there is nothing to load, and the value is an empty
    // list from the start.
    ASSERT_TRUE(notifier.value().has_value());
    EXPECT_TRUE(notifier.value()->isEmpty());
}

// The content doubles as the id, so the cases below can name their expected records by readable
// text.
AISummaryRecord record(const char* roomId, const char* roomName, const char* content)
{
    return {.id = QString::fromUtf8(content), .roomId = QString::fromUtf8(roomId),
            .roomName = QString::fromUtf8(roomName), .content = QString::fromUtf8(content)};
}

TEST(FilterSummaryRecordsTest, QueryAndRoomCombine)
{
    const QList<AISummaryRecord> records{
        record("!a", "Kinh doanh", "Chốt báo cáo quý"),
        record("!b", "Kỹ thuật", "bao cao loi he thong"),
        record("!a", "Kinh doanh", "Lịch họp"),
        record("", "", "báo cáo không phòng"),
    };
    struct Case {
        const char* query;
        // No value means all rooms, while an empty string selects the records that have no room.
        std::optional<QString> room;
        QStringList ids;
    };
    // Queries are trimmed and ignore case but respect diacritics: "  BÁO cáo  " finds "báo cáo"
    // and not "bao cao". A blank query matches everything, and "KINH" matches through the room
    // name. When a room is given as well, both conditions must hold, so "báo" in "!a" leaves out
    // the record without a room.
    const QList<Case> cases{
        {"  BÁO cáo  ", std::nullopt, {"Chốt báo cáo quý", "báo cáo không phòng"}},
        {"bao cao", std::nullopt, {"bao cao loi he thong"}},
        {"   ", std::nullopt, {"Chốt báo cáo quý", "bao cao loi he thong", "Lịch họp", "báo cáo không phòng"}},
        {"", QStringLiteral("!a"), {"Chốt báo cáo quý", "Lịch họp"}},
        {"KINH", std::nullopt, {"Chốt báo cáo quý", "Lịch họp"}},
        {"báo", QStringLiteral("!a"), {"Chốt báo cáo quý"}},
        {"", QString(), {"báo cáo không phòng"}},
    };
    for (const Case& c : cases) {
        QStringList ids;
        for (const AISummaryRecord& r : filterSummaryRecords(records, QString::fromUtf8(c.query), c.room))
            ids << r.id;
        EXPECT_EQ(ids, c.ids) << c.query;
    }
}

} // namespace
} // namespace tessaly::core
