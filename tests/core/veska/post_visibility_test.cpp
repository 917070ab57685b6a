/*
 * Checks the two readers of a post's visibility, which differ in strictness. The JSON reader wants
 * the exact upper-case name, while the reader for event texts ignores case and outer spaces and
 * knows synonyms. Both give PUBLIC for text they do not know.
 */
#include "core/veska/post_visibility.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using V = PostVisibility;

TEST(PostVisibilityTest, NamesRoundTripThroughJson)
{
    for (V value : {V::PUBLIC, V::FOLLOWERS, V::PRIVATE, V::CLOSE_FRIENDS, V::ONLY_ME})
        EXPECT_EQ(postVisibilityFromJson(postVisibilityName(value)), value);
    // Pins one literal name, since a round trip alone would still pass if writer and reader
    // changed together.
    EXPECT_EQ(postVisibilityName(V::CLOSE_FRIENDS), QStringLiteral("CLOSE_FRIENDS"));
}

TEST(PostVisibilityTest, FromJsonIsExactAndFallsBackToPublic)
{
    // Lower-case "private" becomes PUBLIC here, whereas the event reader below takes "Private" as
    // PRIVATE.
    const std::pair<const char*, V> cases[] = {
        {"CLOSE_FRIENDS", V::CLOSE_FRIENDS}, {"ONLY_ME", V::ONLY_ME}, {"friends", V::PUBLIC},
        {"private", V::PUBLIC}, {"", V::PUBLIC},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(postVisibilityFromJson(QString::fromUtf8(text)), expected) << text;
}

TEST(PostVisibilityTest, FromPureMatrixNormalisesEventTexts)
{
    // For example, " Friends_Only " is trimmed and matched without regard to case, giving
    // CLOSE_FRIENDS.
    const std::pair<std::optional<QString>, V> cases[] = {
        {std::nullopt, V::PUBLIC},
        {QString(), V::PUBLIC},
        {QStringLiteral(" Friends_Only "), V::CLOSE_FRIENDS},
        {QStringLiteral("close_friends"), V::CLOSE_FRIENDS},
        {QStringLiteral("FOLLOWERS"), V::FOLLOWERS},
        {QStringLiteral("direct"), V::ONLY_ME},
        {QStringLiteral("only_me"), V::ONLY_ME},
        {QStringLiteral("Private"), V::PRIVATE},
        {QStringLiteral("public"), V::PUBLIC},
        {QStringLiteral("everyone"), V::PUBLIC},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(postVisibilityFromPureMatrix(text), expected) << text.value_or(QStringLiteral("<none>")).toStdString();
}

} // namespace
} // namespace tessaly::core
