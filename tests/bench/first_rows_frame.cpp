/*
 * Times the first frame that shows list rows, in wall-clock and process CPU time. A frame's
 * synchronisation records in a flag whether rows are there; the swap that follows reads the flag,
 * stamps both clocks and announces the result. Both handlers do nothing more once a time is
 * stored, so the first hit stands.
 */
#include "tests/bench/first_rows_frame.h"

#include "tests/support/qml_test_window.h"

#include <QQuickWindow>
#include <ctime>

namespace tessaly::bench {
namespace {

qint64 processCpuNs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

} // namespace

FirstRowsFrame::FirstRowsFrame(QQuickWindow& window, QQuickItem& screen) : screen_(screen)
{
    connect(
        &window, &QQuickWindow::beforeSynchronizing, this,
        [this] {
            // Frames synchronised before start() leave the flag false, so their swaps are not
            // timed.
            if (started_ && !seen())
                rowsInFrame_ = listHasRows();
        },
        Qt::DirectConnection);
    connect(
        &window, &QQuickWindow::frameSwapped, this,
        [this] {
            if (!rowsInFrame_ || seen())
                return;
            swappedNs_ = clock_.nsecsElapsed();
            swappedCpuNs_ = processCpuNs();
            // Queued, so the signal is emitted on this object's thread even when the swap happens
            // on the render thread.
            QMetaObject::invokeMethod(this, &FirstRowsFrame::swapped, Qt::QueuedConnection);
        },
        Qt::DirectConnection);
}

void FirstRowsFrame::start()
{
    startCpuNs_ = processCpuNs();
    clock_.start();
    started_ = true;
}

bool FirstRowsFrame::listHasRows()
{
    if (!list_)
        list_ = testing::findItem(&screen_, QStringLiteral("timelineList"));
    if (!list_ || !list_->isVisible())
        return false;
    auto* content = list_->property("contentItem").value<QQuickItem*>();
    if (!content)
        return false;
    const auto rows = content->childItems();
    // A delegate that exists but has no height yet does not count as a drawn row.
    return std::any_of(rows.begin(), rows.end(), [](const QQuickItem* row) {
        return row->objectName().startsWith(QLatin1String("timelineRow_")) && row->isVisible() && row->height() > 0;
    });
}

} // namespace tessaly::bench
