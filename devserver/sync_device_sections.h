#pragma once

#include "devserver/sync_builder.h"

namespace tessaly::devserver {

// Fills the encryption parts of a sync answer for the syncing device:
// to-device messages, device list changes up to `until` and key counts.
// True when any of them is news worth answering a long-poll for.
bool addDeviceSections(ServerState& state, const SyncRequest& request, std::int64_t until, Json& body);

} // namespace tessaly::devserver
