/*
 * Tests how receipt evidence survives a restart. An AppRun joins evidence, encrypted store and
 * history as one run of the app has them; a second AppRun over the same sealed data and keys plays
 * the next start. Recorded receipts reach the store when the shared flusher runs, and load brings
 * them back into fresh evidence. The last test holds the cipher open at a gate to make a flush
 * meet a load that is still running.
 */
#include "core/rooms/receipts/receipt_history.h"

#include "core/stores/encrypted_draft_store.h"
#include "tests/core/run_until.h"
#include "tests/core/stores/encrypted_store_fixture.h"
#include "tests/support/await_task.h"
#include "tests/support/next_signal.h"

#include <QCoroSignal>
#include <QDateTime>
#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using testing::awaitTask;
using Json = nlohmann::ordered_json;

constexpr qint64 kDayMs = 86'400'000;

// The native cipher, whose first opening waits until the gate opens.
class HeldOpenCipher final : public ReceiptCipher {
public:
    // opening is kept by reference and tells the test that decryption was reached, so the test's
    // variable must outlive the cipher.
    HeldOpenCipher(const QByteArray& key, bool& opening, std::shared_ptr<testing::OnceGate> gate)
        : native_(key), opening_(opening), gate_(std::move(gate))
    {
    }

    QCoro::Task<platform::crypto::MediaUploadSealed> seal(QByteArray plaintext) override
    {
        return native_.seal(std::move(plaintext));
    }
    QCoro::Task<QByteArray> open(platform::crypto::MediaUploadSealed sealed) override
    {
        // Only the first opening waits: the save opens the stored history too.
        if (!std::exchange(opening_, true))
            co_await qCoro(gate_.get(), &testing::OnceGate::opened);
        // The flag is set before the wait begins, so the test can see the opening while it is
        // held. Later openings find it true and go straight through.
        co_return co_await native_.open(std::move(sealed));
    }

private:
    NativeReceiptCipher native_;
    bool& opening_;
    std::shared_ptr<testing::OnceGate> gate_;
};

// One device's receipt history: the evidence and its store as one app run has them.
struct AppRun {
    AppRun(std::shared_ptr<const SealedBlobStorage> data, SecureDraftKeys keys, EncryptedDraftStore& flushers,
           qint64 now, ReceiptCipherFactory cipher = createReceiptCipher)
        : evidence([now] { return now; }), store(std::move(data), keys, std::move(cipher), [now] { return now; }),
          history(evidence, store, flushers)
    {
    }

    // Declared before the history, which is built from both, so they exist before it and are
    // destroyed after it.
    MessageReadEvidence evidence;
    EncryptedReceiptStore store;
    ReceiptHistory history;
};

class ReceiptHistoryTest : public EncryptedStoreTest {
protected:
    // Each call builds new evidence, store and history over the fixture's data and keys. What the
    // new run holds after load can therefore only come from sealed data.
    std::unique_ptr<AppRun> start()
    {
        auto run = std::make_unique<AppRun>(data, keys, flushers, now);
        EXPECT_TRUE(awaitTask(run->history.load(owner, [] { return true; })));
        return run;
    }

    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    EncryptedDraftStore flushers{data, keys};
};

TEST_F(ReceiptHistoryTest, ReceiptsOfTheLastSecondsAreSavedByTheFlushBeforeQuittingAndLoadedAtTheNextStart)
{
    auto first = start();
    // Records now - 5 up to now - 1 for one key. The evidence keeps the earliest and the three
    // latest, so now - 4 is missing from the expected times at the end.
    for (int i = 5; i >= 1; --i)
        first->evidence.record(QStringLiteral("!r:hs1"), {{"$e", {{"m.read", {{"@b:hs1", {{"ts", now - i}}}}}}}});
    // Older than 30 days: not restored, not saved again.
    first->evidence.restore({{QStringLiteral("!r:hs1"), QStringLiteral("global"), QStringLiteral("@c:hs1"),
                              QStringLiteral("$old"), now - 32 * kDayMs, now - 31 * kDayMs}});
    first->history.scheduleSave();
    EXPECT_TRUE(first->history.isSavePending());
    awaitTask(flushers.flushAll());
    EXPECT_FALSE(first->history.isDirty());
    const std::vector<ReceiptEntry> saved = first->evidence.snapshot();
    // The first run ends before the second starts, as in a real restart; the saved rows were
    // copied out beforehand.
    first.reset();

    auto second = start();
    EXPECT_EQ(second->evidence.snapshot(), saved);
    std::vector<qint64> times;
    for (const ReceiptEntry& row : saved)
        times.push_back(row.receiptTs);
    EXPECT_EQ(times, (std::vector<qint64>{now - 5, now - 3, now - 2, now - 1}));
}

TEST_F(ReceiptHistoryTest, AResetAccountIsNoLongerSavedByTheFlush)
{
    auto run = start();
    run->evidence.record(QStringLiteral("!r:hs1"), {{"$e", {{"m.read", {{"@b:hs1", {{"ts", now - 1}}}}}}}});
    run->history.scheduleSave();
    // Drops the pending save, so the flush that follows has nothing of this account to write and
    // the next start finds no receipts.
    run->history.reset();
    EXPECT_FALSE(run->history.isSavePending());
    awaitTask(flushers.flushAll());
    run.reset();
    EXPECT_TRUE(start()->evidence.snapshot().empty());
}

TEST_F(ReceiptHistoryTest, AFlushWaitsForTheLoadStillRunningAndSavesBothTheStoredAndTheNewReceipts)
{
    const auto receipt = [this](const char* eventId) -> Json {
        return {{eventId, {{"m.read", {{"@b:hs1", {{"ts", now - 1}}}}}}}};
    };
    auto first = start();
    // Both receipts have the same user and time and differ in the event, so the event ids show at
    // the end which of them survived.
    first->evidence.record(QStringLiteral("!r:hs1"), receipt("$stored"));
    first->history.scheduleSave();
    awaitTask(first->history.flush());
    first.reset();

    bool opening = false;
    auto gate = std::make_shared<testing::OnceGate>();
    AppRun held(data, keys, flushers, now, [&opening, gate](const QByteArray& key) -> std::unique_ptr<ReceiptCipher> {
        return std::make_unique<HeldOpenCipher>(key, opening, gate);
    });
    // The load stops inside the cipher until the gate opens. Waiting for opening makes sure that
    // it really got that far before the new receipt is recorded.
    auto load = held.history.load(owner, [] { return true; });
    ASSERT_TRUE(testing::runUntil([&opening] { return opening; }));
    // Quitting while the stored history is still being read.
    held.evidence.record(QStringLiteral("!r:hs1"), receipt("$new"));
    held.history.scheduleSave();
    // Started before the gate opens, so the flush meets the unfinished load. Had it saved at that
    // moment, $stored would not yet have been in the evidence.
    auto flush = flushers.flushAll();
    gate->open();
    EXPECT_TRUE(awaitTask(std::move(load)));
    awaitTask(std::move(flush));
    EXPECT_FALSE(held.history.isDirty());

    std::set<QString> events;
    for (const ReceiptEntry& row : start()->evidence.snapshot())
        events.insert(row.eventId);
    EXPECT_EQ(events, (std::set<QString>{QStringLiteral("$stored"), QStringLiteral("$new")}));
}

} // namespace
} // namespace tessaly::core
