#include "platform/plugins/desktop/webrtc/sdp_text.h"

#include <gtest/gtest.h>

namespace tessaly::plugins::gst {
namespace {

struct SdpCase {
    const char* name;
    QString in;
    QString out;
};

QString sdp(std::initializer_list<const char*> lines)
{
    QString text;
    for (const char* line : lines)
        text += QString::fromLatin1(line) + QStringLiteral("\r\n");
    return text;
}

TEST(SdpTextTest, BundledSectionsOfOurOffersGetAPortAndLoseBundleOnly)
{
    const std::vector<SdpCase> cases{
        {"max-bundle offer",
         sdp({"v=0", "a=group:BUNDLE audio0 video1", "m=audio 9 UDP/TLS/RTP/SAVPF 111", "a=mid:audio0",
              "m=video 0 UDP/TLS/RTP/SAVPF 96", "a=bundle-only", "a=mid:video1"}),
         sdp({"v=0", "a=group:BUNDLE audio0 video1", "m=audio 9 UDP/TLS/RTP/SAVPF 111", "a=mid:audio0",
              "m=video 9 UDP/TLS/RTP/SAVPF 96", "a=mid:video1"})},
        // A section switched off on purpose has no bundle-only line and keeps its port 0.
        {"a disabled section beside a bundle-only one",
         sdp({"v=0", "m=audio 9 UDP/TLS/RTP/SAVPF 111", "m=video 0 UDP/TLS/RTP/SAVPF 96", "a=bundle-only",
              "m=video 0 UDP/TLS/RTP/SAVPF 96"}),
         sdp({"v=0", "m=audio 9 UDP/TLS/RTP/SAVPF 111", "m=video 9 UDP/TLS/RTP/SAVPF 96",
              "m=video 0 UDP/TLS/RTP/SAVPF 96"})},
    };
    for (const SdpCase& test : cases)
        EXPECT_EQ(withActiveBundledSections(test.in), test.out) << test.name;
}

TEST(SdpTextTest, BundledSectionsOfAPeersOfferShareTheFirstSectionsIceCredentials)
{
    const std::vector<SdpCase> cases{
        {"own credentials per section",
         sdp({"v=0", "a=group:BUNDLE 0 1", "m=audio 5000 UDP/TLS/RTP/SAVPF 96", "a=mid:0", "a=ice-ufrag:aaaa",
              "a=ice-pwd:pw-one", "m=video 5002 UDP/TLS/RTP/SAVPF 97", "a=mid:1", "a=ice-ufrag:bbbb",
              "a=ice-pwd:pw-two"}),
         sdp({"v=0", "a=group:BUNDLE 0 1", "m=audio 5000 UDP/TLS/RTP/SAVPF 96", "a=mid:0", "a=ice-ufrag:aaaa",
              "a=ice-pwd:pw-one", "m=video 5002 UDP/TLS/RTP/SAVPF 97", "a=mid:1", "a=ice-ufrag:aaaa",
              "a=ice-pwd:pw-one"})},
        {"a section outside the bundle keeps its own",
         sdp({"v=0", "a=group:BUNDLE 0 1", "m=audio 5000 UDP/TLS/RTP/SAVPF 96", "a=mid:0", "a=ice-ufrag:aaaa",
              "a=ice-pwd:pw-one", "m=video 5002 UDP/TLS/RTP/SAVPF 97", "a=mid:1", "a=ice-ufrag:bbbb",
              "a=ice-pwd:pw-two", "m=application 5004 UDP/DTLS/SCTP webrtc-datachannel", "a=mid:2",
              "a=ice-ufrag:cccc", "a=ice-pwd:pw-three"}),
         sdp({"v=0", "a=group:BUNDLE 0 1", "m=audio 5000 UDP/TLS/RTP/SAVPF 96", "a=mid:0", "a=ice-ufrag:aaaa",
              "a=ice-pwd:pw-one", "m=video 5002 UDP/TLS/RTP/SAVPF 97", "a=mid:1", "a=ice-ufrag:aaaa",
              "a=ice-pwd:pw-one", "m=application 5004 UDP/DTLS/SCTP webrtc-datachannel", "a=mid:2",
              "a=ice-ufrag:cccc", "a=ice-pwd:pw-three"})},
        {"credentials of the session only",
         sdp({"v=0", "a=ice-ufrag:ssss", "a=ice-pwd:pw-session", "a=group:BUNDLE 0 1", "m=audio 9 RTP/SAVPF 96",
              "a=mid:0", "m=video 9 RTP/SAVPF 97", "a=mid:1"}),
         sdp({"v=0", "a=ice-ufrag:ssss", "a=ice-pwd:pw-session", "a=group:BUNDLE 0 1", "m=audio 9 RTP/SAVPF 96",
              "a=mid:0", "m=video 9 RTP/SAVPF 97", "a=mid:1"})},
        {"no bundle",
         sdp({"v=0", "m=audio 5000 RTP/SAVPF 96", "a=mid:0", "a=ice-ufrag:aaaa", "a=ice-pwd:pw-one",
              "m=video 5002 RTP/SAVPF 97", "a=mid:1", "a=ice-ufrag:bbbb", "a=ice-pwd:pw-two"}),
         sdp({"v=0", "m=audio 5000 RTP/SAVPF 96", "a=mid:0", "a=ice-ufrag:aaaa", "a=ice-pwd:pw-one",
              "m=video 5002 RTP/SAVPF 97", "a=mid:1", "a=ice-ufrag:bbbb", "a=ice-pwd:pw-two"})},
    };
    for (const SdpCase& test : cases)
        EXPECT_EQ(withSharedBundleCredentials(test.in), test.out) << test.name;
}

} // namespace
} // namespace tessaly::plugins::gst
