#pragma once

#include <QDateTime>

namespace tessaly::core {

// A date-time to the microsecond. QDateTime stops at the millisecond, so the
// microseconds within it are kept beside it.
class MicroDateTime {
public:
    MicroDateTime() = default;
    // Implicit: a QDateTime is the same time with no microseconds beyond it.
    MicroDateTime(QDateTime time, int microsecond = 0) : time_(std::move(time)), microsecond_(microsecond) {}

    const QDateTime& dateTime() const { return time_; }
    // 0 to 999, the microseconds past dateTime's millisecond.
    int microsecond() const { return microsecond_; }

    bool operator==(const MicroDateTime&) const = default;

private:
    QDateTime time_;
    int microsecond_ = 0;
};

} // namespace tessaly::core
