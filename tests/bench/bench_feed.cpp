// The feed benchmark's program, run by scripts/bench-feed on the account bench_sign_in signed in:
//   bench_feed prepare  restores the session, loads the stored history of every social wall and
//                       opens the feed once, so that its first sync fills the feed's device caches;
//   bench_feed measure  restores the session on the stored data, opens the feed screen and times,
//                       from the opening, the first frame that draws post cards and the first sync
//                       merged into the feed's state; prints
//                       "feed-open cards-ms=… merged-ms=… rss-kib=… posts=… cached=… asked-ms=…
//                       answered-ms=… restored-ms=… shown-ms=…" (rss-kib: the resident memory once
//                       merged; cached: the posts restored from the device caches, at
//                       restored-ms; asked-ms and answered-ms: when the first sync was asked of the
//                       social service and when it answered; shown-ms: when the screen was made);
//   bench_feed section  restores the session and starts the feed's holder, as the app's frame does;
//                       once the holder has restored its caches and its syncs have settled, opens the
//                       feed screen and times its first frame with post cards; prints
//                       "feed-section cards-ms=… shown-ms=… rss-kib=… posts=…".
#include "app/first_rows_frame.h"
#include "core/social/feed/feed_notifier.h"
#include "core/matrix/matrix_service.h"
#include "core/social/matrix_social_service.h"
#include "host/graphics_backend.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/room.h"
#include "platform/plugins/process_memory.h"
#include "platform/state/view_providers.h"
#include "tests/bench/bench_feed_backend.h"
#include "tests/bench/bench_session.h"
#include "tests/bench/bench_view.h"
#include "tests/support/qml_test_window.h"

#include <QCoroSignal>
#include <QCoroTimer>
#include <QElapsedTimer>

#include <cstdio>
#include <functional>

namespace {

using namespace std::chrono_literals;
using tessaly::bench::BenchFeedBackend;
using tessaly::bench::firstSyncMerged;
using tessaly::bench::installBenchFeed;
using tessaly::core::FeedNotifier;
using tessaly::core::MatrixService;
using tessaly::core::MatrixSocialService;

// Where the feed screen lists its posts, and the names its post cards start with.
const QString kFeedList = QStringLiteral("feedList");
const QString kPostCard = QStringLiteral("post_");

QCoro::Task<int> prepare()
{
    const bool restored = co_await tessaly::bench::restoreStoredSession("bench_feed");
    if (!restored)
        co_return 1;
    MatrixService& session = MatrixService::instance();
    MatrixSocialService& social = MatrixSocialService::instance();
    int walls = 0;
    for (const tessaly::platform::matrix::Room& room : session.client().rooms()) {
        if (room.membership() == "join" && MatrixSocialService::isSocialRoom(room)) {
            co_await social.ensureRoomHistoryLoaded(room.id(), 5, 80);
            ++walls;
        }
    }
    tessaly::platform::ProviderContainer providers;
    BenchFeedBackend* backend = nullptr;
    // The holder outlives this step: what it calls here ends with the step.
    QObject watching;
    backend = &installBenchFeed(providers, [&backend, &watching](FeedNotifier& holder) {
        QObject::connect(&holder, &FeedNotifier::changed, &watching, [&backend] {
            if (backend)
                backend->stateChanged();
        });
    });
    const FeedNotifier& feed = providers.read(tessaly::core::feedProvider);
    if (!co_await firstSyncMerged(*backend)) {
        std::fprintf(stderr, "bench_feed: the feed's first sync did not end within two minutes\n");
        co_return 1;
    }
    // The caches are written after the merge, without anyone waiting for them.
    co_await QCoro::sleepFor(3s);
    std::printf("feed-prepared walls=%d posts=%lld\n", walls, static_cast<long long>(feed.state().posts.size()));
    co_await session.stopSync();
    co_return 0;
}

// Milliseconds since the clock started.
double since(const QElapsedTimer& clock)
{
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

QCoro::Task<int> measure()
{
    const bool restored = co_await tessaly::bench::restoreStoredSession("bench_feed");
    if (!restored)
        co_return 1;
    tessaly::bench::BenchView view;
    tessaly::platform::ProviderContainer& providers = *tessaly::platform::viewProviders();

    QQuickItem* screen = nullptr;
    tessaly::app::FirstRowsFrame cards(
        view.window(), [&screen] { return screen ? tessaly::testing::findItem(screen, kFeedList) : nullptr; }, kPostCard);
    auto cardsDrawn = qCoro(&cards, &tessaly::app::FirstRowsFrame::swapped, 60s);
    QElapsedTimer opened;
    BenchFeedBackend* backend = nullptr;
    // The posts the caches gave, and when.
    qsizetype cached = -1;
    double restoredMs = -1;
    double mergedMs = -1;
    long residentKib = -1;
    // The holder outlives this step: what it calls here ends with the step.
    QObject watching;
    opened.start();
    cards.start();
    // Opening the feed starts its holder: the caches are read from here on too.
    backend = &installBenchFeed(providers, [&](FeedNotifier& holder) {
        QObject::connect(&holder, &FeedNotifier::changed, &watching, [&] {
            if (backend && !backend->stateChanged() && cached < 0 && !holder.state().isLoading) {
                cached = holder.state().posts.size();
                restoredMs = since(opened);
            }
        });
    });
    QObject::connect(backend, &BenchFeedBackend::syncMerged, &watching, [&] {
        if (mergedMs < 0) {
            mergedMs = since(opened);
            residentKib = tessaly::plugins::residentMemoryKib();
        }
    });
    const FeedNotifier& feed = providers.read(tessaly::core::feedProvider);
    screen = view.show("import Tessaly.Social\nFeedScreen {}\n");
    if (!screen)
        co_return 1;
    const double shownMs = since(opened);
    view.window().update();
    if (!co_await firstSyncMerged(*backend)) {
        std::fprintf(stderr, "bench_feed: the feed's first sync did not end within two minutes\n");
        co_return 1;
    }
    if (!cards.seen())
        co_await std::move(cardsDrawn);
    if (!cards.seen()) {
        std::fprintf(stderr, "bench_feed: the feed screen drew no post cards within a minute\n");
        view.printWarnings();
        co_return 1;
    }
    std::printf("feed-open cards-ms=%.1f merged-ms=%.1f rss-kib=%ld posts=%lld cached=%lld asked-ms=%.1f answered-ms=%.1f "
                "restored-ms=%.1f shown-ms=%.1f\n",
                cards.milliseconds(), mergedMs, residentKib, static_cast<long long>(feed.state().posts.size()),
                static_cast<long long>(cached), backend->firstSyncAskedMs(), backend->firstSyncAnsweredMs(), restoredMs,
                shownMs);
    std::fflush(stdout);
    view.printWarnings();
    co_await MatrixService::instance().stopSync();
    co_return 0;
}

// The feed's holder runs from the start, as the frame's badges start it; once it has restored
// its caches and its syncs have settled, the feed section opens.
QCoro::Task<int> section()
{
    const bool restored = co_await tessaly::bench::restoreStoredSession("bench_feed");
    if (!restored)
        co_return 1;
    tessaly::bench::BenchView view;
    tessaly::platform::ProviderContainer& providers = *tessaly::platform::viewProviders();
    BenchFeedBackend* backend = nullptr;
    bool restoredCaches = false;
    // The holder outlives this step: what it calls here ends with the step.
    QObject watching;
    backend = &installBenchFeed(providers, [&](FeedNotifier& holder) {
        QObject::connect(&holder, &FeedNotifier::changed, &watching, [&] {
            if (backend && !backend->stateChanged() && !holder.state().isLoading)
                restoredCaches = true;
        });
    });
    if (!co_await firstSyncMerged(*backend)) {
        std::fprintf(stderr, "bench_feed: the feed's first sync did not end within two minutes\n");
        co_return 1;
    }
    co_await tessaly::bench::feedSettled(*backend, restoredCaches);

    QQuickItem* screen = nullptr;
    tessaly::app::FirstRowsFrame cards(
        view.window(), [&screen] { return screen ? tessaly::testing::findItem(screen, kFeedList) : nullptr; }, kPostCard);
    auto cardsDrawn = qCoro(&cards, &tessaly::app::FirstRowsFrame::swapped, 60s);
    cards.start();
    screen = view.show("import Tessaly.Social\nFeedScreen {}\n");
    if (!screen)
        co_return 1;
    const double shownMs = cards.millisecondsSinceStart();
    view.window().update();
    co_await std::move(cardsDrawn);
    if (!cards.seen()) {
        std::fprintf(stderr, "bench_feed: the feed screen drew no post cards within a minute\n");
        view.printWarnings();
        co_return 1;
    }
    std::printf("feed-section cards-ms=%.1f shown-ms=%.1f rss-kib=%ld posts=%lld\n", cards.milliseconds(), shownMs,
                tessaly::plugins::residentMemoryKib(),
                static_cast<long long>(providers.read(tessaly::core::feedProvider).state().posts.size()));
    std::fflush(stdout);
    view.printWarnings();
    co_await MatrixService::instance().stopSync();
    co_return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return tessaly::bench::runBenchModes(argc, argv, "bench_feed", tessaly::host::chooseGraphicsBackend, {{"prepare", prepare}, {"measure", measure}, {"section", section}});
}
