/*
 * Checks the rules that turn story data into what is drawn, without a scene. The media reference
 * decides the kind of a story and its gradient, the id or the name marks the assistant, and author
 * and own mark decide the groups and their order. Stories are built with fixed times, so the
 * results do not depend on the clock.
 */
#include "features/social/models/story_visuals.h"

#include <gtest/gtest.h>

namespace tessaly::features::social {
namespace {

// The age counts back from a fixed noon: 30 gives 11:30, and a larger number is an older story.
// Without a media reference the story is a text story.
core::StoryItem storyOf(const QString& id, const QString& authorId, const QString& authorName, int minutesAgo,
                        std::optional<QString> mediaUrl = std::nullopt)
{
    core::StoryItem story;
    story.id = id;
    story.authorId = authorId;
    story.authorName = authorName;
    story.mediaUrl = std::move(mediaUrl);
    story.createdAt = QDateTime(QDate(2026, 5, 1), QTime(12, 0)).addSecs(-60 * minutesAgo);
    return story;
}

QStringList idsOf(const std::vector<core::StoryItem>& group)
{
    QStringList ids;
    for (const core::StoryItem& story : group)
        ids << story.id;
    return ids;
}

TEST(StoryGradient, TheReferenceChoosesThePresetAndTheAssistantItsOwnColours)
{
    struct Case {
        std::optional<QString> url;
        int preset;
    };
    // The expected preset is the absolute value of the number modulo 6: 7 gives 1, -2 gives 2 and
    // -11 gives 5. No reference, another kind of address, or text that is no number gives preset
    // 0. The smallest 64-bit number is listed because its absolute value does not fit a signed
    // 64-bit integer, so a plain negation would overflow.
    for (const Case& c : {Case{QStringLiteral("gradient:7"), 1}, Case{QStringLiteral("gradient:-2"), 2},
                          Case{QStringLiteral("gradient:word"), 0}, Case{QStringLiteral("gradient:5"), 5},
                          Case{QStringLiteral("gradient:"), 0}, Case{std::nullopt, 0},
                          Case{QStringLiteral("mxc://hs/abc"), 0},
                          // |INT64_MIN| = 2^63, which leaves 2; past the 64-bit range the text is no number.
                          Case{QStringLiteral("gradient:-9223372036854775808"), 2},
                          Case{QStringLiteral("gradient:9223372036854775807"), 1},
                          Case{QStringLiteral("gradient:-9223372036854775809"), 0},
                          Case{QStringLiteral("gradient:99999999999999999999"), 0},
                          Case{QStringLiteral("gradient:-11"), 5}}) {
        EXPECT_EQ(StoryVisuals::gradientPreset(c.url), c.preset) << c.url.value_or(QStringLiteral("<none>")).toStdString();
    }
    // 7 wraps to preset 1, and index 1 is the middle one of its three colours.
    EXPECT_EQ(StoryVisuals::gradientColors(QStringLiteral("gradient:7"), false)[1], QColor(0xEA, 0x58, 0x0C));
    EXPECT_EQ(StoryVisuals::gradientColors(QStringLiteral("gradient:-2"), false)[0], QColor(0x06, 0x4E, 0x3B));
    // The assistant's colours whatever the reference says.
    EXPECT_EQ(StoryVisuals::gradientColors(QStringLiteral("gradient:3"), true)[0], QColor(0x4C, 0x1D, 0x95));
    // The studio draws a preset by its number from the same table.
    EXPECT_EQ(StoryGradients::colours(7), (QStringList{QStringLiteral("#7c2d12"), QStringLiteral("#ea580c"), QStringLiteral("#f43f5e")}));
}

TEST(StoryKinds, TheReferenceTellsTextVideoAndPictureStories)
{
    struct Case {
        std::optional<QString> url;
        StoryKind kind;
    };
    // A missing and an empty reference both mean text, as does a gradient. A video is told by its
    // ending, either in the fragment (#video.mp4) or in the path (.webm); an mxc address with
    // neither is a picture.
    for (const Case& c : {Case{std::nullopt, StoryKind::text}, Case{QString(), StoryKind::text},
                          Case{QStringLiteral("gradient:2"), StoryKind::text},
                          Case{QStringLiteral("mxc://hs/v#video.mp4"), StoryKind::video},
                          Case{QStringLiteral("mxc://hs/clip.webm"), StoryKind::video},
                          Case{QStringLiteral("mxc://hs/photo"), StoryKind::picture}}) {
        EXPECT_EQ(StoryVisuals::kindOf(storyOf(QStringLiteral("s"), QStringLiteral("@a:hs"), QStringLiteral("A"), 1, c.url)),
                  c.kind)
            << c.url.value_or(QStringLiteral("<none>")).toStdString();
    }
    // Surrounding spaces and the fragment that marks a video are dropped, which leaves the bare
    // address.
    EXPECT_EQ(StoryVisuals::pictureReference(QStringLiteral(" mxc://hs/v#video.mp4 ")), QStringLiteral("mxc://hs/v"));
}

TEST(StoryAssistant, TheAssistantIsKnownByItsIdOrByAiInItsName)
{
    // The id is enough here, as the name Bot holds no AI; in the next line the name is enough, as
    // the id is x.
    EXPECT_TRUE(StoryVisuals::isAiAssistantStory(storyOf(QStringLiteral("ai_chatbot_story"), {}, QStringLiteral("Bot"), 1)));
    EXPECT_TRUE(StoryVisuals::isAiAssistantStory(storyOf(QStringLiteral("x"), {}, QStringLiteral("Trợ lý AI"), 1)));
    // The letter à is not a plain a, so this name does not count as holding AI.
    EXPECT_FALSE(StoryVisuals::isAiAssistantStory(storyOf(QStringLiteral("x"), {}, QStringLiteral("Tài"), 1)));
}

TEST(StoryGroups, StoriesGroupByAuthorOwnFirstThenNewestAndKeepTheirOrder)
{
    const QString me = QStringLiteral("@me:hs");
    const QList<core::StoryItem> stories{
        storyOf(QStringLiteral("b1"), QStringLiteral("@b:hs"), QStringLiteral("B"), 30),
        storyOf(QStringLiteral("m1"), me, QStringLiteral("Tôi"), 120),
        storyOf(QStringLiteral("c1"), QStringLiteral("@c:hs"), QStringLiteral("C"), 5),
        storyOf(QStringLiteral("b2"), QStringLiteral("@b:hs"), QStringLiteral("B"), 1),
        // Without an id the name groups.
        storyOf(QStringLiteral("n1"), {}, QStringLiteral("Khách"), 50),
        storyOf(QStringLiteral("n2"), {}, QStringLiteral("Khách"), 40),
    };
    // By the first story of each group the ages are c 5, b 30 and the nameless-id group 50
    // minutes. The own group leads although it is 120 minutes old. Ordering by the newest story
    // would put b, with b2 at 1 minute, ahead of c.
    const auto groups = groupStoriesByAuthor(stories, me);
    // Fatal on purpose: the lines below index four groups and would read past the end of a shorter
    // list.
    ASSERT_EQ(groups.size(), 4u);
    EXPECT_EQ(idsOf(groups[0]), QStringList{QStringLiteral("m1")});
    EXPECT_EQ(idsOf(groups[1]), QStringList{QStringLiteral("c1")});
    // Ordered by the first story of the group, not the newest of it.
    EXPECT_EQ(idsOf(groups[2]), (QStringList{QStringLiteral("b1"), QStringLiteral("b2")}));
    EXPECT_EQ(idsOf(groups[3]), (QStringList{QStringLiteral("n1"), QStringLiteral("n2")}));

    // Marked own without the session's id.
    QList<core::StoryItem> marked{storyOf(QStringLiteral("x"), QStringLiteral("@x:hs"), QStringLiteral("X"), 1),
                                        storyOf(QStringLiteral("o"), QStringLiteral("@o:hs"), QStringLiteral("O"), 90)};
    // The marked story is 90 minutes old against 1 minute for the other, so nothing but the mark
    // can bring it to the front.
    marked[1].isMe = true;
    EXPECT_EQ(groupStoriesByAuthor(marked, QString()).front().front().id, QStringLiteral("o"));
}

} // namespace
} // namespace tessaly::features::social
