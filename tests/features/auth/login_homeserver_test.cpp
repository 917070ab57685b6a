/*
 * Pins down how the text typed as a homeserver is read, with plain calls and no window. The first
 * tests cover the free functions that turn the text into a URL, a name for discovery and a bare
 * host; the later ones cover the recogniser that sorts servers into the organisation's, the public
 * Matrix one and others. Two tables feed parameterised tests, so a further input is normally one
 * more row. The examples include texts that merely look like the organisation's domain.
 */
#include "features/auth/logic/login_homeserver.h"

#include <gtest/gtest.h>

namespace tessaly::features::auth {
namespace {

struct UrlCase {
    const char* typed;
    const char* expected;
};

class LoginHomeserverUrlTest : public ::testing::TestWithParam<UrlCase> {};

TEST_P(LoginHomeserverUrlTest, PutsHttpsInFrontAndKeepsTheRest)
{
    EXPECT_EQ(loginHomeserverUrl(QString::fromUtf8(GetParam().typed)), QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Typed, LoginHomeserverUrlTest,
                         ::testing::Values(UrlCase{"  chat.example.org/  ", "https://chat.example.org/"},
                                           UrlCase{"http://localhost", "https://localhost"},
                                           UrlCase{"https://hs.example:8448/base", "https://hs.example:8448/base"},
                                           UrlCase{"", "https://"}, UrlCase{"   ", "https://"}));

TEST(LoginHomeserverTest, DiscoveryGetsTheServerNameWithoutScheme)
{
    EXPECT_EQ(discoveryServerName(QStringLiteral(" https://chat.example.org ")), QStringLiteral("chat.example.org"));
    EXPECT_EQ(discoveryServerName(QStringLiteral("http://127.0.0.1:8008")), QStringLiteral("127.0.0.1:8008"));
    EXPECT_EQ(discoveryServerName(QStringLiteral("https://")), QString());
    EXPECT_EQ(discoveryServerName(QStringLiteral("   ")), QString());
}

TEST(LoginHomeserverTest, TheTypedHostDropsUserPortPathAndKeepsItsCase)
{
    EXPECT_EQ(typedHost(QStringLiteral("https://Chat.Orvex.VN:8448/x?y#z")), QStringLiteral("Chat.Orvex.VN"));
    // What stands before "@" is user information, so the host is the part after it.
    EXPECT_EQ(typedHost(QStringLiteral("orvex.vn@evil.example/")), QStringLiteral("evil.example"));
    // The brackets stay, and the colons inside them are not taken for the start of a port.
    EXPECT_EQ(typedHost(QStringLiteral("[::1]:8008")), QStringLiteral("[::1]"));
    // The literal holds one backslash, which ends the host as a slash would; the "@orvex.vn" after
    // it therefore cannot become the host.
    EXPECT_EQ(typedHost(QStringLiteral("evil.example\\@orvex.vn")), QStringLiteral("evil.example"));
}

struct RecognitionCase {
    const char* text;
    bool organisation;
    bool publicMatrix;
};

class HomeserverRecognitionTest : public ::testing::TestWithParam<RecognitionCase> {
protected:
    const HomeserverRecognition recognition{QStringLiteral("https://chat.orvex.vn"), QStringLiteral("orvex.vn"),
                                            QStringLiteral("matrix.org")};
};

TEST_P(HomeserverRecognitionTest, RecognisesByHostNeverBySubstring)
{
    const QString text = QString::fromUtf8(GetParam().text);
    EXPECT_EQ(recognition.isOrganisation(text), GetParam().organisation) << GetParam().text;
    EXPECT_EQ(recognition.isPublicMatrix(text), GetParam().publicMatrix) << GetParam().text;
}

// A subdomain such as "hs.Orvex.vn" counts as the organisation's, on another port too, while
// "notorvex.vn" merely ends in the same letters without a dot before them.
INSTANTIATE_TEST_SUITE_P(
    Texts, HomeserverRecognitionTest,
    ::testing::Values(RecognitionCase{"https://chat.orvex.vn", true, false},
                      RecognitionCase{"  https://chat.orvex.vn///  ", true, false},
                      RecognitionCase{"CHAT.ORVEX.VN", true, false}, RecognitionCase{"orvex.vn", true, false},
                      RecognitionCase{"https://hs.Orvex.vn:8448/", true, false},
                      RecognitionCase{"https://notorvex.vn", false, false},
                      RecognitionCase{"https://orvex.vn.evil.example", false, false},
                      RecognitionCase{"https://evil.example/orvex.vn", false, false},
                      RecognitionCase{"orvex.vn@evil.example", false, false},
                      RecognitionCase{"https://matrix.org", false, true},
                      RecognitionCase{"Matrix.ORG/", false, true},
                      RecognitionCase{"https://matrix.organisation.example", false, false},
                      RecognitionCase{"https://example.com", false, false}, RecognitionCase{"", false, false},
                      RecognitionCase{"   ", false, false}, RecognitionCase{"https://", false, false}));

TEST(HomeserverRecognitionDefaultTest, TheDefaultHomeserverWithItsPortIsTheOrganisations)
{
    const HomeserverRecognition recognition{QStringLiteral("http://127.0.0.1:8008"), QStringLiteral("orvex.vn"),
                                            QStringLiteral("matrix.org")};
    EXPECT_TRUE(recognition.isOrganisation(QStringLiteral("http://127.0.0.1:8008/")));
    EXPECT_TRUE(recognition.isOrganisation(QStringLiteral("127.0.0.1")));
    // The default's host matches without a port or with its own 8008, but not with a different
    // one.
    EXPECT_FALSE(recognition.isOrganisation(QStringLiteral("127.0.0.1:9999")));
}

TEST(HomeserverRecognitionDefaultTest, OnlyTheOrganisationsHostAsTypedAsksForItsProvider)
{
    const HomeserverRecognition recognition{QStringLiteral("https://chat.orvex.vn"), QStringLiteral("orvex.vn"),
                                            QStringLiteral("matrix.org")};
    EXPECT_EQ(recognition.identityProviderFor(QStringLiteral("https://chat.orvex.vn")), QStringLiteral("oidc"));
    // isOrganisation accepts this upper-case host, yet the provider lookup compares the letters as
    // typed and finds none.
    EXPECT_EQ(recognition.identityProviderFor(QStringLiteral("https://CHAT.ORVEX.VN")), std::nullopt);
    EXPECT_EQ(recognition.identityProviderFor(QStringLiteral("https://matrix.org")), std::nullopt);
    EXPECT_EQ(recognition.identityProviderFor(QStringLiteral("https://notorvex.vn")), std::nullopt);
}

} // namespace
} // namespace tessaly::features::auth
