#pragma once

namespace tessaly::core {

// Whether a peer account can still be reached.
enum class PeerAvailabilityStatus { active, unavailable, deactivated };

} // namespace tessaly::core
