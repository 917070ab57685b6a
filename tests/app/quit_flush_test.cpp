#include "app/quit_flush.h"
#include "core/services/encrypted_draft_store.h"
#include "tests/support/next_signal.h"

#include <QCoroTimer>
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

} // namespace
} // namespace tessaly::app
