#include "core/matrix/thread_read_markers.h"

namespace tessaly::core {

// No thread markers are written before threads exist; both have nothing to clear yet.
void ThreadReadMarkerStore::clearForUser(const QString&) {}

void resetThreadReadStateForAccountSwitch() {}

} // namespace tessaly::core
