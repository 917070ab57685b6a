/*
 * Checks two rules by table, without a player, a network or a file: the clock text for a position,
 * and where a video address may be taken from. The second one depends on the address, on whether
 * it is a local preview, and on the homeserver's address, which is absent when signed out.
 */
#include "features/social/widgets/social_video_playback.h"
#include "features/social/widgets/social_video_source.h"

#include <gtest/gtest.h>

namespace tessaly::features::social {
namespace {

using namespace Qt::StringLiterals;
using Kind = SocialVideoSource::Kind;

TEST(SocialVideoClockTest, MinutesAreModuloAnHourAndSecondsWhole)
{
    // Whole hours are dropped and fractions of a second are cut, not rounded: 3,725,900 ms is 1 h
    // 2 min 5.9 s and reads 02:05. A negative position reads 00:00.
    const struct {
        qint64 ms;
        const char* text;
    } cases[] = {
        {0, "00:00"},
        {999, "00:00"},
        {65'000, "01:05"},
        {(3600 + 3 * 60 + 4) * 1000, "03:04"},
        {(3600 + 2 * 60 + 5) * 1000 + 900, "02:05"},
        {59 * 60'000 + 59'999, "59:59"},
        {-5000, "00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SocialVideoPlayback::clockText(c.ms), QString::fromLatin1(c.text)) << c.ms;
}

TEST(SocialVideoSourceTest, OnlyHomeserverFilmsAreFetchedAndOnlyTheOwnFileIsRead)
{
    const QUrl homeserver(u"https://hs.example"_s);
    // A download address has to match the homeserver in scheme, host and port, so http or port
    // 8448 is refused, and so is the right address when signed out. An mxc address needs no such
    // comparison and passes either way.
    const struct {
        const char* url;
        // Opens local paths only when they are absolute: Videos/clip.webm is refused even with
        // this set, and so is a web address of another host.
        bool localPreview;
        bool signedIn;
        Kind kind;
        const char* where; // the mxc or the path
        const char* fileName;
    } cases[] = {
        {"mxc://hs.example/abc", false, true, Kind::homeserver, "mxc://hs.example/abc", ""},
        {" mxc://hs.example/abc#video.webm", false, true, Kind::homeserver, "mxc://hs.example/abc", "video.webm"},
        {"mxc://hs.example/abc", true, false, Kind::homeserver, "mxc://hs.example/abc", ""},
        {"mxc://hs.example/../etc", false, true, Kind::refused, "", ""},
        {"https://hs.example/_matrix/media/v3/download/hs.example/abc", false, true, Kind::homeserver,
         "mxc://hs.example/abc", ""},
        {"https://hs.example/_matrix/client/v1/media/download/other.org/xyz#video.mp4", false, true,
         Kind::homeserver, "mxc://other.org/xyz", "video.mp4"},
        {"https://hs.example/_matrix/media/v3/download/hs.example/abc", false, false, Kind::refused, "", ""},
        {"http://hs.example/_matrix/media/v3/download/hs.example/abc", false, true, Kind::refused, "", ""},
        {"https://hs.example:8448/_matrix/media/v3/download/hs.example/abc", false, true, Kind::refused, "", ""},
        {"https://peer.example/clip.mp4", false, true, Kind::refused, "", ""},
        {"https://peer.example/clip.mp4", true, true, Kind::refused, "", ""},
        {"/etc/hostname", false, true, Kind::refused, "", ""},
        {"file:///etc/hostname", false, true, Kind::refused, "", ""},
        {"/home/me/Videos/clip.webm", true, true, Kind::localFile, "/home/me/Videos/clip.webm", "clip.webm"},
        {"file:///home/me/Videos/clip.webm", true, true, Kind::localFile, "/home/me/Videos/clip.webm", "clip.webm"},
        {"Videos/clip.webm", true, true, Kind::refused, "", ""},
        {"blob:https://peer.example/1", true, true, Kind::refused, "", ""},
        {"", true, true, Kind::refused, "", ""},
    };
    for (const auto& c : cases) {
        const SocialVideoSource source = SocialVideoSource::resolve(
            QString::fromLatin1(c.url), c.localPreview, c.signedIn ? std::optional(homeserver) : std::nullopt);
        SCOPED_TRACE(c.url);
        EXPECT_EQ(source.kind, c.kind);
        // For a refused address this compares the mxc field with an empty text, so a refusal must
        // not leave a usable address behind.
        EXPECT_EQ(source.kind == Kind::localFile ? source.path : source.mxc, QString::fromLatin1(c.where));
        EXPECT_EQ(source.fileName, QString::fromLatin1(c.fileName));
    }
}

} // namespace
} // namespace tessaly::features::social
