#pragma once

#include "core/matrix/user_id_resolver.h"

namespace tessaly::core {

// Whose media the device's media cache serves: the session answers it while
// it runs, the cache above the session asks.
inline UserIdResolver& mediaCacheUserIdResolver()
{
    static UserIdResolver resolver;
    return resolver;
}

} // namespace tessaly::core
