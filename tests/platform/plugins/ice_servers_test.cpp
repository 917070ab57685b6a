#include "platform/plugins/desktop/webrtc/ice_servers.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace tessaly::plugins {
namespace {

using nlohmann::ordered_json;

struct IceCase {
    const char* name;
    ordered_json configuration;
    QString stun;
    QStringList turn;
};

TEST(WebRtcBinIceServersTest, MapsTheFirstStunAndEveryTurnUriWithEncodedCredentials)
{
    const std::vector<IceCase> cases{
        {"first stun wins",
         {{"iceServers", {{{"urls", "stun:relay.test:3478"}}, {{"urls", {"stun:stun.public.test:19302"}}}}}},
         QStringLiteral("stun://relay.test:3478"),
         {}},
        {"turn and turns with user and password that need encoding",
         {{"iceServers",
           {{{"urls", {"stun:relay.test:3478"}}},
            {{"urls", {"turn:relay.test:3478?transport=udp", "turns:relay.test:5349?transport=tcp"}},
             {"username", "1766100000:@an:tessaly.test"},
             {"credential", "p@ss/w:rd+="}}}}},
         QStringLiteral("stun://relay.test:3478"),
         {QStringLiteral("turn://1766100000%3A%40an%3Atessaly.test:p%40ss%2Fw%3Ard%2B%3D@relay.test:3478?transport=udp"),
          QStringLiteral("turns://1766100000%3A%40an%3Atessaly.test:p%40ss%2Fw%3Ard%2B%3D@relay.test:5349?transport=tcp")}},
        {"turn without credentials and a stun uri inside a relay entry",
         {{"iceServers", {{{"urls", {"turn:relay.test:3478", "stun:second.test:3478"}}}}}},
         QStringLiteral("stun://second.test:3478"),
         {QStringLiteral("turn://:@relay.test:3478")}},
        {"other schemes, entries without urls and malformed entries are left out",
         {{"iceServers", {{{"urls", {"http://relay.test", "stun:", ":relay.test"}}}, {{"username", "u"}}, 42}}},
         QString(),
         {}},
        {"no ice servers", {{"sdpSemantics", "unified-plan"}}, QString(), {}},
    };
    for (const IceCase& c : cases) {
        SCOPED_TRACE(c.name);
        const WebRtcBinIceServers mapped = webRtcBinIceServers(c.configuration);
        EXPECT_EQ(mapped.stunServer, c.stun);
        EXPECT_EQ(mapped.turnServers, c.turn);
    }
}

} // namespace
} // namespace tessaly::plugins
