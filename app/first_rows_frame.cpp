/*
 * Splits the work on each frame between two window signals: before synchronisation the list is
 * inspected and the result kept in a flag, and after the swap that flag decides whether the time
 * is stored. The lambdas run in the thread that emits the signal, so the state they share is
 * atomic. The first stored time ends both checks.
 */
#include "app/first_rows_frame.h"

#include <QQuickWindow>
#include <algorithm>
#include <ctime>
#include <utility>

namespace tessaly::app {
namespace {

qint64 processCpuNs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

} // namespace

FirstRowsFrame::FirstRowsFrame(QQuickWindow& window, std::function<QQuickItem*()> findList, QString rowPrefix)
    : findList_(std::move(findList)), rowPrefix_(std::move(rowPrefix))
{
    connect(
        &window, &QQuickWindow::beforeSynchronizing, this,
        [this] {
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
            // Queued, so that swapped() is emitted in this object's thread and not in the one that
            // swapped the frame.
            QMetaObject::invokeMethod(this, &FirstRowsFrame::swapped, Qt::QueuedConnection);
        },
        Qt::DirectConnection);
}

void FirstRowsFrame::start()
{
    startCpuNs_ = processCpuNs();
    clock_.start();
    // Set last, so that a frame handler that sees the flag also finds the clock running.
    started_ = true;
}

bool FirstRowsFrame::listHasRows()
{
    if (!list_)
        list_ = findList_();
    if (!list_ || !list_->isVisible())
        return false;
    // A column or flow without a content item holds its rows itself.
    auto* content = list_->property("contentItem").value<QQuickItem*>();
    if (!content)
        content = list_;
    const auto rows = content->childItems();
    return std::any_of(rows.begin(), rows.end(), [this](const QQuickItem* row) {
        return (rowPrefix_.isEmpty() || row->objectName().startsWith(rowPrefix_)) && row->isVisible() && row->height() > 0;
    });
}

} // namespace tessaly::app
