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

// One device of the own account as the crypto service knows its keys.
struct OwnDeviceKeys {
    QString deviceId;
    // The name the device gave in its keys; empty without one.
    QString displayName;
    // Marked verified in the crypto store.
    bool verified = false;
    // When the keys were last in use, in milliseconds since the epoch.
    std::optional<long long> lastActiveMs;
    std::optional<QString> curve25519Key;
    std::optional<QString> ed25519Key;
    bool operator==(const OwnDeviceKeys&) const = default;
};

} // namespace tessaly::core
