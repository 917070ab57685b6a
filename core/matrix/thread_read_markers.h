#pragma once

#include <QString>

namespace tessaly::core {

// Thread opened-at markers; kept per user in the preferences store.
class ThreadReadMarkerStore {
public:
    static void clearForUser(const QString& userId);
};

// Forgets the in-memory thread read state of the outgoing account.
void resetThreadReadStateForAccountSwitch();

} // namespace tessaly::core
