#pragma once

#include "core/matrix/user_id_resolver.h"

namespace tessaly::core {

// Downloaded media kept per user on this device.
class LocalMediaCacheService {
public:
    static UserIdResolver& userIdResolver()
    {
        static UserIdResolver resolver;
        return resolver;
    }
    // Nothing is cached by this build yet, so clearing has nothing to remove.
    static void clearUserCache(const QString&) {}
    static void clearCache() {}
};

} // namespace tessaly::core
