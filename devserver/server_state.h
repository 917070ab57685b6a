#pragma once

#include "devserver/accounts.h"
#include "devserver/id_source.h"
#include "devserver/options.h"
#include "devserver/room_store.h"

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
    std::string userId(const std::string& localpart) const { return "@" + localpart + ":" + options.serverName; }

    Options options;
    IdSource ids;
    Accounts accounts;
    RoomStore rooms;
    std::map<std::string, MediaItem> media;
    std::int64_t streamPos = 1;
};

} // namespace tessaly::devserver
