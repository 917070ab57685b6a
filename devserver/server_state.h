#pragma once

#include "devserver/accounts.h"
#include "devserver/cross_signing_store.h"
#include "devserver/device_keys_store.h"
#include "devserver/id_source.h"
#include "devserver/key_backup_store.h"
#include "devserver/options.h"
#include "devserver/room_store.h"
#include "devserver/to_device_queue.h"

#include <QByteArray>

namespace tessaly::devserver {

struct MediaItem {
    QByteArray data;
    std::string contentType;
    std::string fileName;
    std::string uploader;
    std::int64_t ts = 0;
};

// Everything the server knows; one instance, used from the event loop only.
struct ServerState {
    explicit ServerState(Options opts) : options(std::move(opts)), ids(options.deterministic) {}

    // Every change a sync may report moves the stream on.
    std::int64_t advance() { return ++streamPos; }
    // When a new room event happened, as this server's clock reads it.
    std::int64_t eventTs() { return ids.nowMs() + options.eventClockAheadMs; }
    std::string userId(const std::string& localpart) const { return "@" + localpart + ":" + options.serverName; }

    // Signing a device out takes its keys and waiting messages along; its owner's device list changed.
    void removeDevice(const std::string& userId, const std::string& deviceId)
    {
        const User* user = accounts.find(userId);
        const bool known = user && user->devices.contains(deviceId);
        accounts.removeDevice(userId, deviceId);
        deviceKeys.removeDevice(userId, deviceId);
        toDevice.removeDevice(userId, deviceId);
        if (known)
            deviceKeys.markChanged(userId, advance());
    }

    Options options;
    IdSource ids;
    Accounts accounts;
    RoomStore rooms;
    DeviceKeysStore deviceKeys;
    CrossSigningStore crossSigning;
    KeyBackupStore keyBackups;
    ToDeviceQueue toDevice;
    std::map<std::string, MediaItem> media;
    // Devices a test had the server invent: userId -> deviceId -> their self-signed keys. Memory only.
    std::map<std::string, std::map<std::string, Json>> inventedDevices;
    std::int64_t streamPos = 1;
};

} // namespace tessaly::devserver
