/*
 * Applies the image cache limits on the first initialize call and ignores later ones: 150 entries
 * and 83,886,080 bytes, or 80 × 1024 × 1024.
 */
#include "core/services/web_memory_cleaner_service.h"

#include "platform/ui/image_cache_limits.h"

namespace tessaly::core {

WebMemoryCleanerService& WebMemoryCleanerService::instance()
{
    static WebMemoryCleanerService service;
    return service;
}

void WebMemoryCleanerService::initialize()
{
    if (initialized_)
        return;
    initialized_ = true;
    platform::ImageCacheLimits::apply({.maxEntries = 150, .maxBytes = 83'886'080});
}

} // namespace tessaly::core
