/*
 * Checks with tables of texts which scanned codes scannedUserId accepts as a user and what id it
 * returns, and how scannedRequest sorts the texts that name no user. The permalink base is also
 * changed between calls, to show that it decides which links count.
 */
#include "features/qr/logic/qr_scan_rules.h"
#include "tests/support/environment_scope.h"

#include <gtest/gtest.h>

namespace tessaly::features::qr {
namespace {

using namespace Qt::StringLiterals;
using Kind = ScannedRequest::Kind;

TEST(QrScanRulesTest, OnlyAValidUserIdOpensAProfile)
{
    // The server name is 254 characters long. With the three of "@a:" in front, left(252) makes an
    // id of 255, which is accepted, and left(253) one of 256, which is refused.
    const QString longServer = QString(250, u'a') + u".org"_s;
    struct Case {
        QString text;
        std::optional<QString> userId;
    };
    // A link form loses its marker and its query, so "matrix:u/alice:example.org?action=chat"
    // gives "@alice:example.org". A bare id gets no such trimming: the same kind of query after it
    // makes it invalid, as do a trailing newline or no-break space.
    const std::vector<Case> cases{
        {u"@alice:example.org"_s, u"@alice:example.org"_s},
        {u"@bob.smith_1=x-y/z+w:matrix.example.com:8448"_s, u"@bob.smith_1=x-y/z+w:matrix.example.com:8448"_s},
        {u"@carol:[2001:db8::1]:8448"_s, u"@carol:[2001:db8::1]:8448"_s},
        {u"@dave:10.0.0.2"_s, u"@dave:10.0.0.2"_s},
        {u"matrix:u/alice:example.org"_s, u"@alice:example.org"_s},
        {u"matrix:u/alice:example.org?action=chat"_s, u"@alice:example.org"_s},
        {u"https://matrix.to/#/@alice:example.org"_s, u"@alice:example.org"_s},
        {u"https://matrix.to/#/@alice:example.org?via=example.org"_s, u"@alice:example.org"_s},
        {u"@x"_s, std::nullopt},
        {u"@a b:hs"_s, std::nullopt},
        {u"@alice:example.org?via=x"_s, std::nullopt},
        {u"@Alice:example.org"_s, std::nullopt},
        {u"@:example.org"_s, std::nullopt},
        {u"@alice:"_s, std::nullopt},
        {u"@alice:exa mple.org"_s, std::nullopt},
        {u"@ali\u0007ce:example.org"_s, std::nullopt},
        {u"@alice:example.org\n"_s, std::nullopt},
        {u"@alice:example.org\u00A0"_s, std::nullopt},
        {u"matrix:u/"_s, std::nullopt},
        {u"matrix:u/a b:hs?x=1"_s, std::nullopt},
        {u"https://matrix.to/#/@evil<b>:hs"_s, std::nullopt},
        {u"https://matrix.to/#/@?via=x"_s, std::nullopt},
        {u"@a:"_s + longServer.left(252), u"@a:"_s + longServer.left(252)},
        {u"@a:"_s + longServer.left(253), std::nullopt},
        {u"@ñ:example.org"_s, std::nullopt},
        {u"BEGIN:VCARD\nVERSION:3.0\nEND:VCARD"_s, std::nullopt},
        {u"{\"i\":1,\"k\":2,\"v\":3}"_s, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scannedUserId(c.text), c.userId) << c.text.toStdString();
}

TEST(QrScanRulesTest, TheMarkerFollowsThePermalinkBaseSetting)
{
    const QString link = u"https://links.example/#/@alice:hs?x"_s;
    // The same link is read before and after the setting changes, so a base remembered from the
    // first call would fail the second.
    EXPECT_EQ(scannedUserId(link), std::nullopt);
    const testing::EnvironmentScope base("TESSALY_MATRIX_PERMALINK_BASE", "https://links.example/#/");
    EXPECT_EQ(scannedUserId(link), u"@alice:hs"_s);
    // The configured base replaces the default one instead of adding to it.
    EXPECT_EQ(scannedUserId(u"https://matrix.to/#/@alice:hs"_s), std::nullopt);
}

TEST(QrScanRulesTest, TextsNamingNoUserAreSignInRequestsOrErrors)
{
    struct Case {
        QString text;
        Kind kind;
    };
    // A key counts as present whatever its value, so 0, false and an empty string still make a
    // sign-in request, while null counts as missing. Valid JSON that is no object is told apart
    // from text that does not parse.
    const std::vector<Case> cases{
        {u"{\"i\":\"id\",\"k\":\"key\",\"v\":1}"_s, Kind::signIn},
        {u"{\"i\":0,\"k\":false,\"v\":\"\"}"_s, Kind::signIn},
        {u"{\"i\":\"id\",\"k\":null,\"v\":1}"_s, Kind::incomplete},
        {u"{\"i\":\"id\",\"v\":1}"_s, Kind::incomplete},
        {u"{}"_s, Kind::incomplete},
        {u"[1,2]"_s, Kind::notObject},
        {u"@x"_s, Kind::notJson},
        {u"BEGIN:VCARD\nEND:VCARD"_s, Kind::notJson},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scannedRequest(c.text).kind, c.kind) << c.text.toStdString();
    // Text that does not parse also has to bring a description of the failure.
    EXPECT_FALSE(scannedRequest(u"@x"_s).detail.isEmpty());
}

} // namespace
} // namespace tessaly::features::qr
