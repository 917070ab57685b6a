#pragma once

#include <QStringList>

namespace tessaly::core {

// The font families shipped with the app and their licence texts.
class AppFonts {
public:
    static const QStringList& families();
    // Asset path of a family's licence: spaces dropped from the folder name.
    static QString licenseAssetPath(const QString& family);
    // Adds the font licences to the licence registry; later calls do nothing.
    static void registerLicenses();
    // The platform's own UI font: the body font of the Windows platform.
    static QString systemFontFamily();
};

} // namespace tessaly::core
