#include "devserver/sync_device_sections.h"

#include "devserver/device_lists.h"

namespace tessaly::devserver {

bool addDeviceSections(ServerState& state, const SyncRequest& request, std::int64_t until, Json& body)
{
    Json toDevice = Json::array();
    for (const ToDeviceMessage& message : state.toDevice.pending(request.userId, request.deviceId, request.since))
        toDevice.push_back({{"sender", message.sender}, {"type", message.type}, {"content", message.content}});
    // An initial sync has nothing to compare against.
    const DeviceListChanges lists =
        request.since < 0 ? DeviceListChanges{} : deviceListChanges(state, request.userId, request.since, until);
    body["to_device"] = {{"events", toDevice}};
    body["device_lists"] = {{"changed", lists.changed}, {"left", lists.left}};
    body["device_one_time_keys_count"] = state.deviceKeys.oneTimeKeyCounts(request.userId, request.deviceId);
    body["device_unused_fallback_key_types"] =
        state.deviceKeys.unusedFallbackKeyTypes(request.userId, request.deviceId);
    return !toDevice.empty() || !lists.changed.empty() || !lists.left.empty();
}

} // namespace tessaly::devserver
