#include "core/matrix/matrix_config.h"

namespace tessaly::core {

QString MatrixConfig::deviceDisplayNameFor(const QString& deviceId)
{
    if (deviceId.isEmpty())
        return deviceDisplayName;
    return deviceDisplayName + QStringLiteral(" · ") + deviceId;
}

const std::vector<std::string>& chatImportantStateEvents()
{
    static const std::vector<std::string> events{
        "m.room.name",       "m.room.avatar",     "m.room.encryption",    "m.room.canonical_alias",
        "m.room.tombstone",  "m.room.create",     "m.room.power_levels",  "m.room.topic",
        "m.room.join_rules", "m.room.pinned_events", "m.room.history_visibility"};
    return events;
}

} // namespace tessaly::core
