/*
 * Drives a list towards its top with synthetic wheel events and measures how that goes. A timer on
 * the GUI thread works out how many notches are due and sends each one to the window, keeping
 * count of pauses and movement as it goes. Separately, the window's frame signals note whether the
 * target row was in view at synchronisation and store the end time at the swap. That stored time
 * is what ends the ticking.
 */
#include "tests/bench/wheel_paging.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QQuickWindow>
#include <QWheelEvent>
#include <cmath>
#include <utility>

namespace tessaly::bench {
namespace {

constexpr int kNotchAngle = 120;
constexpr int kTickMs = 5;

} // namespace

WheelPaging::WheelPaging(QQuickWindow& window, QQuickItem& list, std::function<QQuickItem*()> lastRow,
                         std::function<bool()> moreToCome)
    : window_(window), list_(&list), lastRow_(std::move(lastRow)), moreToCome_(std::move(moreToCome))
{
    ticker_.setTimerType(Qt::PreciseTimer);
    ticker_.setInterval(kTickMs);
    connect(&ticker_, &QTimer::timeout, this, &WheelPaging::tick);
    // The render loop may swap on its own thread; the GUI thread waits while a frame is synchronised.
    connect(
        &window_, &QQuickWindow::beforeSynchronizing, this,
        [this] {
            if (!done())
                targetInFrame_ = lastRowInView();
        },
        Qt::DirectConnection);
    connect(
        &window_, &QQuickWindow::frameSwapped, this,
        [this] {
            if (!targetInFrame_ || done())
                return;
            doneNs_ = clock_.nsecsElapsed();
        },
        Qt::DirectConnection);
}

void WheelPaging::start()
{
    startY_ = list_ ? list_->property("contentY").toReal() : 0;
    lastY_ = startY_;
    stampBase_ = QDateTime::currentMSecsSinceEpoch() % (qint64(1) << 31);
    clock_.start();
    ticker_.start();
}

void WheelPaging::tick()
{
    // The end time may be set on the render thread, but a QTimer must be stopped on its own
    // thread, so the ticker is stopped here.
    if (done() || !list_) {
        ticker_.stop();
        return;
    }
    // Asked again on each tick until there is a row, and again if that row is destroyed, since the
    // guarded pointer then turns null.
    if (!target_)
        target_ = lastRow_();
    // The added one makes the first notch due at once. At 120 ms this gives 120 * 20 / 1000 + 1 =
    // 3 notches, due at 0, 50 and 100 ms.
    const qint64 due = clock_.elapsed() * kNotchesPerSecond / 1000 + 1;
    while (notches_ < due)
        turnOnce(static_cast<qint64>(notches_) * 1000 / kNotchesPerSecond);
    // The row may be in view without the list moving again.
    if (target_)
        window_.update();
}

void WheelPaging::turnOnce(qint64 dueMs)
{
    const qint64 now = clock_.elapsed();
    const bool waiting = atTop() && moreToCome_();
    // A start of -1 means no pause is open. A pause is measured from notch to notch: opened at 400
    // ms and closed by a notch at 550 ms, it adds 150 ms.
    if (waiting && pauseStartMs_ < 0) {
        pauseStartMs_ = now;
        ++pauses_;
    } else if (!waiting && pauseStartMs_ >= 0) {
        const qint64 pause = now - pauseStartMs_;
        pausedMs_ += pause;
        longestPauseMs_ = std::max(longestPauseMs_, pause);
        pauseStartMs_ = -1;
    }
    if (!waiting)
        ++movingNotches_;
    ++notches_;
    // Read before this notch is sent, so it shows the effect of the earlier ones.
    const qreal y = list_->property("contentY").toReal();
    if (std::abs(y - lastY_) > 0.5) {
        lastY_ = y;
        lastMoveMs_ = now;
    }
    const QPointF at = list_->mapToScene(QPointF(list_->width() / 2, list_->height() / 2));
    QWheelEvent notch(at, window_.mapToGlobal(at), QPoint(), QPoint(0, kNotchAngle), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // Stamped with the moment of the turn, as a window system stamps what it queues: a flick's speed is taken from it.
    notch.setTimestamp(static_cast<quint64>(stampBase_ + dueMs));
    QCoreApplication::sendEvent(&window_, &notch);
}

bool WheelPaging::atTop() const
{
    // originY can shift as rows are added above, so the top is worked out afresh each time and not
    // taken as zero.
    const qreal top = list_->property("originY").toReal() - list_->property("topMargin").toReal();
    return list_->property("contentY").toReal() <= top + 0.5;
}

bool WheelPaging::lastRowInView() const
{
    const QQuickItem* row = target_.data();
    if (!row || !list_ || !row->isVisible() || row->height() <= 0)
        return false;
    // Any overlap is enough: a row 40 high placed at y = -30 still shows its last 10 pixels.
    const QRectF drawn = row->mapRectToItem(list_, QRectF(0, 0, row->width(), row->height()));
    return drawn.intersects(QRectF(0, 0, list_->width(), list_->height()));
}

double WheelPaging::pixelsPerNotch() const
{
    if (!list_ || movingNotches_ == 0)
        return 0;
    // contentY falls on the way to the top, so the result is positive: from 5000 to 2000 in 30
    // moving notches is 100.
    return (startY_ - list_->property("contentY").toReal()) / movingNotches_;
}

qint64 WheelPaging::stalledMs() const
{
    return clock_.elapsed() - lastMoveMs_;
}

} // namespace tessaly::bench
