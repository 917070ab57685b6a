#pragma once

#include <QByteArray>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

namespace tessaly::core {

inline constexpr int kRunningBuildCode = 129;
inline const char* const kRunningVersion = "1.0.1";

// One platform's entry of the release manifest.
struct PlatformReleaseInfo {
    QString version;
    qint64 buildCode = 0;
    qint64 minSupportedBuild = 1;
    QString releaseNotes;
    std::optional<double> sizeMb;
    std::optional<QString> releasedAt;
    std::optional<QString> downloadUrl;
    std::optional<QString> storeUrl;
    std::optional<qint64> storeBuildCode;
    std::optional<QString> installerUrl;
    // Lower-case hex SHA-256 of the installer, when the manifest names one.
    std::optional<QString> sha256;

    static PlatformReleaseInfo fromJson(const nlohmann::json& json);
    QString displayVersion() const;
    QString resolvedDownloadOrStoreUrl(const QString& updateBaseUrl) const;
    // The link opens a store's page rather than a file.
    bool linksToStore() const { return !installerUrl && !downloadUrl && storeUrl; }
    bool operator==(const PlatformReleaseInfo&) const = default;
};

// The "windows" entry of a manifest body; nothing when it is unreadable or
// names no positive build code within 64 bits.
std::optional<PlatformReleaseInfo> parseReleaseManifest(const QByteArray& body);

} // namespace tessaly::core
