#pragma once

#include "core/matrix/user_id_resolver.h"

namespace tessaly::core {

// Decrypted message bodies kept in memory per user.
class LocalDecryptedMessageStore {
public:
    static UserIdResolver& userIdResolver()
    {
        static UserIdResolver resolver;
        return resolver;
    }
    // Nothing is decrypted before end-to-end encryption lands, so there is nothing to forget.
    static void clearUserStore(const QString&) {}
    static void clearAll() {}
};

} // namespace tessaly::core
