#pragma once

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace tessaly::core {

enum class KeyBackupState { disabled, enabled, error };

// One device (session) of the own account as the session list shows it.
struct DeviceSessionInfo {
    QString deviceId;
    QString displayName;
    std::optional<QString> lastSeenIp;
    std::optional<QDateTime> lastSeen;
    bool isCurrentDevice = false;
    bool isVerified = false;
    std::optional<QString> curve25519Key;
    std::optional<QString> ed25519Key;

    // The server's name, else the device's own, trimmed; else "Thiết bị " and the id.
    static QString resolveDisplayName(const std::optional<QString>& localName, const QString& deviceId,
                                      const std::optional<QString>& serverName = std::nullopt);
    // This device first, then the most recently seen; never seen sorts last.
    static std::vector<DeviceSessionInfo> sortForDisplay(std::vector<DeviceSessionInfo> sessions);
};

} // namespace tessaly::core
