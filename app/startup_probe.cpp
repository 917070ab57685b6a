/*
 * Times start-up as the user sees it. watchRoomList() takes the clock readings and starts the
 * frame watch, whose signal leads to reportDrawn(). That one subscribes to the model and starts
 * the quiet timer, which noteChange() restarts until reportSettled() runs. traceFirstFrame()
 * stands apart and needs no probe object.
 */
#include "app/startup_probe.h"

#include "app/first_rows_frame.h"
#include "core/services/startup_trace.h"
#include "platform/plugins/process_clock.h"
#include "platform/plugins/process_memory.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QDateTime>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <atomic>
#include <cstdio>
#include <memory>
#include <utility>

namespace tessaly::app {
namespace {

// A variable that is set but empty counts as not asked.
bool reportAsked() { return !qEnvironmentVariableIsEmpty("TESSALY_ROOMS_DRAWN_REPORT"); }

void printReport(const char* moment, qint64 epochMs)
{
    if (!reportAsked())
        return;
    // The time is passed in but the memory is read here, so the settled line pairs an earlier time
    // with the present memory.
    std::printf("%s epoch-ms=%lld rss-kib=%ld\n", moment, static_cast<long long>(epochMs), plugins::residentMemoryKib());
    std::fflush(stdout);
}

} // namespace

StartupProbe::StartupProbe()
{
    quiet_.setSingleShot(true);
    quiet_.setInterval(kSettledQuietMs);
    connect(&quiet_, &QTimer::timeout, this, &StartupProbe::reportSettled);
}

StartupProbe::~StartupProbe() = default;

StartupProbe* StartupProbe::create(QQmlEngine*, QJSEngine*)
{
    // One probe for the process, whichever engine asks: only the first list counts.
    static StartupProbe probe;
    // The probe is a static object, so the QML engine must not delete it.
    QQmlEngine::setObjectOwnership(&probe, QQmlEngine::CppOwnership);
    return &probe;
}

void StartupProbe::traceFirstFrame(QQuickWindow& window)
{
    if (!core::StartupTrace::enabled())
        return;
    // Frames may be swapped on the render thread; only the first one counts.
    auto swapped = std::make_shared<std::atomic<bool>>(false);
    // The direct connection reads the process age at the swap itself; the mark is then queued to
    // the application's thread.
    QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window,
        [swapped] {
            // The connection stays for the window's life, so later frames end here.
            if (swapped->exchange(true))
                return;
            const long long age = plugins::processAgeMs();
            QMetaObject::invokeMethod(
                qApp, [age] { core::StartupTrace::markAt(QStringLiteral("firstFrame"), age); }, Qt::QueuedConnection);
        },
        Qt::DirectConnection);
}

void StartupProbe::watchRoomList(QQuickItem* list)
{
    // The order matters: a null list or one without a window leaves watching_ unset, so a later
    // call can still succeed.
    if (!list || !list->window() || std::exchange(watching_, true)
        || (!reportAsked() && !core::StartupTrace::enabled()))
        return;
    startEpochMs_ = QDateTime::currentMSecsSinceEpoch();
    // Read at 10000 with a process age of 400, the start is 9600; a list drawn at 10120 is then
    // traced as 520.
    processStartEpochMs_ = startEpochMs_ - plugins::processAgeMs();
    frame_ = std::make_unique<FirstRowsFrame>(*list->window(), [guarded = QPointer<QQuickItem>(list)] {
        return guarded.data();
    });
    connect(frame_.get(), &FirstRowsFrame::swapped, this, &StartupProbe::reportDrawn);
    model_ = list->property("model").value<QAbstractItemModel*>();
    frame_->start();
    // Requests a frame, as an idle window might not swap one.
    list->window()->update();
}

void StartupProbe::reportDrawn()
{
    lastChangeEpochMs_ = startEpochMs_ + static_cast<qint64>(frame_->milliseconds());
    core::StartupTrace::markAt(QStringLiteral("roomListDrawn"), lastChangeEpochMs_ - processStartEpochMs_);
    printReport("rooms-drawn", lastChangeEpochMs_);
    // Subscribing only now keeps changes before the drawn frame out of the count.
    if (model_) {
        connect(model_, &QAbstractItemModel::rowsInserted, this, &StartupProbe::noteChange);
        connect(model_, &QAbstractItemModel::rowsRemoved, this, &StartupProbe::noteChange);
        connect(model_, &QAbstractItemModel::rowsMoved, this, &StartupProbe::noteChange);
        connect(model_, &QAbstractItemModel::dataChanged, this, &StartupProbe::noteChange);
        connect(model_, &QAbstractItemModel::layoutChanged, this, &StartupProbe::noteChange);
        connect(model_, &QAbstractItemModel::modelReset, this, &StartupProbe::noteChange);
    }
    // Runs without a model too; the settled time then equals the drawn time.
    quiet_.start();
}

void StartupProbe::noteChange()
{
    lastChangeEpochMs_ = QDateTime::currentMSecsSinceEpoch();
    // Starting a running timer begins its interval again.
    quiet_.start();
}

void StartupProbe::reportSettled()
{
    // Later changes would otherwise restart the timer and report a second time.
    if (model_)
        disconnect(model_, nullptr, this, nullptr);
    core::StartupTrace::markAt(QStringLiteral("roomListSettled"), lastChangeEpochMs_ - processStartEpochMs_);
    printReport("rooms-settled", lastChangeEpochMs_);
}

} // namespace tessaly::app
