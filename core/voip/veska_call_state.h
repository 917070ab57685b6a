#pragma once

#include <QString>

namespace tessaly::core {

class L10n;

enum class VeskaCallState { idle, calling, ringing, incoming, connecting, connected, reconnecting, ended, rejected };

// The state's label in the set's language; empty for idle.
QString localizedText(VeskaCallState state, const L10n& l10n);
// The value's name ("connected").
QString stateName(VeskaCallState state);

} // namespace tessaly::core
