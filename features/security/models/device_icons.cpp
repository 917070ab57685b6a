/*
 * Picks an icon name for a device by looking for known words in its lower-cased name and, for
 * sessions, also in its id. Each lookup keeps its own static rule table and passes it to
 * firstMatch(), where the order of the groups decides when several would fit.
 */
#include "features/security/models/device_icons.h"

#include <QStringList>
#include <utility>
#include <vector>

namespace tessaly::features::security {
namespace {

using IconRule = std::pair<QStringList, QString>;

// The search respects case and the rule words are lower case, so callers lower the text first. A
// word also hits inside a longer one.
QString firstMatch(const QString& text, const std::vector<IconRule>& rules)
{
    for (const auto& [words, icon] : rules) {
        for (const QString& word : words) {
            if (text.contains(word))
                return icon;
        }
    }
    return QStringLiteral("devices");
}

} // namespace

QString verificationDeviceIcon(const QString& displayName)
{
    // "Chrome on Android" gives "laptop", because "chrome" in the first group hits before
    // "android" is tried.
    static const std::vector<IconRule> rules{
        {{QStringLiteral("web"), QStringLiteral("chrome"), QStringLiteral("firefox"), QStringLiteral("edge")},
         QStringLiteral("laptop")},
        {{QStringLiteral("android"), QStringLiteral("ios"), QStringLiteral("iphone"), QStringLiteral("ipad"),
          QStringLiteral("mobile")},
         QStringLiteral("phone_android")},
        {{QStringLiteral("desktop"), QStringLiteral("windows"), QStringLiteral("macos"), QStringLiteral("linux")},
         QStringLiteral("desktop_windows")},
    };
    return firstMatch(displayName.toLower(), rules);
}

bool isPhoneIcon(const QString& icon)
{
    return icon == QStringLiteral("phone_android");
}

QString sessionDeviceIcon(const QString& displayName, const QString& deviceId)
{
    // The Apple group must stay ahead of the Android one, because "iphone" contains "phone".
    static const std::vector<IconRule> rules{
        {{QStringLiteral("web"), QStringLiteral("chrome"), QStringLiteral("firefox"), QStringLiteral("browser")},
         QStringLiteral("language")},
        {{QStringLiteral("desktop"), QStringLiteral("windows"), QStringLiteral("mac"), QStringLiteral("linux"),
          QStringLiteral("electron")},
         QStringLiteral("laptop")},
        {{QStringLiteral("ios"), QStringLiteral("iphone"), QStringLiteral("ipad")}, QStringLiteral("phone_iphone")},
        {{QStringLiteral("android"), QStringLiteral("phone"), QStringLiteral("mobile"), QStringLiteral("element")},
         QStringLiteral("phone_android")},
    };
    // The space keeps a word from matching across the end of the name and the start of the id.
    return firstMatch(displayName.toLower() + u' ' + deviceId.toLower(), rules);
}

} // namespace tessaly::features::security
