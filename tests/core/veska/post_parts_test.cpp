/*
 * Exercises the parts nested in a post, namely attachments, authors, events and polls, on inline
 * JSON and on values built directly. Some bad input is tolerated by falling back or skipping an
 * entry, other input is refused with ModelJsonError, and the cases show where that line runs for
 * each part. The copy tests compare whole values, so a field that fails to carry over is noticed.
 */
#include "core/veska/post_parts.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

// The reader supplies this text itself when it finds no usable name. post_dto_test.cpp spells out
// the same text, so a change has to reach both.
const QString fallbackName = QStringLiteral("Tệp đính kèm");

TEST(SocialFileAttachmentTest, ReadsSizeNameAndMimeTypeFromTheirSources)
{
    const struct {
        const char* json;
        // The first name key present decides. An empty name gives the fallback even though
        // filename holds a text, while a missing name lets filename through, trimmed from " a.txt
        // " to "a.txt". The number 42 is taken as the text 42.
        QString name;
        // Digits in text are accepted and fractions cut off, so "2048" and 2048.9 both give 2048.
        // sizeBytes comes before the other spellings, and info.size serves when none of them is
        // there. Text such as "big", or 1e300, which no qint64 can hold, leaves the size absent
        // and raises no error.
        std::optional<qint64> size;
        // mime_type comes before mimetype, and the entry inside info is read when neither is
        // given. An info that is not a map is ignored.
        std::optional<QString> mimeType;
    } cases[] = {
        {R"({"url":"u","size":"2048","body":"  "})", fallbackName, 2048, std::nullopt},
        {R"({"url":"u","size":2048.9})", fallbackName, 2048, std::nullopt},
        {R"({"url":"u","sizeBytes":1,"size_bytes":2,"size":3,"info":{"size":4}})", fallbackName, 1, std::nullopt},
        {R"({"url":"u","info":{"size":4,"mimetype":"image/png"}})", fallbackName, 4, QStringLiteral("image/png")},
        {R"({"url":"u","size":"big"})", fallbackName, std::nullopt, std::nullopt},
        {R"({"url":"u","size":1e300})", fallbackName, std::nullopt, std::nullopt},
        {R"({"url":"u","name":"","filename":"ignored.txt"})", fallbackName, std::nullopt, std::nullopt},
        {R"({"url":"u","filename":" a.txt ","body":"b"})", QStringLiteral("a.txt"), std::nullopt, std::nullopt},
        {R"({"url":"u","name":42,"mime_type":"x/y","mimetype":"z/w"})", QStringLiteral("42"), std::nullopt,
         QStringLiteral("x/y")},
        {R"({"url":"u","mimetype":"z/w","info":"not a map"})", fallbackName, std::nullopt, QStringLiteral("z/w")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const SocialFileAttachment attachment = SocialFileAttachment::fromJson(ModelJson::parse(c.json));
        EXPECT_EQ(attachment.url(), QStringLiteral("u"));
        EXPECT_EQ(attachment.name(), c.name);
        EXPECT_EQ(attachment.sizeBytes(), c.size);
        EXPECT_EQ(attachment.mimeType(), c.mimeType);
    }
}

TEST(SocialFileAttachmentTest, OmitsEmptyMimeTypeAndAbsentSize)
{
    // Both optional keys are left out and not written as null. A null QString counts as empty, so
    // a MIME type that is set but empty is omitted as well.
    const SocialFileAttachment attachment({.url = "/tmp/a", .name = "a", .mimeType = QString()});
    EXPECT_EQ(attachment.toJson().dump(), R"({"url":"/tmp/a","name":"a"})");
}

TEST(SocialFileAttachmentTest, CopyWithReplacesOnlyTheAddress)
{
    const SocialFileAttachment local({.url = "/tmp/a", .name = "a", .sizeBytes = 5, .mimeType = "text/plain"});
    const SocialFileAttachment uploaded = local.copyWith(QStringLiteral("mxc://x/a"));
    EXPECT_EQ(uploaded.url(), QStringLiteral("mxc://x/a"));
    EXPECT_EQ(uploaded, SocialFileAttachment({.url = "mxc://x/a", .name = "a", .sizeBytes = 5, .mimeType = "text/plain"}));
}

TEST(PostAuthorDtoTest, ReadsTextFormsAndDefaults)
{
    const PostAuthorDto numeric = PostAuthorDto::fromJson(ModelJson::parse(R"({"id":7,"displayName":false})"));
    // Numbers and booleans are accepted where text is expected. With no matrixId in the input, it
    // takes the value of id.
    EXPECT_EQ(numeric, PostAuthorDto({.id = "7", .matrixId = "7", .displayName = "false"}));

    const PostAuthorDto empty = PostAuthorDto::fromJson(ModelJson::object());
    EXPECT_EQ(empty, PostAuthorDto({}));
    EXPECT_FALSE(empty.isVerified());

    // The flag is strict where the text fields are lenient: the text "true" is refused, not
    // converted.
    EXPECT_THROW(PostAuthorDto::fromJson(ModelJson::parse(R"({"isVerified":"true"})")), ModelJsonError);
    EXPECT_THROW(PostAuthorDto::fromJson(ModelJson::array()), ModelJsonError);
}

TEST(SocialEventDataTest, AnswersNeedANonEmptyUserId)
{
    const SocialEventData event({.title = "t", .goingUserIds = {"@a:x", ""}, .interestedUserIds = {"@b:x"}});
    EXPECT_TRUE(event.isGoing(QStringLiteral("@a:x")));
    EXPECT_FALSE(event.isGoing(QStringLiteral("@b:x")));
    // The list does contain an empty id, so this holds only because the query itself refuses an
    // empty user.
    EXPECT_FALSE(event.isGoing(QString()));
    EXPECT_TRUE(event.isInterested(QStringLiteral("@b:x")));
    EXPECT_FALSE(event.isInterested(QString()));
}

TEST(SocialEventDataTest, CopyWithReplacesBothAnswerLists)
{
    const SocialEventData event(
        {.title = "t", .dateIso = "2024-06-01", .timeText = "8h", .location = "L", .goingUserIds = {"@a:x"}});
    // The first list is who is going, the second who is interested. Passing an empty first list
    // clears it, which moves @a:x from one answer to the other.
    const SocialEventData answered = event.copyWith({}, {QStringLiteral("@a:x")});
    EXPECT_EQ(answered, SocialEventData({.title = "t", .dateIso = "2024-06-01", .timeText = "8h", .location = "L",
                                         .interestedUserIds = {"@a:x"}}));
}

TEST(SocialEventDataTest, ReadsDefaultsAndRejectsNonTextLists)
{
    EXPECT_EQ(SocialEventData::fromJson(ModelJson::object()), SocialEventData({}));
    EXPECT_EQ(SocialEventData::fromJson(ModelJson::parse(R"({"title":1,"location":null})")),
              SocialEventData({.title = "1"}));
    // Unlike the title, which turns the number 1 into text, the answer lists must be arrays of
    // text.
    EXPECT_THROW(SocialEventData::fromJson(ModelJson::parse(R"({"goingUserIds":"@a:x"})")), ModelJsonError);
    EXPECT_THROW(SocialEventData::fromJson(ModelJson::parse(R"({"interested_user_ids":[1]})")), ModelJsonError);
}

TEST(SocialPollDataTest, SkipsUnreadableVoteEntries)
{
    // Option 0 keeps @a:x and loses the empty id, "x" is no option index, and option 1 holds a
    // text where a list belongs. Only one vote is left, and nothing is thrown.
    const SocialPollData poll = SocialPollData::fromJson(ModelJson::parse(
        R"({"options":["a","b"],"votes_by_option":{"0":["@a:x",""],"x":["@b:x"],"1":"@c:x"}})"));
    EXPECT_EQ(poll.votesByOption(), VotesByOption({{0, {QStringLiteral("@a:x")}}}));
    EXPECT_EQ(poll.totalVotes(), 1);
    EXPECT_EQ(poll.votesFor(1), 0);
    EXPECT_FALSE(poll.allowMultiple());
}

TEST(SocialPollDataTest, AllowMultipleNeedsBooleanTrue)
{
    // A true under either spelling is enough, so a camelCase false does not hide the alias as it
    // does for a post's counts. The text "true" and the number 1 do not count.
    const std::pair<const char*, bool> cases[] = {
        {R"({"allowMultiple":true})", true},       {R"({"allowMultiple":"true"})", false},
        {R"({"allow_multiple":true})", true},      {R"({"allowMultiple":false,"allow_multiple":true})", true},
        {R"({"allowMultiple":1})", false},         {R"({})", false},
    };
    for (const auto& [json, expected] : cases)
        EXPECT_EQ(SocialPollData::fromJson(ModelJson::parse(json)).allowMultiple(), expected) << json;
}

TEST(SocialPollDataTest, CountsVotesPerOptionAndUser)
{
    // @a:x voted for two options and counts once in each, giving 1 + 2 = 3 votes. Option 1 has no
    // entry and must read as zero.
    const SocialPollData poll({.options = {"a", "b", "c"},
                               .votesByOption = {{2, {"@a:x"}}, {0, {"@a:x", "@b:x"}}}});
    EXPECT_EQ(poll.totalVotes(), 3);
    EXPECT_EQ(poll.votesFor(0), 2);
    EXPECT_EQ(poll.votesFor(1), 0);
    EXPECT_TRUE(poll.hasUserVotedOption(2, QStringLiteral("@a:x")));
    EXPECT_FALSE(poll.hasUserVotedOption(2, QStringLiteral("@b:x")));
    EXPECT_FALSE(poll.hasUserVotedOption(1, QStringLiteral("@a:x")));
    EXPECT_FALSE(poll.hasUserVotedOption(0, QString()));
}

// "3" and "03" are the same option index. The later entry replaces the voters but keeps the
// earlier position, so option 3 stays ahead of option 1 and is written back as "3".
TEST(SocialPollDataTest, LaterVoteEntryReplacesEarlierInPlace)
{
    const SocialPollData poll = SocialPollData::fromJson(
        ModelJson::parse(R"({"votesByOption":{"3":["@a:x"],"1":["@b:x"],"03":["@c:x"]}})"));
    EXPECT_EQ(poll.votesByOption(), VotesByOption({{3, {"@c:x"}}, {1, {"@b:x"}}}));
    EXPECT_EQ(poll.toJson()["votesByOption"].dump(), R"({"3":["@c:x"],"1":["@b:x"]})");
}

TEST(SocialPollDataTest, CopyWithReplacesOnlyTheVotes)
{
    const SocialPollData poll({.question = "q", .options = {"a"}, .allowMultiple = true});
    const SocialPollData voted = poll.copyWith({{0, {"@a:x"}}});
    EXPECT_EQ(voted, SocialPollData({.question = "q", .options = {"a"}, .votesByOption = {{0, {"@a:x"}}},
                                     .allowMultiple = true}));
}

} // namespace
} // namespace tessaly::core
