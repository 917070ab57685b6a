/*
 * Checks how PostDto reads JSON, writes it back and copies itself. Two stored fixtures pin the
 * written form, key order included, while short inline JSON pins which spelling of a key wins,
 * what a missing value becomes and which wrong types raise an error. The posts built here serve as
 * the baseline for the minimal fixture, the lossy read-back and the copy tests. The tests share
 * only constants and builders, so they do not depend on running in a given order.
 */
#include "core/veska/post_dto.h"

#include "tests/core/veska/fixture.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using test::fixtureJson;
using test::fixtureText;
using test::pretty;

// Catches nothing, so a ModelJsonError raised by the read reaches the test that expects it.
PostDto postFrom(const char* json)
{
    return PostDto::fromJson(ModelJson::parse(json));
}

// Has a non-zero millisecond part, which gives the write and read-back tests a fraction of a
// second to preserve.
const QDateTime created(QDate(2024, 1, 2), QTime(3, 4, 5, 6), Qt::UTC);

// The result must keep matching post_minimal.json, so a changed value here needs the same change
// in that fixture. Fields left out, such as isPinned, editedAt and userReaction, take their
// defaults. Designated initialisers have to follow the declaration order of the struct they fill,
// so a new field goes in at its declared place.
PostDto plainPost()
{
    return PostDto({
        .id = "$post2:example.org",
        .roomId = std::nullopt,
        .groupId = std::nullopt,
        .groupName = std::nullopt,
        .content = "",
        .mediaUrls = {},
        .mediaTypes = {},
        .fileAttachments = {},
        .visibility = PostVisibility::PUBLIC,
        .likesCount = 0,
        .commentsCount = 0,
        .sharesCount = 0,
        .viewsCount = 0,
        .hashtags = {},
        .mentions = {},
        .location = std::nullopt,
        .createdAt = created,
        .updatedAt = created,
        .author = PostAuthorDto({.id = "@an:example.org", .matrixId = "@an:example.org"}),
        .pollData = std::nullopt,
        .eventData = std::nullopt,
    });
}

// Covers both directions: fixture to post to text must reproduce the file, and post to JSON to
// post must give an equal value.
TEST(PostDtoTest, StoredFormRoundTripsInFixedKeyOrder)
{
    for (const char* name : {"post_full.json", "post_minimal.json"}) {
        SCOPED_TRACE(name);
        const PostDto post = PostDto::fromJson(fixtureJson(name));
        // Compares text and not parsed values, because the order of the keys is part of what is
        // being pinned.
        EXPECT_EQ(pretty(post.toJson()), fixtureText(name));
        EXPECT_EQ(PostDto::fromJson(post.toJson()), post);
    }
}

TEST(PostDtoTest, ReadsEveryFieldOfTheFullForm)
{
    const PostDto post = PostDto::fromJson(fixtureJson("post_full.json"));
    EXPECT_EQ(post.groupName(), QStringLiteral("Nhóm đọc sách"));
    EXPECT_EQ(post.visibility(), PostVisibility::CLOSE_FRIENDS);
    // Nine billion is above the 32-bit limit of 2147483647, so this fails if the count is narrowed
    // to a plain int on the way.
    EXPECT_EQ(post.viewsCount(), 9000000000);
    const QDateTime createdMillis(QDate(2024, 5, 20), QTime(14, 30, 0, 250), Qt::LocalTime);
    // QDateTime stops at milliseconds, so the finer digits travel beside it: 250 ms plus 123
    // microseconds stands for .250123 of a second.
    EXPECT_EQ(post.createdAt(), MicroDateTime(createdMillis, 123));
    // QDateTime equality compares instants, so a value converted to another time spec could still
    // compare equal. The spec therefore gets its own check.
    EXPECT_EQ(post.createdAt().dateTime().timeSpec(), Qt::LocalTime);
    EXPECT_EQ(post.editedAt(), MicroDateTime(QDateTime(QDate(2024, 5, 21), QTime(8, 15, 30, 125), Qt::UTC), 1));
    EXPECT_EQ(post.editedAt()->dateTime().timeSpec(), Qt::UTC);
    EXPECT_EQ(post.updatedAt(), QDateTime(QDate(2024, 5, 21), QTime(8, 15, 30, 125), Qt::UTC));
    // Fatal on a mismatch, because the lines below index into the list.
    ASSERT_EQ(post.fileAttachments().size(), 2);
    EXPECT_EQ(post.fileAttachments()[0].sizeBytes(), 2048);
    EXPECT_EQ(post.fileAttachments()[1].mimeType(), std::nullopt);
    EXPECT_EQ(post.author().avatarUrl(), std::nullopt);
    EXPECT_TRUE(post.author().isVerified());
    // Also fatal, since the optional is dereferenced next. The event below is guarded the same
    // way.
    ASSERT_TRUE(post.pollData());
    // Entries keep the order in which they were read, so the first one need not belong to the
    // lowest option index.
    EXPECT_EQ(post.pollData()->votesByOption().entries().front().first, 2);
    EXPECT_EQ(post.pollData()->totalVotes(), 3);
    ASSERT_TRUE(post.eventData());
    EXPECT_TRUE(post.eventData()->isGoing(QStringLiteral("@an:example.org")));
}

// Absence is written in two ways. Group, attachment, poll and event keys are left out altogether,
// while room, location, edit time, reaction and summary stay in the JSON as explicit nulls.
TEST(PostDtoTest, PlainPostKeepsNullKeysAndOmitsAbsentParts)
{
    const ModelJson json = plainPost().toJson();
    EXPECT_EQ(pretty(json), fixtureText("post_minimal.json"));
    for (const char* key : {"groupId", "groupName", "fileAttachments", "pollData", "eventData"})
        EXPECT_FALSE(json.contains(key)) << key;
    // at() throws for a missing key, so a key that was dropped instead of written as null fails
    // here too.
    for (const char* key : {"roomId", "location", "editedAt", "userReaction", "aiSummary"})
        EXPECT_TRUE(json.at(key).is_null()) << key;
}

// Compares against one fully spelled-out post, so an alias that the reader misses shows up as a
// difference in the whole value and needs no check of its own.
TEST(PostDtoTest, ReadsSnakeCaseAliasesAndFlatAuthor)
{
    const PostDto post = PostDto::fromJson(fixtureJson("post_snake_case.json"));
    const PostDto expected({
        .id = "$legacy:example.org",
        .roomId = "!wall:example.org",
        .groupId = "!group:example.org",
        .groupName = "Nhóm",
        .content = "Bài cũ",
        .mediaUrls = {"mxc://example.org/a"},
        .mediaTypes = {"image"},
        .fileAttachments = {SocialFileAttachment(
                                {.url = "mxc://example.org/f1", .name = "scan.png", .sizeBytes = 10, .mimeType = "image/png"}),
                            SocialFileAttachment(
                                {.url = "mxc://example.org/f2", .name = "clip", .sizeBytes = 77, .mimeType = "video/mp4"})},
        .visibility = PostVisibility::PUBLIC,
        .likesCount = 3,
        .commentsCount = 4,
        .sharesCount = 5,
        .viewsCount = 6,
        .hashtags = {},
        .mentions = {},
        .location = std::nullopt,
        .isPinned = true,
        .isEdited = true,
        .editedAt = QDateTime(QDate(2024, 3, 4), QTime(3, 6, 7), Qt::UTC),
        .createdAt = QDateTime(QDate(2024, 3, 1), QTime(0, 0), Qt::LocalTime),
        .updatedAt = QDateTime(QDate(2024, 3, 2), QTime(10, 0), Qt::UTC),
        .author = PostAuthorDto({.id = "@old:example.org",
                                 .matrixId = "@old:example.org",
                                 .displayName = "Old",
                                 .avatarUrl = "mxc://example.org/av",
                                 .isVerified = true}),
        .isLiked = true,
        .userReaction = "👍",
        .aiSummary = "Tóm tắt",
        .pollData = SocialPollData(
            {.question = "Q", .options = {"A", "B"}, .votesByOption = {{1, {"@x:example.org", "7"}}}, .allowMultiple = true}),
        .eventData = SocialEventData({.title = "E",
                                      .dateIso = "2024-04-01",
                                      .timeText = "8h",
                                      .goingUserIds = {"@g:example.org"},
                                      .interestedUserIds = {"@i:example.org"}}),
    });
    EXPECT_EQ(post, expected);
}

// Writing and reading is not lossless for every value. Two attachments go in and one comes out:
// the one with an empty url disappears, and the other gets the fallback name for its blank one and
// loses its empty MIME type. In the poll, the voters of option 0 shrink from an empty id and @a:x
// to @a:x alone.
TEST(PostDtoTest, ReadBackDropsOnlyWhatTheReaderNormalises)
{
    const PostDto written = plainPost().copyWith({
        .fileAttachments = QList<SocialFileAttachment>{
            SocialFileAttachment({.url = "", .name = "lost", .mimeType = std::nullopt}),
            SocialFileAttachment({.url = "mxc://x/f", .name = "  ", .sizeBytes = 1, .mimeType = ""})},
        .pollData = SocialPollData({.options = {"a"}, .votesByOption = {{0, {"", "@a:x"}}}}),
    });
    const PostDto read = PostDto::fromJson(written.toJson());
    EXPECT_EQ(read, plainPost().copyWith({
        .fileAttachments = QList<SocialFileAttachment>{SocialFileAttachment(
            {.url = "mxc://x/f", .name = "Tệp đính kèm", .sizeBytes = 1, .mimeType = std::nullopt})},
        .pollData = SocialPollData({.options = {"a"}, .votesByOption = {{0, {"@a:x"}}}}),
    }));
}

TEST(PostDtoTest, MapWithOnlyIdReadsDefaults)
{
    // Missing creation and update times become the current time, which cannot be predicted
    // exactly, so the read is bracketed by two clock readings and the result must lie between
    // them.
    const QDateTime before = QDateTime::currentDateTime();
    const PostDto post = postFrom(R"({"id":"$p"})");
    const QDateTime after = QDateTime::currentDateTime();

    EXPECT_EQ(post.content(), QString());
    EXPECT_TRUE(post.mediaUrls().isEmpty());
    EXPECT_TRUE(post.fileAttachments().isEmpty());
    EXPECT_EQ(post.visibility(), PostVisibility::PUBLIC);
    EXPECT_EQ(post.likesCount() + post.commentsCount() + post.sharesCount() + post.viewsCount(), 0);
    EXPECT_FALSE(post.isPinned());
    EXPECT_FALSE(post.isEdited());
    EXPECT_EQ(post.editedAt(), std::nullopt);
    for (const QDateTime& time : {post.createdAt().dateTime(), post.updatedAt().dateTime()}) {
        EXPECT_GE(time, before);
        EXPECT_LE(time, after);
    }
    // With no author data at all the post gets an author named User who counts as verified. That
    // differs from PostAuthorDto::fromJson on an empty object, which gives an unverified author.
    EXPECT_EQ(post.author(), PostAuthorDto({.id = "", .matrixId = "", .displayName = "User", .isVerified = true}));
    EXPECT_EQ(post.pollData(), std::nullopt);
    EXPECT_EQ(post.eventData(), std::nullopt);
}

// A null under the camelCase key counts as absent, so likesCount null with likes_count 3 reads as
// 3, whereas likesCount 1 hides the 3.
TEST(PostDtoTest, CamelCaseKeyWinsUnlessAbsent)
{
    EXPECT_EQ(postFrom(R"({"likes_count":3})").likesCount(), 3);
    EXPECT_EQ(postFrom(R"({"likesCount":1,"likes_count":3})").likesCount(), 1);
    EXPECT_EQ(postFrom(R"({"likesCount":null,"likes_count":3})").likesCount(), 3);
    EXPECT_EQ(postFrom(R"({"roomId":null,"room_id":"!r"})").roomId(), QStringLiteral("!r"));
}

TEST(PostDtoTest, TimesFallBackOnlyWhenCamelCaseKeyIsAbsent)
{
    const QDateTime before = QDateTime::currentDateTime();
    // The camelCase key is present, so the valid 2020 time under created_at is not consulted. The
    // unreadable text becomes the current time instead, hence a result no earlier than the reading
    // taken above.
    const PostDto unparseable = postFrom(R"({"createdAt":"soon","created_at":"2020-01-01T00:00:00Z"})");
    EXPECT_GE(unparseable.createdAt().dateTime(), before);

    // A time ending in Z is read as UTC, and a bare date as midnight in local time.
    const PostDto snake = postFrom(R"({"updated_at":"2020-01-01T00:00:00Z","edited_at":"2020-01-02"})");
    EXPECT_EQ(snake.updatedAt(), QDateTime(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(snake.editedAt(), QDateTime(QDate(2020, 1, 2), QTime(0, 0), Qt::LocalTime));

    // An unreadable edit time becomes no edit time, not the current time, and the alias is again
    // ignored. A number in its place gives the same result and raises no error.
    EXPECT_EQ(postFrom(R"({"editedAt":"never","edited_at":"2020-01-02"})").editedAt(), std::nullopt);
    EXPECT_EQ(postFrom(R"({"editedAt":12})").editedAt(), std::nullopt);
}

TEST(PostDtoTest, TolerantSourcesFallBackToDefaults)
{
    // Entries without a usable url are skipped one by one: the map has no url and the second entry
    // is not a map.
    EXPECT_TRUE(postFrom(R"({"fileAttachments":[{"name":"no url"},"plain"]})").fileAttachments().isEmpty());
    // A camelCase value of the wrong kind still hides its alias, so the readable file_attachments
    // list is not used. The poll and event lines below follow the same rule.
    EXPECT_TRUE(postFrom(R"({"fileAttachments":"x","file_attachments":[{"url":"u"}]})").fileAttachments().isEmpty());
    EXPECT_EQ(postFrom(R"({"pollData":"x","poll":{"question":"q"}})").pollData(), std::nullopt);
    EXPECT_EQ(postFrom(R"({"eventData":[],"event_info":{"title":"t"}})").eventData(), std::nullopt);
    // The author is the exception: a value that is not a map is passed over, and the flat
    // author_id is read in its place.
    EXPECT_EQ(postFrom(R"({"author":"@a:x","author_id":"@b:x"})").author().id(), QStringLiteral("@b:x"));
    // Unknown text falls back to PUBLIC, while a visibility that is not text fails the read, as
    // the next test shows.
    EXPECT_EQ(postFrom(R"({"visibility":"friends"})").visibility(), PostVisibility::PUBLIC);
}

TEST(PostDtoTest, WrongTypesFailTheRead)
{
    // Pairs each input with the key its error must name, in the spelling found in the input:
    // room_id, not roomId. For nested parts it is the inner key, so a bad author flag reports
    // isVerified. Counts must be JSON integers that fit qint64, so 1.0 is refused although it is
    // whole, and 18446744073709551615 because it is far above the signed 64-bit maximum.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"id":5})", "id"},
        {R"({"room_id":1})", "room_id"},
        {R"({"groupId":true})", "groupId"},
        {R"({"group_name":[]})", "group_name"},
        {R"({"content":{}})", "content"},
        {R"({"mediaUrls":"x"})", "mediaUrls"},
        {R"({"media_types":[1]})", "media_types"},
        {R"({"visibility":1})", "visibility"},
        {R"({"likesCount":"3"})", "likesCount"},
        {R"({"comments_count":2.5})", "comments_count"},
        {R"({"sharesCount":1.0})", "sharesCount"},
        {R"({"viewsCount":18446744073709551615})", "viewsCount"},
        {R"({"hashtags":{}})", "hashtags"},
        {R"({"mentions":[null]})", "mentions"},
        {R"({"location":2})", "location"},
        {R"({"is_pinned":"true"})", "is_pinned"},
        {R"({"isEdited":1})", "isEdited"},
        {R"({"isLiked":0})", "isLiked"},
        {R"({"userReaction":1})", "userReaction"},
        {R"({"ai_summary":false})", "ai_summary"},
        {R"({"author":{"isVerified":"yes"}})", "isVerified"},
        {R"({"pollData":{"options":"A"}})", "options"},
        {R"({"event_info":{"going_user_ids":[1]}})", "going_user_ids"},
    };
    for (const auto& [json, key] : cases) {
        SCOPED_TRACE(json);
        // Caught by hand and not with EXPECT_THROW, because the key carried by the error has to be
        // compared as well.
        try {
            postFrom(json);
            // Not fatal, so the remaining cases still run.
            ADD_FAILURE() << "read did not fail";
        } catch (const ModelJsonError& error) {
            EXPECT_EQ(error.key(), key);
        }
    }
    EXPECT_THROW(PostDto::fromJson(ModelJson::array()), ModelJsonError);
}

TEST(PostDtoTest, CopyWithChangesOnlyGivenFields)
{
    const PostDto post = PostDto::fromJson(fixtureJson("post_full.json"));
    const QDateTime later = post.updatedAt().dateTime().addSecs(60);
    const PostDto liked = post.copyWith({.isLiked = true, .likesCount = 13, .updatedAt = later, .userReaction = "😂"});

    // Holds the original values of the four changed fields. Applying it must give back exactly the
    // original post, which shows that copyWith left the other fields alone.
    PostDto::Changes back{.isLiked = post.isLiked(),
                          .likesCount = post.likesCount(),
                          .updatedAt = post.updatedAt(),
                          .userReaction = post.userReaction()};
    EXPECT_EQ(liked.likesCount(), 13);
    EXPECT_EQ(liked.updatedAt(), later);
    EXPECT_EQ(liked.userReaction(), QStringLiteral("😂"));
    EXPECT_EQ(liked.copyWith(back), post);

    // Absent arguments never clear a value.
    EXPECT_EQ(post.copyWith({.editedAt = std::nullopt, .eventData = std::nullopt, .pollData = std::nullopt}), post);
}

// Since an absent argument keeps the old value, clearing a reaction needs a flag of its own. The
// flag beats a reaction given in the same call.
TEST(PostDtoTest, ClearUserReactionWins)
{
    const PostDto post = plainPost().copyWith({.userReaction = "👍"});
    EXPECT_EQ(post.userReaction(), QStringLiteral("👍"));
    EXPECT_EQ(post.copyWith({.userReaction = "❤️", .clearUserReaction = true}).userReaction(), std::nullopt);
    EXPECT_EQ(post.copyWith({.clearUserReaction = true}), plainPost());
}

} // namespace
} // namespace tessaly::core
