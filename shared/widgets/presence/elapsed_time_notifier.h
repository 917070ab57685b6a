#pragma once

#include <QDateTime>
#include <QObject>
#include <QTimer>
#include <functional>
#include <optional>

namespace tessaly::widgets {

// Notifies when an "active N minutes/hours/days ago" label for a time
// changes its number, and never in between.
class ElapsedTimeNotifier : public QObject {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    explicit ElapsedTimeNotifier(Clock clock = &QDateTime::currentDateTime, QObject* parent = nullptr);

    // Re-arms the one pending timer for the next boundary after `since`.
    void subscribe(const QDateTime& since);
    QDateTime nextBoundaryFor(const QDateTime& since) const;
    void dispose();

    QDateTime now() const { return clock_(); }
    // The boundary the pending timer fires at, none when nothing is pending.
    std::optional<QDateTime> pendingBoundary() const;

Q_SIGNALS:
    void notified();

private:
    Clock clock_;
    QTimer timer_;
    QDateTime since_;
    QDateTime boundary_;
};

} // namespace tessaly::widgets
