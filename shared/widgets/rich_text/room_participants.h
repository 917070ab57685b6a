#pragma once

#include "shared/widgets/rich_text/participant_lookup_index.h"

#include <QString>

namespace tessaly::widgets {

// The joined and invited members of a room of the signed-in account; none
// without a room service or such a room.
Participants roomParticipants(const QString& roomId);

} // namespace tessaly::widgets
