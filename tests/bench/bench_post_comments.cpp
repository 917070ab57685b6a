// The comments benchmark's program, run by scripts/bench-post-comments on the account bench_sign_in
// signed in, with the devserver seeded by --bench-post-comments:
//   bench_post_comments prepare  restores the session, loads the stored history of the wall
//                                "Bình luận đo thử" and opens the feed once, so that its sync merges
//                                the post's comments and fills the feed's device caches; prints
//                                "comments-prepared comments=…" (those the feed holds: the sync
//                                reads each room down to the history loaded);
//   bench_post_comments measure  restores the session, starts the feed's holder and waits until it
//                                holds the post's comments; then RUNS times shows a fresh comments
//                                sheet of the post and times its opening to the first frame that
//                                draws comment rows; after the last one scrolls the sheet to its
//                                last comment and reads the resident memory before and after;
//                                prints "comments-open ms=<one per run, comma separated>
//                                cpu-ms=<the process's processor time of each> rss-before-kib=…
//                                rss-after-kib=… comments=… scroll-ms=…".
#include "app/first_rows_frame.h"
#include "core/social/feed/feed_notifier.h"
#include "core/matrix/matrix_service.h"
#include "core/social/matrix_social_service.h"
#include "host/graphics_backend.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/room.h"
#include "platform/plugins/process_memory.h"
#include "platform/state/view_providers.h"
#include "tests/bench/bench_session.h"
#include "tests/bench/bench_view.h"

#include <QCoroSignal>
#include <QCoroTimer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>

namespace {

using namespace std::chrono_literals;
using tessaly::core::FeedNotifier;
using tessaly::core::MatrixService;
using tessaly::core::MatrixSocialService;

const QString kWallName = QStringLiteral("Bình luận đo thử");
// Every comment row carries this key as its object name.
const QString kCommentRow = QStringLiteral("social_cmt_");

// The post with the most comments in the feed (the seeded wall's one post) and how many it holds.
std::pair<QString, qsizetype> commentedPost(const FeedNotifier& feed)
{
    std::pair<QString, qsizetype> most;
    const auto& comments = feed.state().commentsByPost;
    for (auto it = comments.constBegin(); it != comments.constEnd(); ++it) {
        if (it.value().size() > most.second)
            most = {it.key(), it.value().size()};
    }
    return most;
}

// Waits, at most two minutes, until the feed holds comments of the post and their number has held
// still for three seconds; the post's id, empty past the ceiling.
QCoro::Task<QString> postWithComments(FeedNotifier& feed)
{
    qsizetype last = 0;
    for (int round = 0, still = 0; round < 1200; ++round) {
        const auto [postId, comments] = commentedPost(feed);
        still = comments > 0 && comments == last ? still + 1 : 0;
        last = comments;
        if (still == 30)
            co_return postId;
        co_await QCoro::sleepFor(100ms);
    }
    std::fprintf(stderr, "bench_post_comments: the feed holds no comments after two minutes\n");
    co_return QString();
}

QCoro::Task<int> prepare()
{
    if (!co_await tessaly::bench::restoreStoredSession("bench_post_comments"))
        co_return 1;
    MatrixService& session = MatrixService::instance();
    bool loaded = false;
    for (const tessaly::platform::matrix::Room& room : session.client().rooms()) {
        if (room.membership() == "join" && MatrixSocialService::isSocialRoom(room) && QString::fromStdString(room.name()) == kWallName) {
            co_await MatrixSocialService::instance().ensureRoomHistoryLoaded(room.id(), 40, 80);
            loaded = true;
        }
    }
    if (!loaded) {
        std::fprintf(stderr, "bench_post_comments: the wall \"%s\" is not stored\n", qPrintable(kWallName));
        co_return 1;
    }
    tessaly::platform::ProviderContainer providers;
    FeedNotifier& feed = providers.read(tessaly::core::feedProvider);
    if (co_await postWithComments(feed) == QString())
        co_return 1;
    // The caches are written after the merge, without anyone waiting for them.
    co_await QCoro::sleepFor(3s);
    std::printf("comments-prepared comments=%lld\n", static_cast<long long>(commentedPost(feed).second));
    co_await session.stopSync();
    co_return 0;
}

// The first shown comment row in the tree, then the list that scrolls it.
QQuickItem* shownCommentRow(QQuickItem* item)
{
    if (!item || !item->isVisible())
        return nullptr;
    if (item->objectName().startsWith(kCommentRow) && item->height() > 0)
        return item;
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* row = shownCommentRow(child))
            return row;
    }
    return nullptr;
}

QQuickItem* commentList(QQuickWindow& window)
{
    for (QQuickItem* item = shownCommentRow(window.contentItem()); item; item = item->parentItem()) {
        if (item->inherits("QQuickFlickable"))
            return item;
    }
    return nullptr;
}

QByteArray sheetScreen(const QString& postId)
{
    return QByteArrayLiteral("import QtQuick\nimport Tessaly.Social\nItem {\n  property alias sheet: sheet\n"
                             "  PostCommentsSheet { id: sheet; postId: \"")
           + postId.toUtf8() + QByteArrayLiteral("\" }\n}\n");
}

double since(const QElapsedTimer& clock)
{
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

// Scrolls the list down until it stays at its end with its content no longer growing for a second
// (rows made as they come into view); the milliseconds it took, or -1 past two minutes.
QCoro::Task<double> scrollToEnd(QQuickItem* list)
{
    QElapsedTimer clock;
    clock.start();
    qreal lastHeight = -1;
    int still = 0;
    while (still < 20) {
        if (clock.elapsed() > 120'000)
            co_return -1.0;
        if (list->metaObject()->indexOfMethod("positionViewAtEnd()") >= 0) {
            QMetaObject::invokeMethod(list, "positionViewAtEnd");
        } else {
            const qreal end = list->property("originY").toReal() + list->property("contentHeight").toReal()
                              - list->height();
            list->setProperty("contentY", std::max<qreal>(list->property("originY").toReal(), end));
        }
        co_await QCoro::sleepFor(50ms);
        const qreal height = list->property("contentHeight").toReal();
        still = list->property("atYEnd").toBool() && height == lastHeight ? still + 1 : 0;
        lastHeight = height;
    }
    co_return since(clock);
}

QCoro::Task<int> measure(int runs)
{
    if (!co_await tessaly::bench::restoreStoredSession("bench_post_comments"))
        co_return 1;
    tessaly::bench::BenchView view;
    FeedNotifier& feed = tessaly::platform::viewProviders()->read(tessaly::core::feedProvider);
    const QString postId = co_await postWithComments(feed);
    if (postId.isEmpty())
        co_return 1;
    // What the start set going (caches, the first syncs) settles first.
    co_await QCoro::sleepFor(2s);

    QStringList times;
    QStringList cpu;
    QQuickItem* list = nullptr;
    for (int run = 0; run < runs; ++run) {
        QQuickItem* screen = view.show(sheetScreen(postId));
        if (!screen)
            co_return 1;
        auto* sheet = screen->property("sheet").value<QObject*>();
        // What the last opening set going (its sheet fetches the comments again) settles first.
        co_await QCoro::sleepFor(2s);
        tessaly::app::FirstRowsFrame frame(view.window(), [&view] { return commentList(view.window()); });
        auto drawn = qCoro(&frame, &tessaly::app::FirstRowsFrame::swapped, 30s);
        frame.start();
        QMetaObject::invokeMethod(sheet, "open");
        view.window().update();
        co_await std::move(drawn);
        if (!frame.seen()) {
            std::fprintf(stderr, "bench_post_comments: the sheet drew no comment rows within 30 s\n");
            view.printWarnings();
            co_return 1;
        }
        times << QString::number(frame.milliseconds(), 'f', 1);
        cpu << QString::number(frame.cpuMilliseconds(), 'f', 1);
        list = commentList(view.window());
        if (run + 1 < runs)
            QMetaObject::invokeMethod(sheet, "close");
    }
    // What the open set going settles first.
    co_await QCoro::sleepFor(1s);
    const long before = tessaly::plugins::residentMemoryKib();
    const double scrollMs = list ? co_await scrollToEnd(list) : -1;
    if (scrollMs < 0) {
        std::fprintf(stderr, "bench_post_comments: the sheet did not come to its last comment within two minutes\n");
        co_return 1;
    }
    co_await QCoro::sleepFor(1s);
    const long after = tessaly::plugins::residentMemoryKib();
    std::printf("comments-open ms=%s cpu-ms=%s rss-before-kib=%ld rss-after-kib=%ld comments=%lld scroll-ms=%.0f\n",
                qPrintable(times.join(u',')), qPrintable(cpu.join(u',')), before, after,
                static_cast<long long>(feed.state().commentsByPost.value(postId).size()), scrollMs);
    std::fflush(stdout);
    view.printWarnings();
    co_await MatrixService::instance().stopSync();
    co_return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const QByteArray mode = argc >= 2 ? QByteArray(argv[1]) : QByteArray();
    const int runs = argc == 3 ? QByteArray(argv[2]).toInt() : 10;
    if ((mode != "prepare" && mode != "measure") || runs < 1) {
        std::fprintf(stderr, "usage: bench_post_comments prepare | measure [runs]\n");
        return 2;
    }
    // As the app does at start, and its host before the application object.
    tessaly::plugins::keepLargeBlocksOutOfHeap();
    tessaly::host::chooseGraphicsBackend();
    QGuiApplication app(argc, argv);
    const tessaly::bench::BenchSession benchSession;
    int status = 1;
    QTimer::singleShot(0, &app, [&] {
        auto run = mode == "prepare" ? prepare() : measure(runs);
        std::move(run).then([&](int result) {
            status = result;
            QCoreApplication::quit();
        });
    });
    QGuiApplication::exec();
    return status;
}
