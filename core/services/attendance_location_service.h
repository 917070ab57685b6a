#pragma once

#include "core/services/attendance_location_snapshot.h"

#include <QCoroTask>
#include <QDateTime>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>

namespace tessaly::core {

enum class AttendanceLocationFailure { unsupported, denied, deniedForever, serviceUnavailable, timeout, stale, invalid };

// The value's name, "unsupported" for unsupported.
QString attendanceLocationFailureName(AttendanceLocationFailure failure);
// What the location panel tells the user.
QString attendanceLocationFailureText(AttendanceLocationFailure failure);

// A failed capture; its text reads "AttendanceLocationException(<failure>)".
class AttendanceLocationException : public std::runtime_error {
public:
    explicit AttendanceLocationException(AttendanceLocationFailure failure);
    AttendanceLocationFailure failure() const { return failure_; }

private:
    AttendanceLocationFailure failure_;
};

struct AttendanceLocationFreshnessPolicy {
    // The oldest fix a capture accepts.
    std::chrono::milliseconds maxAge = std::chrono::seconds(30);
};

// A source of location fixes.
class AttendanceLocationProvider {
public:
    virtual ~AttendanceLocationProvider() = default;
    // False where the platform has no location source at all.
    virtual bool isSupported() const = 0;
    virtual QCoro::Task<AttendanceLocationSnapshot> currentFix() = 0;
};

// The host's geolocation plug-in; this desktop registers none that answers.
std::shared_ptr<AttendanceLocationProvider> platformAttendanceLocationProvider();

// Takes one fix when asked; keeps nothing between captures.
class AttendanceLocationService {
public:
    using Clock = std::function<QDateTime()>;

    AttendanceLocationService(std::shared_ptr<AttendanceLocationProvider> provider, Clock clock,
                              AttendanceLocationFreshnessPolicy freshness = {});

    // The platform's source, the system clock and 30 seconds of freshness.
    static std::shared_ptr<const AttendanceLocationService> createForPlatform();

    // Raises AttendanceLocationException for every failure.
    QCoro::Task<AttendanceLocationSnapshot> capture() const;

private:
    std::shared_ptr<AttendanceLocationProvider> provider_;
    Clock clock_;
    AttendanceLocationFreshnessPolicy freshness_;
};

} // namespace tessaly::core
