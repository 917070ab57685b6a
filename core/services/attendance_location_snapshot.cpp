/*
 * Writes a location fix as JSON and display text and places it in a check-in payload.
 */
#include "core/services/attendance_location_snapshot.h"

#include <cmath>

namespace tessaly::core {

nlohmann::ordered_json AttendanceLocationSnapshot::toJson() const
{
    nlohmann::ordered_json json;
    json["latitude"] = latitude;
    json["longitude"] = longitude;
    json["accuracy"] = accuracy;
    json["captured_at"] = attendanceLocationTimeText(capturedAt).toStdString();
    return json;
}

QString attendanceLocationTimeText(const QDateTime& capturedAt)
{
    return capturedAt.toUTC().toString(Qt::ISODateWithMs);
}

QString attendanceLocationAccuracyText(double metres)
{
    // Wholeness is judged before rounding, so 5.0 gives "5 m" but 4.96 gives "5.0 m".
    const bool whole = std::isfinite(metres) && std::floor(metres) == metres;
    return QString::number(metres, 'f', whole ? 0 : 1) + QStringLiteral(" m");
}

nlohmann::ordered_json composeAttendanceLocationPayload(const std::optional<AttendanceLocationSnapshot>& snapshot,
                                                        const nlohmann::ordered_json& payload)
{
    // A payload that is null, an array or a plain value is replaced by an empty object.
    nlohmann::ordered_json composed = payload.is_object() ? payload : nlohmann::ordered_json::object();
    // Done even without a snapshot, so a caller's own location never passes through. Assigning to
    // an existing key would also keep its old place instead of going last.
    composed.erase("location");
    if (snapshot)
        composed["location"] = snapshot->toJson();
    return composed;
}

} // namespace tessaly::core
