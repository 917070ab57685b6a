#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>

namespace tessaly::testing {

// Tells whether a span has passed since it was made, by a precise timer. Of
// timers overdue together on a loaded machine the one due first fires first,
// so a mark shorter than a timer under test has passed when that timer fires,
// however late both are.
class SpanMark {
public:
    explicit SpanMark(std::chrono::milliseconds span)
    {
        QTimer::singleShot(span, Qt::PreciseTimer, &context_, [this] { passed_ = true; });
    }
    bool passed() const { return passed_; }

private:
    QObject context_;
    bool passed_ = false;
};

} // namespace tessaly::testing
