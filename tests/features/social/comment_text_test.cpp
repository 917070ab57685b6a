/*
 * Checks the functions that turn stored comment data into what a row shows: large emoji text, the
 * symbols on the reaction pill, the place of the reaction popup, names, avatars and mention spans.
 * The emoji, pill and popup tests are plain calls on values. The name, avatar and mention tests
 * first fill the tables of a TablePeople, then pass it to the function under test, which asks it
 * whenever the stored data is not enough.
 */
#include "features/social/widgets/comment_text.h"
#include "tests/core/social/feed/action_feed_backend.h"
#include "tests/features/social/comment_people_fixture.h"

#include <gtest/gtest.h>

namespace tessaly::features::social {
namespace {

using core::PostComment;
using core::ReactionType;

TEST(CommentPureEmoji, OnlyShortLinesOfEmojiAreDrawnLarge)
{
    // For a symbol of one code point the limit lies between 14 and 15. Spaces between emoji are
    // allowed, yet spaces alone do not count as emoji. The heart joined to a fire passes with its
    // joiner, while a digit or "#" fails even as the base of a keycap.
    const struct {
        QString text;
        bool pure;
    } cases[] = {
        {QStringLiteral("👍👍"), true},
        {QStringLiteral("👍👍 hay"), false},
        {QString(14, QChar(0x263A)), true}, // ☺ is one code point
        {QString(15, QChar(0x263A)), false},
        {QStringLiteral("😀 😀  😀"), true},
        {QStringLiteral("1️⃣"), false}, // a keycap holds its digit
        {QStringLiteral("#️⃣"), false},
        {QStringLiteral("   "), false},
        {QString(), false},
        {QStringLiteral("😀!"), false},
        {QStringLiteral("❤️‍🔥"), true},
        {QStringLiteral("ạ"), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isPureEmojiText(c.text), c.pure) << c.text.toStdString();
}

PostComment withReactions(PostComment::ReactionCounts counts, std::optional<ReactionType> own = std::nullopt,
                          qint64 likes = 1)
{
    // The like total is 1 by default even when counts is empty, so the last two pill cases have a
    // total without a breakdown.
    return PostComment({.id = QStringLiteral("$c"), .likesCount = likes, .userReaction = own, .reactions = std::move(counts)});
}

TEST(CommentReactionPill, ShowsTheThreeMostCountedReactionsEachOnce)
{
    const QString like = core::reactionEmoji(ReactionType::like);
    const QString love = core::reactionEmoji(ReactionType::love);
    const QString haha = core::reactionEmoji(ReactionType::haha);
    const QString wow = core::reactionEmoji(ReactionType::wow);
    const QString sad = core::reactionEmoji(ReactionType::sad);
    // Symbols are ordered by count and at most three are kept: counts of 4, 3, 2 and 1 leave out
    // wow. A code and its emoji are one reaction: with "HAHA" at 1, love at 2 and the haha emoji
    // at 3, haha comes first, where its lower count would have put it after love. Spaces round a
    // key are trimmed. The user's own reaction, and after it the thumb, serve only when nothing is
    // counted.
    const struct {
        const char* name;
        PostComment comment;
        QStringList symbols;
        bool thumb;
    } cases[] = {
        {"a count of 0 is skipped", withReactions({{like, 2}, {love, 1}, {haha, 0}}), {like, love}, false},
        {"four kinds show the three most counted", withReactions({{wow, 1}, {like, 4}, {sad, 2}, {haha, 3}}),
         {like, haha, sad}, false},
        {"a code and its emoji give one symbol at the higher count's place",
         withReactions({{QStringLiteral("HAHA"), 1}, {love, 2}, {haha, 3}}), {haha, love}, false},
        {"an unknown key shows as it is", withReactions({{QStringLiteral(" 🎉 "), 2}}), {QStringLiteral("🎉")}, false},
        {"nothing counted shows the user's own reaction", withReactions({}, ReactionType::love), {love}, false},
        {"nothing counted and none of the user's own shows the thumb", withReactions({}), {}, true},
    };
    for (const auto& c : cases) {
        const ReactionPill pill = reactionPill(c.comment);
        EXPECT_EQ(pill.symbols, c.symbols) << c.name;
        EXPECT_EQ(pill.thumbIcon, c.thumb) << c.name;
    }
    EXPECT_TRUE(isHeartSymbol(love));
    // The heart on fire is a joined sequence of several code points and still counts as a heart.
    EXPECT_TRUE(isHeartSymbol(QStringLiteral("❤️‍🔥")));
    EXPECT_FALSE(isHeartSymbol(like));
}

TEST(CommentReactionPopup, StaysInsideTheWindow)
{
    // The place is the pointer less 120 and 58, kept between the margins 12 and 40 and the
    // overlay's size less 320 and 100; for 1000 by 800 the far limit is 680, 700. In the 300 by
    // 120 overlay those limits fall to -20 and 20, below the margins, and the margins win.
    const struct {
        QPointF pointer;
        QSizeF overlay;
        QPointF place;
    } cases[] = {
        {{500, 400}, {1000, 800}, {380, 342}},
        {{30, 20}, {1000, 800}, {12, 40}}, // near the left and top edges
        {{995, 795}, {1000, 800}, {680, 700}}, // near the right and bottom edges
        {{200, 100}, {300, 120}, {12, 40}}, // too small a window keeps the top left margins
    };
    for (const auto& c : cases)
        EXPECT_EQ(commentReactionPopupPosition(c.pointer, c.overlay), c.place) << c.pointer.x() << "," << c.pointer.y();
}

class CommentPeopleTest : public ::testing::Test {
protected:
    // Declared before people, which is built from it.
    core::FeedNotifier feed{std::make_shared<core::ActionFeedBackend>()};
    TablePeople people{feed};
};

TEST_F(CommentPeopleTest, PlaceholderNamesGiveWayToTheCachedNameThenTheIdsLocalPart)
{
    people.names = {{QStringLiteral("@lan:hs"), QStringLiteral(" Lan Phạm ")}};
    // A stored name is used, trimmed, unless it is blank, the id itself or a placeholder such as
    // "Tôi". The cached name comes next and is trimmed as well.
    const struct {
        QString userId;
        std::optional<QString> stored;
        QString shown;
    } cases[] = {
        {QStringLiteral("@lan:hs"), QStringLiteral(" Lan P. "), QStringLiteral("Lan P.")},
        {QStringLiteral("@lan:hs"), QStringLiteral("Tôi"), QStringLiteral("Lan Phạm")},
        {QStringLiteral("@lan:hs"), QStringLiteral("Thành viên"), QStringLiteral("Lan Phạm")},
        {QStringLiteral("@lan:hs"), QStringLiteral("  "), QStringLiteral("Lan Phạm")},
        {QStringLiteral("@lan:hs"), QStringLiteral("@lan:hs"), QStringLiteral("Lan Phạm")},
        {QStringLiteral("@minh:hs"), std::nullopt, QStringLiteral("minh")},
        {QStringLiteral("@minh:hs"), QStringLiteral("Tôi"), QStringLiteral("minh")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(resolveCleanName(people, c.userId, c.stored), c.shown) << c.stored.value_or("none").toStdString();
}

TEST_F(CommentPeopleTest, TheAvatarIsTheStoredOneThenTheCachedOneThenTheMembersInTheRoom)
{
    people.avatars = {{QStringLiteral("@lan:hs"), QStringLiteral("https://hs/_matrix/media/r0/download/hs/lan")}};
    // The key is the room id, a space and the user id, just as memberAvatarUrl builds it, so the
    // room passed to the lookup below has to be the same.
    people.memberAvatars = {{QStringLiteral("!room:hs @minh:hs"), QStringLiteral("mxc://hs/minh")}};
    // Whichever source answers, an mxc address is still turned into a download address, the
    // member's picture included. A stored " " counts as none, and when no source has a picture the
    // result is an empty optional.
    const struct {
        QString userId;
        std::optional<QString> stored;
        std::optional<QString> shown;
    } cases[] = {
        {QStringLiteral("@lan:hs"), QStringLiteral("mxc://hs/own"), QStringLiteral("https://hs/_matrix/media/r0/download/hs/own")},
        {QStringLiteral("@lan:hs"), QStringLiteral(" "), QStringLiteral("https://hs/_matrix/media/r0/download/hs/lan")},
        {QStringLiteral("@minh:hs"), std::nullopt, QStringLiteral("https://hs/_matrix/media/r0/download/hs/minh")},
        {QStringLiteral("@other:hs"), std::nullopt, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(resolveAvatarUrl(people, c.userId, c.stored, QStringLiteral("!room:hs")), c.shown) << c.userId.toStdString();
}

TEST_F(CommentPeopleTest, MentionsResolveByIdOrByAColleagueHoldingTheWholeCapturedText)
{
    people.names = {{QStringLiteral("@lan:hs"), QStringLiteral("Lan Phạm")}};
    people.colleagues = {core::MatrixProfile{.userId = QStringLiteral("@lan:hs"), .displayName = QStringLiteral("Lan Phạm")}};
    // An id is shown as the cached name and keeps its user id in the span. A typed name is
    // captured together with the words after it: "Lan Phạm" does not contain "Lan Phạm xem sao",
    // so that span is still a mention but has no user id.
    const struct {
        QString text;
        std::vector<CommentTextSpan> spans;
    } cases[] = {
        {QStringLiteral("Chào @lan:hs nhé"),
         {{QStringLiteral("Chào ")}, {QStringLiteral("@Lan Phạm"), true, QStringLiteral("@lan:hs")}, {QStringLiteral(" nhé")}}},
        {QStringLiteral("@Lan Phạm"), {{QStringLiteral("@Lan Phạm"), true, QStringLiteral("@lan:hs")}}},
        // The capture runs on over the next words, which no colleague's name holds.
        {QStringLiteral("Hỏi @Lan Phạm xem sao"), {{QStringLiteral("Hỏi ")}, {QStringLiteral("@Lan Phạm xem sao"), true}}},
        {QStringLiteral("không có ai"), {{QStringLiteral("không có ai")}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(commentTextSpans(people, c.text, QStringLiteral("!group:hs")), c.spans) << c.text.toStdString();
    // The recorded query shows that the whole capture was searched for, not just the part that is
    // a name.
    EXPECT_TRUE(people.queries.contains(QStringLiteral("!group:hs Lan Phạm xem sao")));
}

} // namespace
} // namespace tessaly::features::social
