/*
 * Holds one process-wide set of limits, the struct's defaults until apply() replaces it.
 */
#include "platform/ui/image_cache_limits.h"

#include <QPixmapCache>

namespace tessaly::platform {
namespace {

ImageCacheLimits& limits()
{
    static ImageCacheLimits value;
    return value;
}

} // namespace

ImageCacheLimits ImageCacheLimits::current() { return limits(); }

void ImageCacheLimits::apply(const ImageCacheLimits& next)
{
    limits() = next;
    // QPixmapCache counts in kilobytes: the default 104857600 bytes become 102400.
    QPixmapCache::setCacheLimit(int(next.maxBytes / 1024));
}

} // namespace tessaly::platform
