/*
 * Builds the settings hub's text lines from the values passed in and keeps no state between calls.
 * The version line and the new-release flag go through the same build comparison, so they agree on
 * whether a newer build is known.
 */
#include "features/settings/logic/settings_hub_texts.h"

#include "core/matrix/organisation_settings.h"

#include <QUrl>

namespace tessaly::features::settings {
namespace {

// Written as 0xAARRGGBB, so the leading FF makes each colour opaque.
constexpr quint32 kConnected = 0xFF10B981;
constexpr quint32 kFailed = 0xFFEF4444;
constexpr quint32 kPending = 0xFFF59E0B;

} // namespace

HubConnectionLine hubConnectionLine(core::MatrixServiceState state, const std::optional<QString>& homeserverUrl)
{
    using enum core::MatrixServiceState;
    if (state == loggedIn || state == syncing) {
        QString host = homeserverUrl ? QUrl(*homeserverUrl).host() : QString();
        // Catches a missing URL and one without a host part alike: "example.org" without a scheme
        // parses as a path, so its host is empty and the public homeserver's is shown.
        if (host.isEmpty())
            host = QUrl(core::OrganisationSettings::publicMatrixHomeserver()).host();
        return {QStringLiteral("Đang kết nối: ") + host, kConnected};
    }
    return {QStringLiteral("Trạng thái: ") + core::toText(state), state == error ? kFailed : kPending};
}

bool hubKnowsNewerBuild(const std::optional<core::PlatformReleaseInfo>& latest)
{
    // No known release gives false, and an equal build is not newer: with build 40 running, 40
    // gives false and 41 gives true.
    return latest && latest->buildCode > core::kRunningBuildCode;
}

QString hubVersionLine(const std::optional<core::PlatformReleaseInfo>& latest)
{
    const QString version = QString::fromLatin1(core::kRunningVersion);
    const QString build = QString::number(core::kRunningBuildCode);
    if (hubKnowsNewerBuild(latest))
        return QStringLiteral("Đã có bản mới ") + latest->displayVersion() + QStringLiteral(" • Đang dùng v") + version
             + QStringLiteral(" (#") + build + u')';
    return QStringLiteral("Phiên bản ") + version + QStringLiteral(" (Build #") + build + QStringLiteral(") • ")
         + core::OrganisationSettings::legalName(true);
}

QString hubSyncLine(const std::optional<QString>& homeserverUrl, core::MatrixServiceState state)
{
    return QStringLiteral("Server: ") + homeserverUrl.value_or(QStringLiteral("Chưa xác định"))
         + QStringLiteral(" • State: ") + core::toText(state);
}

} // namespace tessaly::features::settings
