/*
 * Holds the result of update checks as one comparable value and derives from it whether a release
 * is newer, mandatory, snoozed or due for a prompt. The caller passes the time in, so nothing here
 * reads a clock.
 */
#pragma once

#include "core/services/platform_release_info.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace tessaly::core {

enum class AppUpdatePlatform { windows };
enum class AppUpdateCheckResult { upToDate, updateAvailable, mandatoryUpdate, unsupportedPlatform, error };

struct AppUpdateState {
    AppUpdatePlatform platform = AppUpdatePlatform::windows;
    QString currentVersion = QString::fromLatin1(kRunningVersion);
    qint64 currentBuildCode = kRunningBuildCode;
    std::optional<PlatformReleaseInfo> latestRelease;
    bool isChecking = false;
    bool isApplying = false;
    // End of the last finished check, successful or not, and of the last one that read a manifest.
    std::optional<QDateTime> lastCheckedAt;
    std::optional<QDateTime> lastSucceededAt;
    std::optional<QString> errorMessage;
    std::optional<qint64> snoozedBuildCode;
    std::optional<QDateTime> snoozedUntil;

    // Also true while no check has succeeded yet, as a set optional differs from an empty one.
    bool lastCheckFailed() const { return lastCheckedAt && lastCheckedAt != lastSucceededAt; }
    bool isNewer() const { return latestRelease && latestRelease->buildCode > currentBuildCode; }
    // On build 10 with release 12, a minimum of 11 is mandatory and a minimum of 10 is not.
    bool isMandatory() const { return isNewer() && latestRelease->minSupportedBuild > currentBuildCode; }
    bool isSnoozedAt(const QDateTime& now) const
    {
        // The snooze is tied to one build code, so a later release prompts at once.
        return isNewer() && !isMandatory() && snoozedBuildCode == latestRelease->buildCode && snoozedUntil
            && now < *snoozedUntil;
    }
    bool shouldShowPrompt(const QDateTime& now) const { return isNewer() && (isMandatory() || !isSnoozedAt(now)); }
    bool operator==(const AppUpdateState&) const = default;
};

} // namespace tessaly::core
