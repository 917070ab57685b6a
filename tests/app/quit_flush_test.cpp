#include "app/quit_flush.h"
#include "core/stores/encrypted_draft_store.h"
#include "core/voip/webrtc_service.h"
#include "platform/storage/sqlite_database.h"
#include "tests/support/await_task.h"
#include "tests/support/fake_webrtc_engine.h"
#include "tests/support/next_signal.h"

#include <QCoroTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace tessaly::app {
namespace {

using namespace std::chrono_literals;

TEST(QuitFlushTest, TheDraftStoreFlushersFinishBeforeTheQuitGoesOn)
{
    bool saved = false;
    auto& drafts = core::EncryptedDraftStore::instance();
    const int id = drafts.registerFlusher([&saved]() -> QCoro::Task<void> {
        QTimer later;
        later.start(20ms);
        co_await later;
        saved = true;
    });
    runBeforeQuit([&drafts] { return drafts.flushAll(); }, 5s);
    drafts.unregisterFlusher(id);
    EXPECT_TRUE(saved);
}

// Timers fire in the order of their deadlines: one of half the limit started
// first fires before the limit's own, so it finds the quit still held.
TEST(QuitFlushTest, AFlushThatNeverEndsHoldsTheQuitOnlyUntilTheLimit)
{
    auto gate = std::make_shared<testing::OnceGate>();
    auto ended = std::make_shared<bool>(false);
    bool heldAtHalfLimit = false;
    QObject context;
    QTimer::singleShot(25ms, &context, [&] { heldAtHalfLimit = true; });
    runBeforeQuit(
        [gate, ended]() -> QCoro::Task<void> {
            co_await gate->opens();
            *ended = true;
        },
        50ms);
    EXPECT_TRUE(heldAtHalfLimit);
    EXPECT_FALSE(*ended);
    // The flush that ends late finds its wait still there.
    gate->open();
}

// The host ends its loop, then drops its plug-ins, and only then do the
// app's state holders go, a call manager among them disposing of its media.
TEST(QuitFlushTest, ACallsMediaIsReleasedAndTheEngineLetGoBeforeTheHostDropsIt)
{
    auto& media = core::WebRTCService::instance();
    auto engine = std::make_unique<testing::FakeWebRtcEngine>();
    media.setEngine(engine.get());
    testing::awaitTask(media.createOffer(true));
    ASSERT_TRUE(media.hasPeerConnection());
    flushBeforeQuit();
    EXPECT_FALSE(media.hasPeerConnection());
    EXPECT_EQ(media.localRenderer(), nullptr);
    ASSERT_EQ(engine->connections.size(), 1u);
    EXPECT_TRUE(engine->connections.front()->closed);
    ASSERT_EQ(engine->capturedStreams.size(), 1u);
    EXPECT_TRUE(engine->capturedStreams.front()->disposed);

    engine.reset();
    testing::awaitTask(media.dispose());
    EXPECT_FALSE(media.hasPeerConnection());
}

TEST(QuitFlushTest, ADatabaseStillOpenHasItsWriteAheadLogMovedIntoItsFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kept.db"));
    platform::SqliteDatabase db(path.toStdString());
    db.exec("CREATE TABLE notes (body TEXT)");
    for (int i = 0; i < 50; ++i)
        db.exec("INSERT INTO notes VALUES (hex(randomblob(200)))");
    const QFileInfo wal(path + QStringLiteral("-wal"));
    ASSERT_GT(wal.size(), 0);
    const qint64 before = QFileInfo(path).size();
    flushBeforeQuit();
    EXPECT_EQ(QFileInfo(wal.filePath()).size(), 0);
    EXPECT_GT(QFileInfo(path).size(), before);
}

} // namespace
} // namespace tessaly::app
