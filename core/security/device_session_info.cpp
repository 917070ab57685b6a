/*
 * Chooses the name a session is listed under and puts the session list in display order.
 */
#include "core/security/device_session_info.h"

#include <algorithm>

namespace tessaly::core {

QString DeviceSessionInfo::resolveDisplayName(const std::optional<QString>& localName, const QString& deviceId,
                                              const std::optional<QString>& serverName)
{
    // The server's name is tried first. A name of blanks counts as missing, so "  " from the
    // server and " Laptop " from the device give "Laptop".
    for (const auto& candidate : {serverName, localName}) {
        if (!candidate)
            continue;
        const QString name = candidate->trimmed();
        if (!name.isEmpty())
            return name;
    }
    return QStringLiteral("Thiết bị ") + deviceId;
}

std::vector<DeviceSessionInfo> DeviceSessionInfo::sortForDisplay(std::vector<DeviceSessionInfo> sessions)
{
    // A device never seen counts as seen at the epoch, older than any real time.
    const auto seenAt = [](const DeviceSessionInfo& session) {
        return session.lastSeen ? session.lastSeen->toMSecsSinceEpoch() : 0;
    };
    // Stable, so sessions with equal times, such as two never seen, keep the order they came in.
    std::stable_sort(sessions.begin(), sessions.end(), [&seenAt](const auto& a, const auto& b) {
        if (a.isCurrentDevice != b.isCurrentDevice)
            return a.isCurrentDevice;
        return seenAt(a) > seenAt(b);
    });
    return sessions;
}

} // namespace tessaly::core
