#pragma once

#include <QtGlobal>

namespace tessaly::platform {

// Bounds of the decoded-image cache shared by the app's image loader.
struct ImageCacheLimits {
    int maxEntries = 1000;
    qint64 maxBytes = 100 * 1024 * 1024;

    static ImageCacheLimits current();
    // Also bounds Qt's own pixmap cache.
    static void apply(const ImageCacheLimits& limits);
};

} // namespace tessaly::platform
