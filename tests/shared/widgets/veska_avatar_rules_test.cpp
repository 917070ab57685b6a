/*
 * Checks the static rules of VeskaAvatar without creating an item: which addresses may carry the
 * access token, how an avatar reference becomes a download address, and how the placeholder gets
 * its initials, colours and pixel size. The address rules form a chain, since a resolved reference
 * is then passed to authHeadersFor, and one test joins the two steps. The remaining rules are pure
 * functions of a name, a colour or a size.
 */
#include "shared/widgets/avatar/veska_avatar.h"
#include "core/theme/color_contrast.h"

#include <gtest/gtest.h>

namespace tessaly::widgets {
namespace {

// Has no port and no path, so the cases below can vary one part of the address at a time.
const QUrl kHomeserver(QStringLiteral("https://hs.example"));
const QString kToken = QStringLiteral("tok");

struct HeaderCase {
    const char* url;
    bool expectsHeader;
};

TEST(VeskaAvatarTest, TheBearerGoesOnlyToMediaAddressesOfTheHomeserversOrigin)
{
    // The first three rows are accepted: port 443 is the https default and so the same origin.
    // Each later row breaks one condition: another host, port or scheme, user information, a
    // missing or extra path segment, another version or endpoint, an encoded slash, a dot segment,
    // or an mxc address.
    const HeaderCase cases[] = {
        {"https://hs.example/_matrix/media/r0/download/hs.example/abc", true},
        {"https://hs.example:443/_matrix/media/v3/thumbnail/other.org/abc", true},
        {"https://hs.example/_matrix/client/v1/media/thumbnail/hs.example/abc", true},
        {"https://other.example/_matrix/media/r0/download/hs.example/abc", false},
        {"https://hs.example:8448/_matrix/media/r0/download/hs.example/abc", false},
        {"http://hs.example/_matrix/media/r0/download/hs.example/abc", false},
        {"https://user@hs.example/_matrix/media/r0/download/hs.example/abc", false},
        {"https://hs.example/_matrix/media/r0/download/abc", false},
        {"https://hs.example/_matrix/media/v1/download/hs.example/abc", false},
        {"https://hs.example/_matrix/client/v1/media/config/hs.example/abc", false},
        {"https://hs.example/_matrix/media/r0/download/hs.example/a%2Fb", false},
        {"https://hs.example/_matrix/media/r0/download/hs.example/..", false},
        {"https://hs.example/_matrix/media/r0/download/hs.example/abc/name.png", false},
        {"mxc://hs.example/abc", false},
    };
    for (const auto& c : cases) {
        const auto headers = VeskaAvatar::authHeadersFor(QString::fromLatin1(c.url), kHomeserver, kToken);
        // A refusal is an absent optional, not an empty list, so a present result must hold
        // exactly the one header checked below.
        EXPECT_EQ(headers.has_value(), c.expectsHeader) << c.url;
        if (headers) {
            ASSERT_EQ(headers->size(), 1);
            EXPECT_EQ(headers->front().first, "Authorization");
            EXPECT_EQ(headers->front().second, "Bearer tok");
        }
    }
    const QString media = QStringLiteral("https://hs.example/_matrix/media/r0/download/hs.example/abc");
    // With an address that is accepted above, an empty token, a missing homeserver or a missing
    // token each suffices to refuse the header.
    EXPECT_FALSE(VeskaAvatar::authHeadersFor(media, kHomeserver, QString()));
    EXPECT_FALSE(VeskaAvatar::authHeadersFor(media, std::nullopt, kToken));
    EXPECT_FALSE(VeskaAvatar::authHeadersFor(media, kHomeserver, std::nullopt));
}

TEST(VeskaAvatarTest, PlainHttpCarriesTheBearerOnlyToALoopbackHomeserver)
{
    const QUrl loopback(QStringLiteral("http://127.0.0.1:8008"));
    EXPECT_TRUE(VeskaAvatar::authHeadersFor(
        QStringLiteral("http://127.0.0.1:8008/_matrix/media/r0/download/s/m"), loopback, kToken));
    // The address and the homeserver share their origin here too, so the refusal comes from plain
    // http to a host that is not loopback.
    const QUrl remote(QStringLiteral("http://hs.example"));
    EXPECT_FALSE(VeskaAvatar::authHeadersFor(QStringLiteral("http://hs.example/_matrix/media/r0/download/s/m"),
                                             remote, kToken));
}

// A missing reference and one of only spaces are separate inputs with the same result, no address.
struct ResolveCase {
    std::optional<QString> avatarUrl;
    std::optional<QUrl> homeserver;
    std::optional<QString> expected;
};

TEST(VeskaAvatarTest, ResolvesMxcReferencesOnTheHomeserverOrTheMediaServer)
{
    const QString media = QStringLiteral("https://hs.example/_matrix/media/r0/download/media.org/abc");
    // Web addresses are accepted only as media downloads on the known homeserver, and surrounding
    // spaces are trimmed first. An mxc reference is rewritten into a download path on the
    // homeserver, keeping the media server's name and port in the path. Without a homeserver it is
    // built on the reference's own host. The plain media address passes even then, because the
    // third argument of the call below still names hs.example.
    const ResolveCase cases[] = {
        {std::nullopt, kHomeserver, std::nullopt},
        {QStringLiteral("   "), kHomeserver, std::nullopt},
        // A peer's own web address gives no picture; the homeserver's media addresses stay.
        {QStringLiteral(" https://cdn.example/a.png "), kHomeserver, std::nullopt},
        {QStringLiteral("http://127.0.0.1:9/a.png"), kHomeserver, std::nullopt},
        {QStringLiteral("https://hs.example/a.png"), kHomeserver, std::nullopt},
        {QStringLiteral("https://cdn.example/_matrix/media/r0/download/media.org/abc"), kHomeserver, std::nullopt},
        {QStringLiteral("ftp://x/y"), kHomeserver, std::nullopt},
        {QStringLiteral("file:///etc/passwd"), kHomeserver, std::nullopt},
        {QStringLiteral(" ") + media, kHomeserver, media},
        {media, std::nullopt, media},
        {QStringLiteral("mxc://media.org/abc"), kHomeserver,
         QStringLiteral("https://hs.example/_matrix/media/r0/download/media.org/abc")},
        {QStringLiteral("mxc://media.org:8448/abc"), kHomeserver,
         QStringLiteral("https://hs.example/_matrix/media/r0/download/media.org:8448/abc")},
        // Resolved by RFC 3986: a homeserver path ending in "/" stays, a last segment without it goes.
        {QStringLiteral("mxc://media.org/abc"), QUrl(QStringLiteral("https://hs.example/base/")),
         QStringLiteral("https://hs.example/base/_matrix/media/r0/download/media.org/abc")},
        {QStringLiteral("mxc://media.org/abc"), QUrl(QStringLiteral("https://hs.example/base")),
         QStringLiteral("https://hs.example/_matrix/media/r0/download/media.org/abc")},
        {QStringLiteral("mxc://media.org:8448/abc"), std::nullopt,
         QStringLiteral("https://media.org/_matrix/media/r0/download/media.org/abc")},
        {QStringLiteral("mxc://media.org/A/B"), std::nullopt,
         QStringLiteral("https://media.org/_matrix/media/r0/download/media.org/AB")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VeskaAvatar::resolveAvatarUrl(c.avatarUrl, c.homeserver, kHomeserver), c.expected)
            << c.avatarUrl.value_or(QStringLiteral("(none)")).toStdString();

    // Both functions must agree on the path's shape: an address that resolves but gets no token
    // would fail here. A missing result becomes an empty string, which fails as well.
    const auto resolved =
        VeskaAvatar::resolveAvatarUrl(QStringLiteral("mxc://hs.example/abc"), kHomeserver, kHomeserver)
            .value_or(QString());
    EXPECT_TRUE(VeskaAvatar::authHeadersFor(resolved, kHomeserver, kToken));
}

TEST(VeskaAvatarTest, InitialsAndColourComeFromTheName)
{
    // Several words give the first letters of the first and the last one, so "alpha beta gamma"
    // skips "beta". A single word gives up to two letters, and a blank name gives "?". Extra
    // spaces do not create empty words.
    const std::pair<const char*, const char*> initials[] = {
        {"alpha beta gamma", "AG"}, {"an", "AN"}, {"b", "B"}, {"   ", "?"}, {"  Lê   Văn  ", "LV"}};
    for (const auto& [name, expected] : initials)
        EXPECT_EQ(VeskaAvatar::initials(QString::fromUtf8(name)), QString::fromUtf8(expected)) << name;

    // The values are ARGB with full alpha, as rgba() returns them. A blank name still gets a fixed
    // colour.
    const std::pair<const char*, QRgb> colours[] = {{"abc", 0xFFF97316}, {"An", 0xFFF59E0B}, {"   ", 0xFF10B981}};
    for (const auto& [name, expected] : colours)
        EXPECT_EQ(VeskaAvatar::colorFromName(QString::fromLatin1(name)).rgba(), expected) << name;
}

TEST(VeskaAvatarTest, TheInitialsReadOnEveryPlaceholderColour)
{
    // Ten one-letter names land on the ten palette colours.
    for (char16_t letter = u'A'; letter < u'A' + 10; ++letter) {
        const QColor placeholder = VeskaAvatar::colorFromName(QString(QChar(letter)));
        // The text colour is chosen for each background, so the contrast is measured on the pair
        // and not against one fixed colour.
        EXPECT_GE(core::contrastRatio(VeskaAvatar::initialsColorOn(placeholder), placeholder), 3.0)
            << placeholder.name().toStdString();
    }
}

TEST(VeskaAvatarTest, DecodesAtTheDrawnPixelSize)
{
    // The logical size times the pixel ratio, rounded up: 40 * 1.25 = 50 and 14 * 1.5 = 21 are
    // exact, while 36.2 becomes 37 where rounding to nearest would give 36. A size of zero still
    // yields 1, so the result never asks for an empty image.
    EXPECT_EQ(VeskaAvatar::targetSize(40, 1.0), 40);
    EXPECT_EQ(VeskaAvatar::targetSize(40, 1.25), 50);
    EXPECT_EQ(VeskaAvatar::targetSize(14, 1.5), 21);
    EXPECT_EQ(VeskaAvatar::targetSize(36.2, 1.0), 37);
    EXPECT_EQ(VeskaAvatar::targetSize(0, 2.0), 1);
}

} // namespace
} // namespace tessaly::widgets
