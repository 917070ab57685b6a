// The AI answer benchmark's program, run by scripts/bench-ai-markdown under
// Xvfb: an answer of 30,000 characters arrives in 3,000 pieces 5 ms apart
// into a streaming AIMarkdownMessage, which parses the whole text on each
// piece. A piece is on screen with the first frame swapped after a frame
// took it in; its delay counts from when it was due, so a busy event loop
// that hands pieces over late counts too. Prints
// "ai-markdown pieces=… frames=… median-ms=… worst-ms=…".
#include "host/graphics_backend.h"
#include "tests/bench/bench_view.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <vector>

namespace {

constexpr int kPieces = 3000;
constexpr int kPieceLength = 10;
constexpr qint64 kGapMs = 5;

// An answer with every kind of block the renderer draws, cut to length.
QString answer()
{
    QString text;
    for (int part = 1; text.size() < kPieces * kPieceLength; ++part) {
        text += QStringLiteral("## Phần %1\nĐây là một đoạn **giải thích** với `mã` ngắn và chữ thường, "
                               "dài vừa đủ để xuống dòng trong khung.\n- ý thứ nhất\n- ý thứ hai\n"
                               "```python\nfor i in range(%1):\n    print(i)\n```\n")
                    .arg(part);
    }
    return text.left(kPieces * kPieceLength);
}

} // namespace

int main(int argc, char** argv)
{
    tessaly::host::chooseGraphicsBackend();
    QGuiApplication app(argc, argv);
    tessaly::bench::BenchView view({900, 1000});
    QQuickItem* message =
        view.show("import QtQuick\nimport Tessaly.Ai\nFlickable { contentHeight: answer.height\n"
                  "  AIMarkdownMessage { id: answer; objectName: \"answer\"; width: 860; isStreaming: true } }\n");
    if (!message)
        return 1;
    QObject* renderer = message->findChild<QObject*>(QStringLiteral("answer"));
    const QString full = answer();

    QElapsedTimer clock;
    std::vector<qint64> delays;
    delays.reserve(kPieces);
    std::atomic<int> given{0};
    std::mutex frames;
    int synced = 0;
    int shown = 0;
    int frameCount = 0;
    // Written on the render thread while the GUI thread waits for the sync.
    QObject::connect(
        &view.window(), &QQuickWindow::afterSynchronizing, &view.window(),
        [&] {
            const std::lock_guard lock(frames);
            synced = given.load();
        },
        Qt::DirectConnection);
    QObject::connect(
        &view.window(), &QQuickWindow::frameSwapped, &view.window(),
        [&] {
            const std::lock_guard lock(frames);
            const qint64 now = clock.elapsed();
            for (; shown < synced; ++shown)
                delays.push_back(now - shown * kGapMs);
            ++frameCount;
        },
        Qt::DirectConnection);

    QTimer feed;
    feed.setTimerType(Qt::PreciseTimer);
    feed.setInterval(1);
    QObject::connect(&feed, &QTimer::timeout, [&] {
        const int due = std::min<qint64>(kPieces, clock.elapsed() / kGapMs + 1);
        if (due > given.load()) {
            renderer->setProperty("content", full.left(due * kPieceLength));
            given.store(due);
        }
        if (due == kPieces)
            feed.stop();
    });
    QTimer watch;
    watch.setInterval(50);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const std::lock_guard lock(frames);
        if (shown == kPieces)
            QCoreApplication::quit();
    });
    QTimer::singleShot(200, [&] {
        clock.start();
        feed.start();
        watch.start();
    });
    QGuiApplication::exec();

    std::vector<qint64> sorted = delays;
    std::sort(sorted.begin(), sorted.end());
    const qint64 median = sorted[sorted.size() / 2];
    std::printf("ai-markdown pieces=%zu frames=%d median-ms=%lld worst-ms=%lld over-100ms=%lld\n", delays.size(),
                frameCount, static_cast<long long>(median), static_cast<long long>(sorted.back()),
                static_cast<long long>(std::count_if(sorted.begin(), sorted.end(), [](qint64 d) { return d > 100; })));
    view.printWarnings();
    return 0;
}
