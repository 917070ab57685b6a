/*
 * Exercises the ledger that decides which notification may be shown for an event, and the queue of
 * push requests in the same database. A claim hands out a token, and finishing with that token
 * marks the alert as shown or failed; promotions and tombstones then change what later claims may
 * do. The main cases run twice, against a file and against the memory fallback. The remaining
 * tests cover expiry, the row limit and the upgrade of an older file, and look into the database
 * through a second connection.
 */
#include "core/notifications/push_request_store.h"

#include "core/utils/debug_console.h"
#include "platform/storage/sqlite_database.h"
#include "tests/support/await_task.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using tessaly::testing::awaitTask;

const QString kLedgerRoom = QStringLiteral("!room:hs");
const QString kLedgerEvent = QStringLiteral("$event");
constexpr qint64 kLedgerStart = 1'700'000'000'000;

// A store over its own file (or none: the memory ledger) and a clock the test moves.
struct Ledger {
    // Both callbacks read members of this object. dir and now are declared before store, so they
    // exist before it is built and are destroyed after it. An empty path is what selects the
    // memory ledger.
    explicit Ledger(bool onDisk = true)
        : store([this, onDisk] { return onDisk ? dir.path() : QString(); }, [this] { return now; })
    {
    }
    // Opens a new connection to the store's file, so it is of use only for a ledger on disk.
    platform::SqliteDatabase file() const { return platform::SqliteDatabase((dir.path() + "/veska_push_queue.db").toStdString()); }
    qint64 rows() const
    {
        auto db = file();
        auto count = db.prepare("SELECT COUNT(*) FROM push_alert_claims");
        count.step();
        return count.int64(0);
    }

    QTemporaryDir dir;
    qint64 now = kLedgerStart;
    PushRequestStore store;
};

// The parameter is true for the database and false for the memory fallback.
class PushAlertLedgerTest : public ::testing::TestWithParam<bool> {};

TEST_P(PushAlertLedgerTest, OneClaimPerEventAFailureIsArmedOnceAndATombstoneBlocksEverything)
{
    Ledger ledger(GetParam());
    auto& store = ledger.store;
    // The capture starts before the first claim, so that the log line of the refused second claim
    // is caught.
    DebugConsoleCapture console;
    const std::optional<QString> first = awaitTask(store.claimUnknownAlert(kLedgerRoom, kLedgerEvent));
    ASSERT_TRUE(first);
    EXPECT_FALSE(awaitTask(store.claimUnknownAlert(kLedgerRoom, kLedgerEvent)));
    EXPECT_TRUE(console.lines().filter(QStringLiteral("decision=already_claimed_by_main")).size() == 1);
    // A pending claim may be updated only when the last argument allows it; once the alert has
    // been shown, the default is enough.
    EXPECT_FALSE(awaitTask(store.canUpdateClaim(kLedgerRoom, kLedgerEvent)));
    EXPECT_TRUE(awaitTask(store.canUpdateClaim(kLedgerRoom, kLedgerEvent, true)));
    EXPECT_EQ(awaitTask(store.summaryClaimState(kLedgerRoom, kLedgerEvent)), QStringLiteral("pending"));

    // After a first failure the event can be claimed once more. The clock moves on before that, so
    // that the token can show which time it carries.
    awaitTask(store.finishAlert(*first, false));
    ledger.now += 1'000;
    const std::optional<QString> second = awaitTask(store.claimUnknownAlert(kLedgerRoom, kLedgerEvent));
    ASSERT_TRUE(second);
    if (GetParam()) {
        // The token has three parts: a first part that stays the same, the attempt number and the
        // creation time. The time is still kLedgerStart, although the clock is 1,000 ms further.
        // Only the database run checks this form.
        EXPECT_EQ(*second, first->section(u':', 0, 0) + QStringLiteral(":2:") + QString::number(kLedgerStart))
            << "the second arming keeps the first one's time";
    }
    // This stands for a late answer to the first attempt. Were it accepted, the claim would count
    // as shown while the second attempt is still running.
    awaitTask(store.finishAlert(*first, true));
    EXPECT_EQ(awaitTask(store.summaryClaimState(kLedgerRoom, kLedgerEvent)), QStringLiteral("pending"))
        << "a token of an earlier arming changes nothing";
    awaitTask(store.finishAlert(*second, false));
    if (GetParam()) {
        EXPECT_FALSE(awaitTask(store.claimUnknownAlert(kLedgerRoom, kLedgerEvent))) << "failed for good after two failures";
    }

    const QString other = QStringLiteral("$other");
    const std::optional<QString> shown = awaitTask(store.claimUnknownAlert(kLedgerRoom, other));
    awaitTask(store.finishAlert(*shown, true));
    EXPECT_TRUE(awaitTask(store.canUpdateClaim(kLedgerRoom, other)));
    EXPECT_FALSE(awaitTask(store.isTombstoned(kLedgerRoom, other)));
    // The tombstone overrides an alert already shown: updates, new claims and promotions are
    // refused from here on. The summary check answers true, so the event counts as taken.
    awaitTask(store.tombstoneAlerts(other, kLedgerRoom));
    EXPECT_TRUE(awaitTask(store.isTombstoned(kLedgerRoom, other)));
    EXPECT_FALSE(awaitTask(store.canUpdateClaim(kLedgerRoom, other)));
    EXPECT_FALSE(awaitTask(store.claimUnknownAlert(kLedgerRoom, other)));
    EXPECT_FALSE(awaitTask(store.beginPromotionClaim(kLedgerRoom, other, QStringLiteral("@me:hs"))));
    EXPECT_TRUE(awaitTask(store.isClaimedBySummary(kLedgerRoom, other, std::nullopt)));
}

TEST_P(PushAlertLedgerTest, APromotionReplacesTheSummaryClaimOfItsEvent)
{
    Ledger ledger(GetParam());
    auto& store = ledger.store;
    const QString me = QStringLiteral("@me:hs");
    // A promotion needs a user id; an empty one is refused before anything is claimed.
    EXPECT_FALSE(awaitTask(store.beginPromotionClaim(kLedgerRoom, kLedgerEvent, QString())));
    // Claims and finishes as shown in one step, so the summary owns the event before the promotion
    // begins.
    awaitTask(store.finishAlert(*awaitTask(store.claimUnknownAlert(kLedgerRoom, kLedgerEvent)), true));
    EXPECT_TRUE(awaitTask(store.isClaimedBySummary(kLedgerRoom, kLedgerEvent, me)));

    const std::optional<QString> promotion = awaitTask(store.beginPromotionClaim(kLedgerRoom, kLedgerEvent, me));
    ASSERT_TRUE(promotion);
    awaitTask(store.finishPromotionClaim(*promotion, true));
    EXPECT_FALSE(awaitTask(store.isClaimedBySummary(kLedgerRoom, kLedgerEvent, std::nullopt))) << "the summary's claim is gone";
    EXPECT_FALSE(awaitTask(store.beginPromotionClaim(kLedgerRoom, kLedgerEvent, me))) << "shown once";

    const QString later = QStringLiteral("$later");
    const std::optional<QString> dropped = awaitTask(store.beginPromotionClaim(kLedgerRoom, later, me));
    // A promotion that was not shown leaves no claim behind, so the event has no state and not a
    // failed one.
    awaitTask(store.finishPromotionClaim(*dropped, false));
    EXPECT_EQ(awaitTask(store.summaryClaimState(kLedgerRoom, later)), std::nullopt);
}

TEST_P(PushAlertLedgerTest, ATombstoneOfAnEventAloneIsAPlaceholderWithoutRoom)
{
    Ledger ledger(GetParam());
    auto& store = ledger.store;
    // Without a room the tombstone is kept under an empty room id. A lookup with that empty id
    // finds it, but a claim for the event in a named room does not.
    awaitTask(store.tombstoneAlerts(kLedgerEvent, std::nullopt));
    EXPECT_TRUE(awaitTask(store.isTombstoned(QString(), kLedgerEvent)));
    EXPECT_TRUE(awaitTask(store.claimUnknownAlert(kLedgerRoom, kLedgerEvent))) << "the placeholder names no room";
    // A room without an event tombstones the claims the ledger holds for that room, among them the
    // one just made.
    awaitTask(store.tombstoneAlerts(std::nullopt, kLedgerRoom));
    EXPECT_TRUE(awaitTask(store.isTombstoned(kLedgerRoom, kLedgerEvent)));
    awaitTask(store.clearAll());
    EXPECT_FALSE(awaitTask(store.isTombstoned(kLedgerRoom, kLedgerEvent)));
}

// Bool() runs the suite with false and true, and the generator gives the two runs readable names.
INSTANTIATE_TEST_SUITE_P(DiskAndMemory, PushAlertLedgerTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Database" : "MemoryFallback"; });

TEST(PushAlertLedgerLimitsTest, ClaimsExpireAfterSevenDaysAndTheLedgerKeepsTheNewest4096)
{
    Ledger ledger;
    auto& store = ledger.store;
    awaitTask(store.finishAlert(*awaitTask(store.claimUnknownAlert(kLedgerRoom, kLedgerEvent)), true));
    // The age is now exactly the lifetime, which still counts as valid. The claim for $fresh gives
    // the store an occasion to drop expired rows, and the first claim has to survive it.
    ledger.now += PushRequestStore::kClaimLifetimeMs;
    awaitTask(store.claimUnknownAlert(kLedgerRoom, QStringLiteral("$fresh")));
    EXPECT_FALSE(awaitTask(store.claimUnknownAlert(kLedgerRoom, kLedgerEvent))) << "exactly seven days old stays";
    // One millisecond more and the old claim is gone. The new claim takes its place and is 1 ms
    // younger than $fresh, which leaves $fresh as the oldest row.
    ledger.now += 1;
    EXPECT_TRUE(awaitTask(store.claimUnknownAlert(kLedgerRoom, kLedgerEvent))) << "older than seven days is gone";

    {
        auto db = ledger.file();
        auto insert = db.prepare("INSERT INTO push_alert_claims (scope_hash, event_id, room_id, state, attempts, "
                                 "created_at_ms) VALUES (?1, ?1, '!fill:hs', 'shown', 1, ?2)");
        // Two rows exist, so the fill starts at i = 2 and ends when the table holds kMaxClaims
        // rows. Each filler is stamped now + i, later than both real claims, so none of them is
        // the oldest.
        for (int i = ledger.rows(); i < PushRequestStore::kMaxClaims; ++i) {
            insert.bind(1, std::string_view(QStringLiteral("fill%1").arg(i).toStdString())).bind(2, std::int64_t(ledger.now + i));
            insert.run();
            // The statement has to be reset after each run before it can be bound and run again.
            insert.reset();
        }
    }
    ASSERT_EQ(ledger.rows(), PushRequestStore::kMaxClaims);
    // Moves the clock past the stamps of the fillers, so the next claim is the newest row and the
    // limit removes the oldest one.
    ledger.now += 10'000;
    ASSERT_TRUE(awaitTask(store.claimUnknownAlert(kLedgerRoom, QStringLiteral("$newest"))));
    EXPECT_EQ(ledger.rows(), PushRequestStore::kMaxClaims);
    EXPECT_EQ(awaitTask(store.summaryClaimState(kLedgerRoom, QStringLiteral("$fresh"))), std::nullopt)
        << "the single oldest row went first";
    EXPECT_EQ(awaitTask(store.summaryClaimState(kLedgerRoom, kLedgerEvent)), QStringLiteral("pending"));
}

TEST(PushRequestStoreFileTest, AnEmptyFileGetsVersion3AndAnOlderLedgerGetsItsMissingColumns)
{
    QTemporaryDir dir;
    const std::string path = (dir.path() + "/veska_push_queue.db").toStdString();
    {
        // Builds a version 2 file whose claims table has no event_id or room_id column. The
        // connection closes at the end of the block, before the store opens the same path.
        platform::SqliteDatabase old(path);
        old.exec("CREATE TABLE push_alert_claims (scope_hash TEXT PRIMARY KEY, state TEXT NOT NULL, "
                 "attempts INTEGER NOT NULL, created_at_ms INTEGER NOT NULL)");
        old.exec("CREATE TABLE push_requests (event_id TEXT PRIMARY KEY, room_id TEXT NOT NULL, user_id TEXT NOT NULL, "
                 "status TEXT NOT NULL, retries INTEGER NOT NULL DEFAULT 0, pushed_at_ms INTEGER NOT NULL)");
        old.exec("PRAGMA user_version = 2");
    }
    PushRequestStore store([&] { return dir.path(); }, [] { return kLedgerStart; });
    // This claim can succeed only if the missing columns were added on opening, as the ledger
    // stores the event and room of a claim.
    ASSERT_TRUE(awaitTask(store.claimUnknownAlert(kLedgerRoom, kLedgerEvent)));
    EXPECT_TRUE(awaitTask(store.enqueue(kLedgerEvent, kLedgerRoom, QStringLiteral("@me:hs"))));
    // The three tuples leave the event, the room and the user empty in turn; a request lacking one
    // of them is not queued.
    for (const auto& [e, r, u] : {std::tuple{QString(), kLedgerRoom, QStringLiteral("@me:hs")},
                                  {kLedgerEvent, QString(), QStringLiteral("@me:hs")}, {kLedgerEvent, kLedgerRoom, QString()}})
        EXPECT_FALSE(awaitTask(store.enqueue(e, r, u)));
    platform::SqliteDatabase db(path);
    EXPECT_EQ(db.userVersion(), 3);
    // sqlite_master lists a database's tables and indexes, so a count of 1 shows that the upgrade
    // also made the index.
    auto index = db.prepare("SELECT COUNT(*) FROM sqlite_master WHERE name = 'idx_push_alert_claims_event_id'");
    index.step();
    EXPECT_EQ(index.int64(0), 1);

    // A new directory has no database file yet, so here the store creates the schema itself and
    // goes straight to version 3.
    QTemporaryDir fresh;
    PushRequestStore created([&] { return fresh.path(); }, [] { return kLedgerStart; });
    EXPECT_TRUE(awaitTask(created.enqueue(kLedgerEvent, kLedgerRoom, QStringLiteral("@me:hs"))));
    platform::SqliteDatabase createdDb((fresh.path() + "/veska_push_queue.db").toStdString());
    EXPECT_EQ(createdDb.userVersion(), 3);
    auto row = createdDb.prepare("SELECT status, retries, pushed_at_ms FROM push_requests WHERE event_id = ?1");
    row.bind(1, std::string_view("$event"));
    ASSERT_TRUE(row.step());
    EXPECT_EQ(row.text(0), "pending");
    // The queue stamps the request with the injected clock, not with the system time.
    EXPECT_EQ(row.int64(2), kLedgerStart);
}

} // namespace
} // namespace tessaly::core
