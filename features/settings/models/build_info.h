#pragma once

#include "core/services/platform_release_info.h"

#include <QString>

namespace tessaly::features::settings {

// What this build was made from, fixed when it was built.
struct BuildInfo {
    static QString version() { return QString::fromLatin1(core::kRunningVersion); }
    static int buildNumber() { return core::kRunningBuildCode; }
    static QString packageVersion() { return version() + u'+' + QString::number(buildNumber()); }
    static QString buildTime() { return QStringLiteral("15/11/2026 00:39:11 GMT+7"); }
    // Build date, time and a seven-character source revision.
    static QString buildCode() { return QStringLiteral("20261115.0039.4e19223"); }
    static QString environment() { return QStringLiteral("Production"); }
    // "v1.0.1 (Build #129)".
    static QString displayVersion()
    {
        return u'v' + version() + QStringLiteral(" (Build #") + QString::number(buildNumber()) + u')';
    }
};

} // namespace tessaly::features::settings
