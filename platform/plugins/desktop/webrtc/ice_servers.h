#pragma once

#include <QString>
#include <QStringList>
#include <nlohmann/json_fwd.hpp>

namespace tessaly::plugins {

// The ICE servers of a configuration as webrtcbin takes them: one STUN server
// and any number of TURN servers, each a URI with its credentials inside.
struct WebRtcBinIceServers {
    QString stunServer; // "stun://host:port", empty for none
    QStringList turnServers; // "turn://user:password@host:port?transport=udp"
};

// The first "stun:" URI becomes the STUN server; every "turn:" and "turns:"
// URI becomes a TURN server with its entry's user name and password
// percent-encoded. Anything else is left out.
WebRtcBinIceServers webRtcBinIceServers(const nlohmann::ordered_json& configuration);

} // namespace tessaly::plugins
