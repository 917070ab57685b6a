/*
 * Keeps a single-shot timer armed for the moment an elapsed-time label changes; when it fires,
 * listeners are told and subscribe arms the next boundary from the same time.
 */
#include "shared/widgets/presence/elapsed_time_notifier.h"

#include <algorithm>

namespace tessaly::widgets {
namespace {

constexpr qint64 kMinute = 60'000;
constexpr qint64 kHour = 60 * kMinute;
constexpr qint64 kDay = 24 * kHour;

} // namespace

ElapsedTimeNotifier::ElapsedTimeNotifier(Clock clock, QObject* parent) : QObject(parent), clock_(std::move(clock))
{
    timer_.setSingleShot(true);
    // A coarse timer may fire early, and the same boundary would then be armed and notified again.
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] {
        Q_EMIT notified();
        subscribe(since_);
    });
}

QDateTime ElapsedTimeNotifier::nextBoundaryFor(const QDateTime& since) const
{
    const qint64 elapsed = since.msecsTo(now());
    const qint64 step = elapsed < kHour ? kMinute : elapsed >= kDay ? kDay : kHour;
    // Counts whole steps and adds one: 90 minutes hold one whole hour, so the boundary is 2 h
    // after since; exactly 60 minutes give 2 h too.
    return since.addMSecs((elapsed / step + 1) * step);
}

void ElapsedTimeNotifier::subscribe(const QDateTime& since)
{
    timer_.stop();
    since_ = since;
    boundary_ = nextBoundaryFor(since);
    // The clock is read again here and may have passed the boundary, hence the floor of 0.
    timer_.start(int(std::max<qint64>(0, now().msecsTo(boundary_))));
}

void ElapsedTimeNotifier::dispose()
{
    timer_.stop();
    disconnect(this, &ElapsedTimeNotifier::notified, nullptr, nullptr);
}

std::optional<QDateTime> ElapsedTimeNotifier::pendingBoundary() const
{
    if (!timer_.isActive())
        return std::nullopt;
    return boundary_;
}

} // namespace tessaly::widgets
