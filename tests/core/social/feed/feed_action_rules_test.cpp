/*
 * Checks the rules that turn a user's action into the new state of a post, comment, poll or event,
 * without any backend. Small builders make the starting value, the rule returns a changed copy,
 * and the tests compare its fields. Several tests feed one result into the next call, because
 * repeating an action takes it back. The last tests cover the texts, visibility and ownership used
 * for posts and replies.
 */
#include "core/social/feed/feed_action_rules.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

// The acting user in these tests, and deliberately not the author that the builders set.
const QString kMe = QStringLiteral("@me:example.org");

// The like flag, the reaction and the count are set independently, so a test can build states that
// disagree, such as a liked post with zero likes.
PostDto postWith(bool liked, std::optional<QString> reaction, qint64 likes)
{
    return PostDto({.id = QStringLiteral("$post"),
                    .likesCount = likes,
                    .author = PostAuthorDto({.id = QStringLiteral("@author:example.org"),
                                             .matrixId = QStringLiteral("@author:example.org")}),
                    .isLiked = liked,
                    .userReaction = std::move(reaction)});
}

TEST(FeedActionRules, PostReactions)
{
    struct Case {
        const char* name;
        PostDto post;
        ReactionType reaction;
        bool liked;
        // An empty code means that the post must hold no reaction of the user afterwards.
        std::optional<QString> code;
        qint64 likes;
        bool isRemove;
        bool replacesEarlier;
    };
    // A first reaction adds one, 3 to 4, and the same kind again subtracts it, 4 to 3, whether it
    // was stored as a code or as an emoji. Another kind leaves 4 alone, since the user still
    // counts once. The result is kept between 0 and 999999, so removing from 0 gives 0 and 5000000
    // ends at the ceiling.
    const Case cases[] = {
        {"new like", postWith(false, std::nullopt, 3), ReactionType::like, true, QStringLiteral("LIKE"), 4, false, false},
        {"same again goes", postWith(true, QStringLiteral("LIKE"), 4), ReactionType::like, false, std::nullopt, 3, true, false},
        {"stored as emoji goes too", postWith(true, QStringLiteral("👍"), 4), ReactionType::like, false, std::nullopt, 3,
         true, false},
        {"kind change keeps the count", postWith(true, QStringLiteral("LIKE"), 4), ReactionType::love, true,
         QStringLiteral("LOVE"), 4, false, true},
        {"removal at zero stays zero", postWith(true, QStringLiteral("LOVE"), 0), ReactionType::love, false, std::nullopt,
         0, true, false},
        {"removal above the ceiling is clamped", postWith(true, QStringLiteral("LOVE"), 5000000), ReactionType::love,
         false, std::nullopt, 999999, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PostReactionChange change = reactedPost(c.post, c.reaction);
        EXPECT_EQ(change.post.isLiked(), c.liked);
        EXPECT_EQ(change.post.userReaction(), c.code);
        EXPECT_EQ(change.post.likesCount(), c.likes);
        EXPECT_EQ(change.isRemove, c.isRemove);
        EXPECT_EQ(change.replacesEarlier, c.replacesEarlier);
    }
}

// The counts and likes are taken as given, so a caller that passes a reaction of the user must
// include it in both.
PostComment commentWith(std::optional<ReactionType> mine, PostComment::ReactionCounts counts, qint64 likes)
{
    PostComment::Fields fields;
    fields.id = QStringLiteral("$comment");
    fields.authorId = QStringLiteral("@other:example.org");
    fields.userReaction = mine;
    fields.isLiked = mine.has_value();
    fields.reactions = std::move(counts);
    fields.likesCount = likes;
    // The user's own reaction is recorded in the user lists as well, so that the rule finds the
    // same answer in each place it may look.
    if (mine) {
        fields.likedByUsers = {kMe};
        fields.reactionsByUsers = {{kMe, reactionCode(*mine)}};
    }
    return PostComment(fields);
}

TEST(FeedActionRules, CommentReactions)
{
    const QString like = reactionEmoji(ReactionType::like);
    const QString love = reactionEmoji(ReactionType::love);

    // Counts stored by code and by emoji for one kind come together.
    const auto first = reactedComment(commentWith(std::nullopt, {{QStringLiteral("LIKE"), 2}, {like, 1}}, 3), kMe,
                                      ReactionType::like);
    EXPECT_FALSE(first.isRemove);
    // The two stored entries hold 2 and 1, and the new like makes 4 under the emoji key alone.
    EXPECT_EQ(first.comment.reactions(), (PostComment::ReactionCounts{{like, 4}}));
    EXPECT_EQ(first.comment.likesCount(), 4);
    EXPECT_EQ(first.comment.likedByUsers(), QStringList{kMe});
    // The user's own entry is written as the emoji too, not as the code.
    EXPECT_EQ(first.comment.reactionsByUsers(), (PostComment::ReactionsByUsers{{kMe, like}}));

    // Another kind moves the user's count and keeps the likes.
    const auto moved = reactedComment(first.comment, kMe, ReactionType::love);
    EXPECT_TRUE(moved.replacesEarlier);
    // The user leaves like, 4 to 3, and enters love at 1. The total stays 4 because the number of
    // people reacting has not changed.
    EXPECT_EQ(moved.comment.reactions(), (PostComment::ReactionCounts{{like, 3}, {love, 1}}));
    EXPECT_EQ(moved.comment.likesCount(), 4);
    EXPECT_EQ(moved.comment.userReaction(), ReactionType::love);
    EXPECT_EQ(moved.comment.likedByUsers(), QStringList{kMe});

    // The same kind again takes it back; a count of one goes.
    const auto taken = reactedComment(moved.comment, kMe, ReactionType::love);
    EXPECT_TRUE(taken.isRemove);
    // Love falls from 1 to 0 and its entry is removed instead of staying with a zero, while the
    // likes drop from 4 to 3.
    EXPECT_EQ(taken.comment.reactions(), (PostComment::ReactionCounts{{like, 3}}));
    EXPECT_EQ(taken.comment.likesCount(), 3);
    EXPECT_FALSE(taken.comment.isLiked());
    EXPECT_FALSE(taken.comment.userReaction());
    EXPECT_TRUE(taken.comment.likedByUsers().isEmpty());
    EXPECT_TRUE(taken.comment.reactionsByUsers().isEmpty());
}

// Votes are keyed by the option's index, so 0 to 2 are the valid keys for the three options here.
SocialPollData pollOf(bool multiple, VotesByOption votes)
{
    return SocialPollData({QStringLiteral("Ăn trưa?"), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")},
                           std::move(votes), multiple});
}

TEST(FeedActionRules, PollVotes)
{
    const QString other = QStringLiteral("@other:example.org");
    // Another voter shares the option, which shows that moving a vote takes away only the user's
    // own entry.
    const SocialPollData single = pollOf(false, {{0, {kMe, other}}});
    const SocialPollData moved = votedPoll(single, kMe, 2);
    EXPECT_EQ(*moved.votesByOption().find(0), QStringList{other});
    EXPECT_EQ(*moved.votesByOption().find(2), QStringList{kMe});
    // Voting for the same option again withdraws the vote. The option keeps an empty list, so the
    // lookup still finds an entry to dereference.
    EXPECT_TRUE(votedPoll(moved, kMe, 2).votesByOption().find(2)->isEmpty());

    // With several choices allowed, a vote for option 1 leaves the one for option 0 in place.
    const SocialPollData both = votedPoll(pollOf(true, {{0, {kMe}}}), kMe, 1);
    EXPECT_EQ(*both.votesByOption().find(0), QStringList{kMe});
    EXPECT_EQ(*both.votesByOption().find(1), QStringList{kMe});
}

TEST(FeedActionRules, EventAnswers)
{
    // The two lists at the end are the users going and the users interested, so the user starts as
    // interested only.
    const SocialEventData interested({QStringLiteral("Tiệc"), QStringLiteral("2026-12-24"), QStringLiteral("18:00"),
                                      std::nullopt, std::nullopt, {}, {kMe}});
    const SocialEventData going = answeredEvent(interested, kMe, QStringLiteral("going"));
    // The two answers exclude each other, so going also takes the user off the interested list.
    EXPECT_EQ(going.goingUserIds(), QStringList{kMe});
    EXPECT_TRUE(going.interestedUserIds().isEmpty());
    // Giving the same answer twice withdraws it, as with reactions and votes.
    EXPECT_TRUE(answeredEvent(going, kMe, QStringLiteral("going")).goingUserIds().isEmpty());
    // A status that the rule does not know leaves the event equal to what it was.
    EXPECT_EQ(answeredEvent(going, kMe, QStringLiteral("maybe")), going);
}

TEST(FeedActionRules, TextsOfNewPostsAndReplies)
{
    // Letters with diacritics, digits and underscores belong to a tag, while the comma ends it.
    // The repeated tag is listed once, at its first place, and a lone # gives none.
    EXPECT_EQ(hashtagsOf(QStringLiteral("#Tết vui #team_1, #Tết nữa #")),
              (QStringList{QStringLiteral("#Tết"), QStringLiteral("#team_1")}));
    // Blank text adds no separator, so the result is the feeling alone. Otherwise the trimmed text
    // follows after an empty line.
    EXPECT_EQ(textWithFeeling(QStringLiteral("  "), QStringLiteral("📅 Tổ chức sự kiện")),
              QStringLiteral("📅 Tổ chức sự kiện"));
    EXPECT_EQ(textWithFeeling(QStringLiteral(" Hi "), QStringLiteral("😊")), QStringLiteral("😊\n\nHi"));
    EXPECT_EQ(storyReplyMessage(std::nullopt, QStringLiteral(" Đẹp quá ")),
              QStringLiteral("📸 Đã phản hồi Tin 24h của bạn:\nĐẹp quá"));
    // A caption is trimmed and put in quotes, and without one the quotes are left out as well.
    EXPECT_EQ(storyReplyMessage(QStringLiteral(" Biển "), QStringLiteral("Đẹp")),
              QStringLiteral("📸 Đã phản hồi Tin 24h của bạn \"Biển\":\nĐẹp"));

    struct Case {
        bool isPublic;
        std::optional<QString> visibility;
        bool wall;
        PostVisibility expected;
    };
    // A wall post is public whatever the other two inputs say. Off the wall, a post that is not
    // public is visible to its author only, even when the visibility text says PUBLIC. The text
    // decides just for public posts, and a missing one means PUBLIC.
    const Case cases[] = {
        {false, QStringLiteral("FRIENDS"), true, PostVisibility::PUBLIC},
        {true, QStringLiteral("FRIENDS"), false, PostVisibility::CLOSE_FRIENDS},
        {true, QStringLiteral("PRIVATE"), false, PostVisibility::ONLY_ME},
        {true, std::nullopt, false, PostVisibility::PUBLIC},
        {false, QStringLiteral("PUBLIC"), false, PostVisibility::ONLY_ME},
    };
    for (const Case& c : cases)
        EXPECT_EQ(newPostVisibility(c.isPublic, c.visibility, c.wall), c.expected);
}

TEST(FeedActionRules, Ownership)
{
    // Only the author's id is filled in, so the author reference checked below has to come from
    // it.
    const PostDto others({.author = PostAuthorDto({.id = QStringLiteral("@other:example.org")})});
    EXPECT_FALSE(postBelongsTo(others, kMe));
    // An empty user id counts as a match, so a caller that needs a signed-in user must check for
    // one before asking.
    EXPECT_TRUE(postBelongsTo(others, QString()));
    EXPECT_EQ(postAuthorReference(others), QStringLiteral("@other:example.org"));

    PostComment::Fields comment;
    comment.authorId = QStringLiteral("@other:example.org");
    EXPECT_FALSE(commentBelongsTo(PostComment(comment), kMe));
    // A comment without an author id is also treated as the user's own.
    comment.authorId.clear();
    EXPECT_TRUE(commentBelongsTo(PostComment(comment), kMe));
}

} // namespace
} // namespace tessaly::core
