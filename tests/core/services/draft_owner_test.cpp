/*
 * Checks the key under which drafts belong to someone: the origin of a homeserver URL together
 * with a user id. A URL is reduced to its origin on construction, and input that yields no
 * authority or no user throws, so an existing owner has both.
 */
#include "core/services/draft_owner.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

TEST(DraftOwnerTest, HoldsTheOriginOfTheHomeserverUrl)
{
    // Scheme, host and explicit port remain, with the host in lower case. Path, query, fragment
    // and login data are dropped, and an IPv6 host keeps its brackets.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("https://hs1.example"), QStringLiteral("https://hs1.example")},
        {QStringLiteral("https://HS1.example:8448/_matrix/?q=1#f"), QStringLiteral("https://hs1.example:8448")},
        {QStringLiteral("http://user:pw@hs1.example/"), QStringLiteral("http://hs1.example")},
        {QStringLiteral("http://[::1]:8008"), QStringLiteral("http://[::1]:8008")},
    };
    for (const auto& [url, origin] : cases) {
        SCOPED_TRACE(url.toStdString());
        const DraftOwner owner(url, QStringLiteral("@u:hs1"));
        EXPECT_EQ(owner.origin(), origin);
        EXPECT_EQ(owner.userId(), QStringLiteral("@u:hs1"));
    }
    // The path is no part of the identity, so both URLs name the same owner.
    EXPECT_EQ(DraftOwner(QStringLiteral("https://hs1.example/a"), QStringLiteral("@u:hs1")),
              DraftOwner(QStringLiteral("https://hs1.example/b"), QStringLiteral("@u:hs1")));
}

TEST(DraftOwnerTest, CannotBeMadeWithoutUserOrAuthority)
{
    // Without a scheme, hs1.example parses as a relative path and has no host, and the file URL
    // has an empty one.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("https://hs1.example"), QString()},
        {QStringLiteral("hs1.example"), QStringLiteral("@u:hs1")},
        {QStringLiteral("file:///tmp/x"), QStringLiteral("@u:hs1")},
        {QString(), QStringLiteral("@u:hs1")},
    };
    for (const auto& [url, userId] : cases) {
        SCOPED_TRACE(url.toStdString() + " / " + userId.toStdString());
        EXPECT_THROW(DraftOwner(url, userId), DraftUnavailable);
    }
}

} // namespace
} // namespace tessaly::core
