/*
 * Checks how a location's text is taken apart into path, decoded segments and query values, and
 * how such a text is put together. The two directions meet in the round trip, where a value is
 * encoded into a query and must come back unchanged from parsing. The parsing cases also fix what
 * normalising drops and what it keeps.
 */
#include "platform/router/location.h"

#include <gtest/gtest.h>

using namespace tessaly::platform::router;

namespace {

TEST(LocationTest, SplitsPathSegmentsAndQuery)
{
    // The path is split at each slash before decoding, so "/feed" gives an empty first segment and
    // "feed", while "feed" without the slash gives one segment. Empty text counts as "/", with two
    // empty segments. A question mark with nothing after it and a fragment are dropped from the
    // text. The path keeps its percent encoding; only the segments are decoded.
    const struct {
        const char* text;
        const char* normalised;
        const char* path;
        QStringList segments;
    } cases[] = {
        {"", "/", "/", {"", ""}},
        {"?a=1", "/?a=1", "/", {"", ""}},
        {"/feed", "/feed", "/feed", {"", "feed"}},
        {"/feed?", "/feed", "/feed", {"", "feed"}},
        {"/chat/abc?x=1#top", "/chat/abc?x=1", "/chat/abc", {"", "chat", "abc"}},
        // An encoded slash stays inside its segment.
        {"/chat/a%2Fb%20c", "/chat/a%2Fb%20c", "/chat/a%2Fb%20c", {"", "chat", "a/b c"}},
        {"feed", "feed", "feed", {"feed"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Location location = parseLocation(QString::fromUtf8(c.text));
        EXPECT_EQ(location.text, QString::fromUtf8(c.normalised));
        EXPECT_EQ(location.path, QString::fromUtf8(c.path));
        EXPECT_EQ(location.segments, c.segments);
    }
}

TEST(LocationTest, QueryValuesAreDecodedAndTheFirstOfARepeatedNameWins)
{
    const Location location = parseLocation(QStringLiteral("/x?u=%40an%3Ahs&t=a+b&t=second&empty=&flag"));

    EXPECT_EQ(location.queryParameter(QStringLiteral("u")), QStringLiteral("@an:hs"));
    // A plus sign stays a plus and is not read as a space, unlike in form encoding.
    EXPECT_EQ(location.queryParameter(QStringLiteral("t")), QStringLiteral("a+b"));
    // A name that is present without a value gives an empty string, while an absent name gives no
    // value. QString treats null and empty as equal, so comparing with QString() accepts either.
    EXPECT_EQ(location.queryParameter(QStringLiteral("empty")), QString());
    EXPECT_TRUE(location.queryParameter(QStringLiteral("empty"))->isEmpty());
    EXPECT_EQ(location.queryParameter(QStringLiteral("flag")), QString());
    EXPECT_EQ(location.queryParameter(QStringLiteral("missing")), std::nullopt);
    // Names are matched by case, so "U" does not find "u".
    EXPECT_EQ(location.queryParameter(QStringLiteral("U")), std::nullopt);
}

TEST(LocationTest, EncodedComponentsRoundTripThroughAQuery)
{
    const QString values[] = {QStringLiteral("a+b c&d=e"), QStringLiteral("https://hs.example:8448/path?q#f"),
                              QStringLiteral("Tiếng Việt/%"), QStringLiteral("-._~")};
    for (const QString& value : values) {
        SCOPED_TRACE(value.toStdString());
        const QString encoded = encodeComponent(value);
        // Any of these left bare could end the value early or be misread within a query. The
        // percent sign is not in the list, as the encoding itself brings it in.
        for (const QChar ch : QStringLiteral("+ &=/?#:"))
            EXPECT_FALSE(encoded.contains(ch));
        const Location location = parseLocation(locationText(QStringLiteral("/p"), {{QStringLiteral("v"), value}}));
        EXPECT_EQ(location.queryParameter(QStringLiteral("v")), value);
    }
    EXPECT_EQ(encodeComponent(QStringLiteral("-._~")), QStringLiteral("-._~"));
    EXPECT_EQ(encodeComponent(QStringLiteral("a b+c")), QStringLiteral("a%20b%2Bc"));
}

// Items keep the order they are given in, b before a here, and no question mark is added when
// there are none.
TEST(LocationTest, LocationTextJoinsQueryItemsInOrder)
{
    EXPECT_EQ(locationText(QStringLiteral("/p"), {}), QStringLiteral("/p"));
    EXPECT_EQ(locationText(QStringLiteral("/p"),
                           {{QStringLiteral("b"), QStringLiteral("1")}, {QStringLiteral("a"), QStringLiteral("x y")}}),
              QStringLiteral("/p?b=1&a=x%20y"));
}

} // namespace
