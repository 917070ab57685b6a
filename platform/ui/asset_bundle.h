#pragma once

#include <QString>

namespace tessaly::platform {

// Text assets compiled into the app (resource paths like "assets/fonts/…"),
// each read once per process.
class AssetBundle {
public:
    // Raises std::runtime_error when the asset does not exist.
    static QString loadString(const QString& path);
    // How many times an asset was read from the bundle (not the cache).
    static int readCount(const QString& path);
};

} // namespace tessaly::platform
