/*
 * Pins down how an account and a place in it become the identifiers that drafts are stored under.
 * A homeserver URL is reduced to its origin, origin and user id are hashed into a storage
 * namespace, and room and thread are hashed into a scope id. The expected hashes are built from
 * JSON written out by hand, so a change in the serialization fails here. The last tests cover when
 * two drafts count as the same and the one text of the store's failure.
 */
#include "core/stores/draft_owner.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

// Takes the exact JSON text, with no serializer in between: a space or another escape in the code
// under test gives a different digest.
QString digestOf(const QString& compactJson)
{
    return QString::fromLatin1(QCryptographicHash::hash(compactJson.toUtf8(), QCryptographicHash::Sha256).toHex());
}

TEST(DraftOwnerTest, HoldsTheOriginOfTheHomeserverUrl)
{
    // The host becomes lower case and an explicit port stays, while path, query, fragment and user
    // info are dropped. An IPv6 host keeps its brackets, without which the port could not be told
    // apart.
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
    EXPECT_EQ(DraftOwner(QStringLiteral("https://hs1.example/a"), QStringLiteral("@u:hs1")),
              DraftOwner(QStringLiteral("https://hs1.example/b"), QStringLiteral("@u:hs1")));
}

TEST(DraftOwnerTest, CannotBeMadeWithoutUserOrAuthority)
{
    // Without a scheme, hs1.example parses as a path and has no host; a file URL has a scheme but
    // an empty host. Either way there is no origin to hold.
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

TEST(DraftOwnerTest, TheNamespaceIsTheDigestOfOriginAndUserAsCompactJson)
{
    const QString user = QStringLiteral("@an:hs1.example");
    const QString expected = digestOf(QStringLiteral("[\"https://hs1.example\",\"@an:hs1.example\"]"));
    // All three spellings have one origin: case is folded, 443 is the default port of https, and
    // the rest of the URL does not count. If they differed, the same account would look for its
    // drafts under another name.
    for (const QString& url : {QStringLiteral("https://hs1.example"), QStringLiteral("https://HS1.Example:443/"),
                               QStringLiteral("https://hs1.example/_matrix/client?x=1#y")}) {
        SCOPED_TRACE(url.toStdString());
        EXPECT_EQ(DraftOwner(url, user).storageNamespace(), expected);
    }
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{64}$")).match(expected).hasMatch());

    // Escaped as compact JSON: quotation mark, reverse solidus, named and numbered controls; the rest as is.
    const QString odd = QStringLiteral("@a\"b\\c\td\u0001e\u007f\u00e9:hs1");
    EXPECT_EQ(DraftOwner(QStringLiteral("https://hs1.example"), odd).storageNamespace(),
              digestOf(QStringLiteral("[\"https://hs1.example\",\"@a\\\"b\\\\c\\td\\u0001e\u007f\u00e9:hs1\"]")));
}

TEST(DraftOwnerTest, AnotherUserPortOrSchemeIsAnotherNamespace)
{
    const DraftOwner base(QStringLiteral("https://hs1.example"), QStringLiteral("@an:hs1.example"));
    // The second differs by a leading space alone: user ids are taken as they are, not trimmed.
    const DraftOwner others[] = {
        DraftOwner(QStringLiteral("https://hs1.example"), QStringLiteral("@binh:hs1.example")),
        DraftOwner(QStringLiteral("https://hs1.example"), QStringLiteral(" @an:hs1.example")),
        DraftOwner(QStringLiteral("https://hs1.example:8448"), QStringLiteral("@an:hs1.example")),
        DraftOwner(QStringLiteral("http://hs1.example"), QStringLiteral("@an:hs1.example")),
    };
    for (const DraftOwner& owner : others) {
        SCOPED_TRACE(owner.origin().toStdString() + " " + owner.userId().toStdString());
        EXPECT_NE(owner.storageNamespace(), base.storageNamespace());
        EXPECT_FALSE(owner == base);
    }
    // Port 80 is the default for http and is dropped, as 443 is for https.
    EXPECT_EQ(DraftOwner(QStringLiteral("http://hs1.example:80"), QStringLiteral("@u:hs1")).origin(),
              QStringLiteral("http://hs1.example"));
}

TEST(DraftOwnerTest, ScopeIdsHashRoomAndThreadWithNullForTheMainComposer)
{
    const DraftOwner owner(QStringLiteral("https://hs1.example"), QStringLiteral("@an:hs1.example"));
    const DraftScope room(owner, QStringLiteral("!r:hs1"));
    const DraftScope thread(owner, QStringLiteral("!r:hs1"), QStringLiteral("$root"));

    // The main composer is the bare JSON null, not a string, so it cannot collide with a thread
    // whose id happens to be the text "null", which would be hashed with its quotation marks.
    EXPECT_EQ(room.id(), digestOf(QStringLiteral("[\"!r:hs1\",null]")));
    EXPECT_EQ(thread.id(), digestOf(QStringLiteral("[\"!r:hs1\",\"$root\"]")));
    EXPECT_NE(room.id(), thread.id());
    // The id is the place in the account, whoever the account is.
    EXPECT_EQ(DraftScope(DraftOwner(QStringLiteral("https://hs2.example"), QStringLiteral("@x:hs2")),
                         QStringLiteral("!r:hs1"))
                  .id(),
              room.id());
}

TEST(DraftOwnerTest, DraftsMatchOnTextAndReplyTarget)
{
    const TextDraft draft{QStringLiteral("hi"), QStringLiteral("$e")};
    EXPECT_TRUE(draft.matches({QStringLiteral("hi"), QStringLiteral("$e")}));
    EXPECT_FALSE(draft.matches({QStringLiteral("hi"), std::nullopt}));
    EXPECT_FALSE(draft.matches({QStringLiteral("hi!"), QStringLiteral("$e")}));
    EXPECT_TRUE(TextDraft{}.matches({QString(), std::nullopt}));
    EXPECT_TRUE(TextDraft{}.isEmpty());
    // A chosen reply target is worth keeping even before a word is typed, so such a draft is not
    // empty.
    EXPECT_FALSE((TextDraft{QString(), QStringLiteral("$e")}).isEmpty());
}

TEST(DraftOwnerTest, TheStoreFailureHasItsOneText)
{
    EXPECT_STREQ(DraftUnavailable().what(), "Không thể hoàn tất lưu hoặc xóa nháp bền vững trên thiết bị.");
}

} // namespace
} // namespace tessaly::core
