/*
 * Lists the shipped font families, maps each one to its licence file and registers those licences
 * once per process through a collector that reads the files one after another.
 */
#include "core/theme/app_fonts.h"

#include "platform/ui/asset_bundle.h"
#include "platform/ui/license_registry.h"

#include <QRegularExpression>

namespace tessaly::core {

const QStringList& AppFonts::families()
{
    static const QStringList list{QStringLiteral("Inter"), QStringLiteral("Roboto"),
                                  QStringLiteral("Be Vietnam Pro"), QStringLiteral("Nunito"),
                                  QStringLiteral("Open Sans")};
    return list;
}

QString AppFonts::licenseAssetPath(const QString& family)
{
    // The removal works on a copy, since it changes the string in place: "Be Vietnam Pro" gives
    // assets/fonts/BeVietnamPro/OFL.txt.
    return QStringLiteral("assets/fonts/") + QString(family).remove(u' ') + QStringLiteral("/OFL.txt");
}

QString AppFonts::systemFontFamily() { return QStringLiteral("Segoe UI"); }

void AppFonts::registerLicenses()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    // The lambda captures nothing, so it can outlive this call.
    platform::LicenseRegistry::addCollector([](const platform::LicenseRegistry::Reader& yield) {
        for (const QString& family : families()) {
            // The file's final line break ends the text; it starts no paragraph.
            const QString text = platform::AssetBundle::loadString(licenseAssetPath(family))
                                     .remove(QRegularExpression(QStringLiteral("\\n+$")));
            // A false result means the reader wants no more, so the remaining files are not
            // loaded.
            if (!yield({.packages = {family}, .paragraphs = text.split(u'\n')}))
                return;
        }
    });
}

} // namespace tessaly::core
