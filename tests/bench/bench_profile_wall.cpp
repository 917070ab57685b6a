// The profile wall benchmark's program, run by scripts/bench-profile-wall on the account bench_sign_in
// signed in, a member of the wall of "bench-peer" (the devserver's --bench-profile-wall):
//   bench_profile_wall prepare  restores the session, loads the wall's stored history and starts the
//                               feed once, so that its first sync fills the feed's device caches; prints
//                               "wall-prepared posts=…" (the feed's posts then);
//   bench_profile_wall open     restores the session and starts the feed's holder, as the app's frame
//                               does; once it has restored its caches and settled, opens the wall of
//                               bench-peer and times the first frame that draws post cards; prints
//                               "wall-open cards-ms=… shown-ms=… posts=… rss-kib=…" (shown-ms: when the
//                               screen was made; posts: the wall's posts then);
//   bench_profile_wall photos   opens the wall the same way, selects its photos tab and scrolls it from
//                               the first picture to the last, letting the pictures in view load at
//                               every step; prints "wall-photos pictures=… rss-before-kib=…
//                               rss-peak-kib=… rss-after-kib=…" (pictures: how many different ones
//                               were drawn).
// WIDTH sets the window's width (default 1280, the wide wall; under 900 the narrow one).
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

#include <QCoroSignal>
#include <QCoroTimer>
#include <QSet>

#include <algorithm>
#include <cstdio>

namespace {

using namespace std::chrono_literals;
using tessaly::bench::BenchFeedBackend;
using tessaly::core::FeedNotifier;
using tessaly::core::MatrixService;
using tessaly::core::MatrixSocialService;

// The names the wall's post cards start with, in both layouts, of its photo tiles, and of the list
// that scrolls the page with its tabs.
const QString kPostCard = QStringLiteral("profile_post_");
const QString kPhotoTile = QStringLiteral("wallPhoto");
const QString kWallList = QStringLiteral("wallList");
const QString kTabBar = QStringLiteral("wallTabBar");
constexpr int kPhotosTab = 1;

QQuickItem* firstNamed(QQuickItem* item, const QString& prefix)
{
    if (item->objectName().startsWith(prefix) && item->isVisible())
        return item;
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = firstNamed(child, prefix))
            return found;
    }
    return nullptr;
}

void allNamed(QQuickItem* item, const QString& prefix, QList<QQuickItem*>& found)
{
    if (item->objectName().startsWith(prefix))
        found << item;
    for (QQuickItem* child : item->childItems())
        allNamed(child, prefix, found);
}

QString peerId()
{
    const QString own = QString::fromStdString(MatrixService::instance().client().userId().value_or(std::string()));
    return QStringLiteral("@bench-peer") + own.mid(own.indexOf(u':'));
}

QByteArray wallQml()
{
    return "import Tessaly.Profile\nSocialProfileScreen { userId: \"" + peerId().toUtf8() + "\" }\n";
}

QSize windowSize()
{
    const int width = qEnvironmentVariableIntValue("WIDTH");
    return {width > 0 ? width : 1280, 900};
}

QCoro::Task<int> prepare()
{
    const bool restored = co_await tessaly::bench::restoreStoredSession("bench_profile_wall");
    if (!restored)
        co_return 1;
    MatrixService& session = MatrixService::instance();
    for (const tessaly::platform::matrix::Room& room : session.client().rooms()) {
        if (room.membership() == "join" && MatrixSocialService::isSocialRoom(room))
            co_await MatrixSocialService::instance().ensureRoomHistoryLoaded(room.id(), 6, 80);
    }
    tessaly::platform::ProviderContainer providers;
    BenchFeedBackend* backend = nullptr;
    // The holder outlives this step: what it calls here ends with the step.
    QObject watching;
    backend = &tessaly::bench::installBenchFeed(providers, [&backend, &watching](FeedNotifier& holder) {
        QObject::connect(&holder, &FeedNotifier::changed, &watching, [&backend] {
            if (backend)
                backend->stateChanged();
        });
    });
    const bool merged = co_await tessaly::bench::firstSyncMerged(*backend);
    if (!merged) {
        std::fprintf(stderr, "bench_profile_wall: the feed's first sync did not end within two minutes\n");
        co_return 1;
    }
    // The caches are written after the merge, without anyone waiting for them.
    co_await QCoro::sleepFor(3s);
    std::printf("wall-prepared posts=%lld\n",
                static_cast<long long>(providers.read(tessaly::core::feedProvider).state().posts.size()));
    co_await session.stopSync();
    co_return 0;
}

// The feed's holder of the view's providers started and settled, as when the user opens a wall in the app.
QCoro::Task<bool> settledFeed()
{
    BenchFeedBackend* backend = nullptr;
    bool restoredCaches = false;
    // The holder outlives this step: what it calls here ends with the step.
    QObject watching;
    backend = &tessaly::bench::installBenchFeed(*tessaly::platform::viewProviders(), [&](FeedNotifier& holder) {
        QObject::connect(&holder, &FeedNotifier::changed, &watching, [&] {
            if (backend && !backend->stateChanged() && !holder.state().isLoading)
                restoredCaches = true;
        });
    });
    const bool merged = co_await tessaly::bench::firstSyncMerged(*backend);
    if (!merged) {
        std::fprintf(stderr, "bench_profile_wall: the feed's first sync did not end within two minutes\n");
        co_return false;
    }
    co_await tessaly::bench::feedSettled(*backend, restoredCaches);
    co_return true;
}

// The first visible item of a name starting so, once there (at most 30 s); null without one.
QCoro::Task<QQuickItem*> named(QQuickItem* screen, QString prefix)
{
    QQuickItem* found = nullptr;
    for (int i = 0; i < 600 && !(found = firstNamed(screen, prefix)); ++i)
        co_await QCoro::sleepFor(50ms);
    co_return found;
}

qsizetype wallPosts(QQuickItem* screen)
{
    QObject* wall = screen->property("wall").value<QObject*>();
    return wall ? wall->property("wallPostCount").toLongLong() : -1;
}

QCoro::Task<int> openWall()
{
    const bool restored = co_await tessaly::bench::restoreStoredSession("bench_profile_wall");
    if (!restored)
        co_return 1;
    tessaly::bench::BenchView view(windowSize());
    const bool settled = co_await settledFeed();
    if (!settled)
        co_return 1;
    QQuickItem* screen = nullptr;
    tessaly::app::FirstRowsFrame cards(
        view.window(),
        [&screen]() -> QQuickItem* {
            QQuickItem* card = screen ? firstNamed(screen, kPostCard) : nullptr;
            return card ? card->parentItem() : nullptr;
        },
        kPostCard);
    auto cardsDrawn = qCoro(&cards, &tessaly::app::FirstRowsFrame::swapped, 60s);
    cards.start();
    screen = view.show(wallQml());
    if (!screen)
        co_return 1;
    const double shownMs = cards.millisecondsSinceStart();
    view.window().update();
    co_await std::move(cardsDrawn);
    if (!cards.seen()) {
        std::fprintf(stderr, "bench_profile_wall: the wall drew no post cards within a minute\n");
        view.printWarnings();
        co_return 1;
    }
    std::printf("wall-open cards-ms=%.1f shown-ms=%.1f posts=%lld rss-kib=%ld\n", cards.milliseconds(), shownMs,
                static_cast<long long>(wallPosts(screen)), tessaly::plugins::residentMemoryKib());
    std::fflush(stdout);
    view.printWarnings();
    co_await MatrixService::instance().stopSync();
    co_return 0;
}

// The status of a tile's picture (as Image's: 1 loading, 2 ready); 0 without one.
int pictureStatus(QQuickItem* tile)
{
    for (QQuickItem* child : tile->childItems()) {
        if (child->metaObject()->indexOfProperty("avatarUrl") >= 0)
            return child->property("status").toInt();
    }
    return 0;
}

// Until no picture in the list is still fetching or decoding (at most 20 s).
QCoro::Task<void> picturesSettled(QQuickItem* list)
{
    for (int i = 0; i < 2000; ++i) {
        QList<QQuickItem*> tiles;
        allNamed(list, kPhotoTile, tiles);
        if (std::none_of(tiles.begin(), tiles.end(), [](QQuickItem* t) { return pictureStatus(t) == 1; }))
            co_return;
        co_await QCoro::sleepFor(10ms);
    }
}

QCoro::Task<int> photos()
{
    const bool restored = co_await tessaly::bench::restoreStoredSession("bench_profile_wall");
    if (!restored)
        co_return 1;
    tessaly::bench::BenchView view(windowSize());
    const bool settled = co_await settledFeed();
    if (!settled)
        co_return 1;
    QQuickItem* screen = view.show(wallQml());
    if (!screen)
        co_return 1;
    QQuickItem* tabs = co_await named(screen, kTabBar);
    if (!tabs) {
        std::fprintf(stderr, "bench_profile_wall: the wall shows no tab bar\n");
        view.printWarnings();
        co_return 1;
    }
    // The wall's posts in first, as they are before anyone turns to the photos.
    for (int i = 0; i < 600 && wallPosts(screen) <= 0; ++i)
        co_await QCoro::sleepFor(50ms);
    screen->setProperty("currentTab", kPhotosTab);
    QQuickItem* grid = co_await named(screen, kWallList);
    QQuickItem* firstTile = nullptr;
    if (grid)
        firstTile = co_await named(grid, kPhotoTile);
    if (!firstTile) {
        std::fprintf(stderr, "bench_profile_wall: the photos tab shows no pictures\n");
        view.printWarnings();
        co_return 1;
    }
    // As the user's own scrolling does: the page no longer keeps to its top while its header grows.
    grid->setProperty("scrolled", true);
    co_await QCoro::sleepFor(1s);
    const long before = tessaly::plugins::residentMemoryKib();
    long peak = before;
    QSet<QString> drawn;
    // Steps of most of a screen towards the end; stops once the grid has stayed at its end.
    for (int atEnd = 0; atEnd < 3;) {
        co_await picturesSettled(grid);
        QList<QQuickItem*> tiles;
        allNamed(grid, kPhotoTile, tiles);
        for (QQuickItem* tile : tiles) {
            if (pictureStatus(tile) == 2)
                drawn.insert(tile->objectName());
        }
        peak = std::max(peak, tessaly::plugins::residentMemoryKib());
        atEnd = grid->property("atYEnd").toBool() ? atEnd + 1 : 0;
        const double end = grid->property("originY").toDouble() + grid->property("contentHeight").toDouble()
                           - grid->height();
        grid->setProperty("contentY", std::min(end, grid->property("contentY").toDouble() + grid->height() * 0.8));
        co_await QCoro::sleepFor(16ms);
    }
    co_await QCoro::sleepFor(1s);
    const long after = tessaly::plugins::residentMemoryKib();
    std::printf("wall-photos pictures=%lld rss-before-kib=%ld rss-peak-kib=%ld rss-after-kib=%ld\n",
                static_cast<long long>(drawn.size()), before, peak, after);
    std::fflush(stdout);
    view.printWarnings();
    co_await MatrixService::instance().stopSync();
    co_return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return tessaly::bench::runBenchModes(argc, argv, "bench_profile_wall", tessaly::host::chooseGraphicsBackend, {{"prepare", prepare}, {"open", openWall}, {"photos", photos}});
}
