#pragma once

#include <QDateTime>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

namespace tessaly::core {

// One location fix taken for an attendance check-in.
struct AttendanceLocationSnapshot {
    double latitude = 0;
    double longitude = 0;
    // Metres, the radius of the fix.
    double accuracy = 0;
    QDateTime capturedAt;

    // "latitude", "longitude", "accuracy", "captured_at", in that order.
    nlohmann::ordered_json toJson() const;
};

// The capture time in UTC, ISO-8601 with milliseconds and a trailing "Z".
QString attendanceLocationTimeText(const QDateTime& capturedAt);

// "5 m" for whole metres, else one decimal: "12.3 m".
QString attendanceLocationAccuracyText(double metres);

// A copy of the payload in its key order without its own "location"; the
// snapshot, when given, goes last under "location".
nlohmann::ordered_json composeAttendanceLocationPayload(const std::optional<AttendanceLocationSnapshot>& snapshot,
                                                        const nlohmann::ordered_json& payload);

} // namespace tessaly::core
