/*
 * Checks the value records of the social feature in memory, without a server: reaction types,
 * comments, stories, deletion errors and page settings. Most tests send a record through its JSON
 * form and back, and pin the exact keys and their order. They also pin how bad input is met, which
 * differs by record: comments and stories throw ModelJsonError for many values of the wrong kind,
 * while page settings fall back to their defaults.
 */
#include "core/social/records/post_comment.h"
#include "core/social/records/social_errors.h"
#include "core/social/records/social_page_config.h"
#include "core/social/records/story_item.h"

#include <QSet>


#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;

// Two lookups with different answers for unknown input: tryResolveReaction returns nothing,
// reactionFromCode falls back to like.
TEST(ReactionTypes, CodesNamesAndEmojiSpellingsResolve)
{
    // Codes match regardless of case and surrounding blanks, and emoji match with or without
    // U+FE0F or a skin tone. Several emoji share a type, so "🤣" and "😂" both give haha. Unknown,
    // blank and absent keys all resolve to nothing.
    const std::vector<std::pair<std::optional<QString>, std::optional<ReactionType>>> cases = {
        {QStringLiteral("LOVE"), ReactionType::love},
        {QStringLiteral(" love "), ReactionType::love},
        {QStringLiteral("\u2764"), ReactionType::love},
        {QStringLiteral("\u2764\uFE0F"), ReactionType::love},
        {QStringLiteral("\u2665\uFE0F"), ReactionType::love},
        {QStringLiteral("💗"), ReactionType::love},
        {QStringLiteral("💖"), ReactionType::love},
        {QStringLiteral("👍🏽"), ReactionType::like},
        {QStringLiteral("Wow"), ReactionType::wow},
        {QStringLiteral("🥰"), ReactionType::care},
        {QStringLiteral("🤣"), ReactionType::haha},
        {QStringLiteral("😂"), ReactionType::haha},
        {QStringLiteral("😡"), ReactionType::angry},
        {QStringLiteral("😢"), ReactionType::sad},
        {QStringLiteral("great"), std::nullopt},
        {QStringLiteral("  "), std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& [key, expected] : cases)
        EXPECT_EQ(tryResolveReaction(key), expected) << key.value_or(QStringLiteral("<none>")).toStdString();
    EXPECT_EQ(reactionFromCode(QStringLiteral("great")), ReactionType::like);
    EXPECT_EQ(reactionFromCode(QStringLiteral("SAD")), ReactionType::sad);
    EXPECT_EQ(reactionEmoji(ReactionType::love), QStringLiteral("\u2764\uFE0F"));
}

TEST(ReactionTypes, EachHasItsLabelTextAndAnOwnOpaqueColour)
{
    const std::pair<ReactionType, const char*> labels[] = {
        {ReactionType::like, "Thích"}, {ReactionType::love, "Yêu thích"}, {ReactionType::care, "Thương thương"},
        {ReactionType::haha, "Haha"},  {ReactionType::wow, "Wow"},        {ReactionType::sad, "Buồn"},
        {ReactionType::angry, "Phẫn nộ"},
    };
    QSet<quint32> colours;
    for (const auto& [type, label] : labels) {
        EXPECT_EQ(reactionLabel(type), QString::fromUtf8(label));
        EXPECT_EQ(reactionTypeText(type), QStringLiteral("ReactionType.") + reactionName(type));
        // The top byte of an ARGB colour is its alpha, and 0xFF means fully opaque.
        EXPECT_EQ(reactionColor(type) >> 24, 0xFFu) << label;
        colours.insert(reactionColor(type));
        // The key sent for it must read back as the same reaction, with or without U+FE0F.
        EXPECT_EQ(tryResolveReaction(reactionEmoji(type)), type) << label;
        // For love this turns U+2764 U+FE0F into a bare U+2764. An emoji that has no selector is
        // simply tried again unchanged.
        EXPECT_EQ(tryResolveReaction(reactionEmoji(type).remove(QChar(0xFE0F))), type) << label;
    }
    // The set drops duplicates, so seven entries remain only if no two types share a colour.
    EXPECT_EQ(colours.size(), 7);
}

// Fills nearly every field, so that a field lost in a round trip shows up as an inequality.
// imageUrl and replyToAuthorName stay unset on purpose of the key check, which expects them in the
// JSON all the same. createdAt is in local time and editedAt in UTC, so both forms are covered.
PostComment sampleComment()
{
    return PostComment({.id = QStringLiteral("$c"),
                        .postId = QStringLiteral("$p"),
                        .authorId = QStringLiteral("@a:s"),
                        .authorName = QStringLiteral("An"),
                        .authorAvatar = QStringLiteral("mxc://s/av"),
                        .content = QStringLiteral("Hay quá"),
                        .replyToCommentId = QStringLiteral("$r"),
                        .createdAt = MicroDateTime(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5, 6)), 7),
                        .likesCount = 2,
                        .isLiked = true,
                        .likedByUsers = {QStringLiteral("@b:s")},
                        .userReaction = ReactionType::haha,
                        .reactions = {{QStringLiteral("😆"), 2}},
                        .reactionsByUsers = {{QStringLiteral("@b:s"), QStringLiteral("😆")}},
                        .isEdited = true,
                        .editedAt = MicroDateTime(QDateTime(QDate(2026, 1, 3), QTime(1, 0), Qt::UTC))});
}

TEST(PostComments, TheJsonFormRoundTripsWithItsKeysInFieldOrder)
{
    const PostComment comment = sampleComment();
    const Json json = comment.toJson();
    std::vector<std::string> keys;
    for (const auto& [key, value] : json.items())
        keys.push_back(key);
    // The order is part of the contract, which is why the keys are compared as a list. Unset
    // optional fields such as imageUrl keep their place here.
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "postId", "authorId", "authorName", "authorAvatar", "content",
                                              "imageUrl", "replyToAuthorName", "replyToCommentId", "createdAt",
                                              "likesCount", "isLiked", "likedByUsers", "userReaction", "reactions",
                                              "reactionsByUsers", "isEdited", "editedAt"}));
    EXPECT_EQ(json["userReaction"], "haha");
    // The 6 milliseconds from QTime and the 7 extra microseconds print together as .006007, and a
    // local time gets no zone suffix.
    EXPECT_EQ(json["createdAt"], "2026-01-02T03:04:05.006007");
    EXPECT_EQ(PostComment::fromJson(json), comment);
    // editedAt is the exception among the optional fields: without a value its key is left out.
    EXPECT_FALSE(PostComment({.id = QStringLiteral("$n")}).toJson().contains("editedAt"));
}

TEST(PostComments, AValueOfTheWrongKindMakesTheRecordMalformed)
{
    // Starting from a valid record and replacing one value per round makes that value the only
    // possible cause of the throw.
    const Json base = sampleComment().toJson();
    for (const auto& [key, value] : std::vector<std::pair<const char*, Json>>{
             {"likesCount", "3"}, {"id", 5}, {"isLiked", "true"}, {"likedByUsers", {1}}, {"content", false}}) {
        Json broken = base;
        broken[key] = value;
        EXPECT_THROW(PostComment::fromJson(broken), ModelJsonError) << key;
    }
}

TEST(PostComments, MissingValuesTakeTheirDefaults)
{
    const QDateTime before = QDateTime::currentDateTime();
    // Not every odd value is malformed. A count given as "4" is read as 4 and "x" as 0, isEdited
    // given as "true" counts as false, an emoji works as userReaction, and an unreadable editedAt
    // is dropped. By contrast, isLiked given as "true" throws in the test above.
    const PostComment comment = PostComment::fromJson({{"reactions", {{"👍", "4"}, {"❤️", "x"}}},
                                                       {"isEdited", "true"},
                                                       {"userReaction", "💗"},
                                                       {"editedAt", "garbage"}});
    EXPECT_TRUE(comment.id().isEmpty());
    // A missing createdAt becomes the current time. The millisecond of leeway keeps rounding
    // between the two clock readings from failing the test.
    EXPECT_GE(comment.createdAt().dateTime(), before.addMSecs(-1));
    EXPECT_EQ(comment.likesCount(), 0);
    EXPECT_FALSE(comment.isEdited());
    EXPECT_EQ(comment.userReaction(), ReactionType::love);
    EXPECT_EQ(comment.reactions(), (PostComment::ReactionCounts{{QStringLiteral("👍"), 4}, {QStringLiteral("❤️"), 0}}));
    EXPECT_FALSE(comment.editedAt().has_value());
}

TEST(PostComments, CopyingChangesOnlyWhatIsGivenAndClearingWinsOverAReaction)
{
    const PostComment comment = sampleComment();
    const PostComment liked = comment.copyWith({.likesCount = 9});
    EXPECT_EQ(liked.likesCount(), 9);
    // Setting the count from 9 back to 2 must give the sample again, which proves that the first
    // copy changed no other field.
    EXPECT_EQ(liked.copyWith({.likesCount = 2}), comment);

    // An argument left out of copyWith means "keep the old value", so removing a reaction needs a
    // flag of its own. When both are given, the flag decides.
    const PostComment cleared = comment.copyWith({.userReaction = ReactionType::wow, .clearUserReaction = true});
    EXPECT_FALSE(cleared.userReaction().has_value());
    EXPECT_EQ(comment.copyWith({.userReaction = ReactionType::wow}).userReaction(), ReactionType::wow);
}

TEST(StoryItems, TheJsonFormRoundTripsToTheMicrosecond)
{
    const StoryItem story{.id = QStringLiteral("$s"),
                          .authorId = QStringLiteral("@a:s"),
                          .authorName = QStringLiteral("An"),
                          .mediaUrl = QStringLiteral("gradient:3"),
                          .createdAt = MicroDateTime(QDateTime(QDate(2026, 5, 6), QTime(7, 8, 9, 10)), 11),
                          .isMe = true};
    const Json json = story.toJson();
    // Compared as text, so key order and the nulls for authorAvatar and caption count too. The
    // time 7:08:09 with 10 milliseconds and 11 microseconds ends in .010011.
    EXPECT_EQ(json.dump(), R"({"id":"$s","authorId":"@a:s","authorName":"An","authorAvatar":null,)"
                           R"("mediaUrl":"gradient:3","caption":null,"createdAt":"2026-05-06T07:08:09.010011",)"
                           R"("isMe":true,"isViewed":false})");
    EXPECT_EQ(StoryItem::fromJson(json), story);
}

TEST(StoryItems, AnEmptyMapIsAStoryOfNowAndAWrongKindIsUnreadable)
{
    const QDateTime before = QDateTime::currentDateTime();
    const StoryItem empty = StoryItem::fromJson(Json::object());
    EXPECT_TRUE(empty.id.isEmpty() && empty.authorId.isEmpty() && empty.authorName.isEmpty());
    // mediaUrl is tested for having no value at all, which is not the same as being empty.
    EXPECT_FALSE(empty.mediaUrl || empty.isMe || empty.isViewed);
    EXPECT_GE(empty.createdAt.dateTime(), before.addMSecs(-1));
    // A missing key gets a default, but a key that is present with the wrong kind of value makes
    // the story unreadable.
    EXPECT_THROW(StoryItem::fromJson({{"isMe", "yes"}}), ModelJsonError);
    EXPECT_THROW(StoryItem::fromJson({{"caption", 3}}), ModelJsonError);
}

TEST(SocialErrors, TheTextFormNamesTheCodeAndTheMessage)
{
    const SocialDeletionException error(SocialDeletionErrorCode::unknown,
                                        QStringLiteral("Thiếu thông tin bài viết hoặc lý do báo cáo."));
    EXPECT_EQ(error.toString(), QStringLiteral("SocialDeletionException(SocialDeletionErrorCode.unknown): "
                                               "Thiếu thông tin bài viết hoặc lý do báo cáo."));
    // what() must give the same text as toString() in UTF-8, so the Vietnamese message survives in
    // logs that only know std::exception.
    EXPECT_EQ(QString::fromUtf8(error.what()), error.toString());
    EXPECT_FALSE(error.cause());
    EXPECT_EQ(socialDeletionErrorCodeText(SocialDeletionErrorCode::roomNotFound),
              QStringLiteral("SocialDeletionErrorCode.roomNotFound"));
    EXPECT_FALSE(SocialDeletionResult{}.redactionEventId.has_value());
}

TEST(SocialPageConfigs, TheJsonFormWritesTheCoverOnlyWhenThereIsOne)
{
    SocialPageConfig config;
    // Without a cover the cover_url key is absent, not null. With one it stands before
    // is_standalone_page, as the second dump shows.
    EXPECT_EQ(config.toJson().dump(), R"({"category":"COMMUNITY","visibility_mode":"PUBLIC",)"
                                      R"("posting_mode":"ALL_MEMBERS","allow_comments":true,"is_standalone_page":false})");
    config.coverUrl = QStringLiteral("mxc://s/c");
    config.isStandalonePage = true;
    EXPECT_EQ(config.toJson().dump(), R"({"category":"COMMUNITY","visibility_mode":"PUBLIC","posting_mode":"ALL_MEMBERS",)"
                                      R"("allow_comments":true,"cover_url":"mxc://s/c","is_standalone_page":true})");
    EXPECT_EQ(SocialPageConfig::fromJson(config.toJson()), config);
    // Wrong kinds do not throw here: the string "false" leaves allow_comments at its default of
    // true, and the number 3 leaves the category at COMMUNITY.
    EXPECT_EQ(SocialPageConfig::fromJson({{"allow_comments", "false"}, {"category", 3}}), SocialPageConfig{});
}

} // namespace
} // namespace tessaly::core
