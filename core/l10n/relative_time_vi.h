#pragma once

namespace tessaly::core {

// Registers the Vietnamese relative-time styles "vi" (long) and "vi_short".
void registerVietnameseRelativeTimeMessages();

} // namespace tessaly::core
