#pragma once

#include <QString>

namespace tessaly::core {

// An INFO line "[tag] detail" with tag VOIP-DIAG in the app log.
void voipDiag(const char* tag, const QString& detail);

} // namespace tessaly::core
