#include "app/quit_flush.h"
#include "core/services/encrypted_draft_store.h"
#include "tests/support/next_signal.h"

#include <QCoroTimer>
#include <QElapsedTimer>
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

TEST(QuitFlushTest, AFlushThatNeverEndsHoldsTheQuitOnlyUntilTheLimit)
{
    auto gate = std::make_shared<testing::OnceGate>();
    QElapsedTimer clock;
    clock.start();
    runBeforeQuit([gate]() -> QCoro::Task<void> { co_await qCoro(gate.get(), &testing::OnceGate::opened); }, 50ms);
    EXPECT_GE(clock.elapsed(), 50);
    EXPECT_LT(clock.elapsed(), 2000);
    // The flush that ends late finds its wait still there.
    gate->open();
}

} // namespace
} // namespace tessaly::app
