/*
 * Checks the two ways a poll is carried: as a JSON object, and as a message body whose event
 * supplies the id, sender and time. Most tests start from the poll that lunchPoll builds, and
 * expectSamePoll compares the result field by field, so a member lost on the way is caught. Bad
 * input ends differently on the two paths: fromJson throws ModelJsonError, while
 * parseFromMessageBody returns an empty optional. The last tests need no JSON and check vote
 * counts, expiry and copies on the object in memory.
 */
#include "core/veska/matrix_poll.h"

#include "tests/core/veska/json_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessaly::core {
namespace {

using test::keysOf;

// The 120 ms are there for the round trip: the written time has three decimals, so a writer or
// reader that dropped them would make the comparison fail.
const QDateTime kTime(QDate(2026, 3, 10), QTime(8, 0, 5, 120));

// The voter lists are uneven on purpose of the counts: @an:x is in both options and @bo:x only in
// the first, which gives 3 votes from 2 voters. Names and ids also differ in number, so the two
// lists cannot be mixed up unnoticed. eventId is left unset; a test that needs one assigns it.
MatrixPoll lunchPoll()
{
    MatrixPoll poll;
    poll.id = QStringLiteral("poll-1");
    poll.question = QStringLiteral("Ăn trưa ở đâu?");
    poll.options = {PollOption{QStringLiteral("opt_1"), QStringLiteral("Phở"),
                               {QStringLiteral("@an:x"), QStringLiteral("@bo:x")}, {QStringLiteral("An")}},
                    PollOption{QStringLiteral("opt_2"), QStringLiteral("Bún chả"), {QStringLiteral("@an:x")}, {}}};
    poll.maxSelections = 2;
    poll.isAnonymous = true;
    poll.endsAt = kTime.addDays(1);
    poll.creatorId = QStringLiteral("@an:x");
    poll.creatorName = QStringLiteral("An");
    poll.isClosed = true;
    poll.createdAt = kTime;
    return poll;
}

// Checking member by member makes a failure name the field that differs. A new field of MatrixPoll
// has to be added here by hand, or the round-trip tests will not notice its loss.
void expectSamePoll(const MatrixPoll& read, const MatrixPoll& written)
{
    EXPECT_EQ(read.id, written.id);
    EXPECT_EQ(read.eventId, written.eventId);
    EXPECT_EQ(read.question, written.question);
    // This has to be an ASSERT, because the loop indexes both lists by the size of the first. It
    // leaves only this helper; the calling test goes on.
    ASSERT_EQ(read.options.size(), written.options.size());
    for (qsizetype i = 0; i < read.options.size(); ++i) {
        EXPECT_EQ(read.options[i].id, written.options[i].id);
        EXPECT_EQ(read.options[i].text, written.options[i].text);
        EXPECT_EQ(read.options[i].voterIds, written.options[i].voterIds);
        EXPECT_EQ(read.options[i].voterNames, written.options[i].voterNames);
    }
    EXPECT_EQ(read.maxSelections, written.maxSelections);
    EXPECT_EQ(read.isAnonymous, written.isAnonymous);
    EXPECT_EQ(read.endsAt, written.endsAt);
    EXPECT_EQ(read.creatorId, written.creatorId);
    EXPECT_EQ(read.creatorName, written.creatorName);
    EXPECT_EQ(read.isClosed, written.isClosed);
    EXPECT_EQ(read.createdAt, written.createdAt);
}

TEST(MatrixPollTest, TheWrittenObjectReadsBackAndKeepsItsKeyOrder)
{
    const MatrixPoll poll = lunchPoll();
    const ModelJson json = poll.toJson();
    // Vectors compare element by element, so a changed order fails just as a missing key does.
    EXPECT_EQ(keysOf(json), (std::vector<std::string>{"id", "eventId", "question", "options", "maxSelections",
                                                      "isAnonymous", "endsAt", "creatorId", "creatorName", "isClosed",
                                                      "createdAt"}));
    EXPECT_EQ(keysOf(json["options"][0]), (std::vector<std::string>{"id", "text", "voterIds", "voterNames"}));
    EXPECT_EQ(json["createdAt"], "2026-03-10T08:00:05.120");
    // Going through dump and parse puts the object through real text, which a comparison of the
    // tree in memory would not cover.
    expectSamePoll(MatrixPoll::fromJson(ModelJson::parse(json.dump())), poll);

    MatrixPoll open = poll;
    open.endsAt.reset();
    EXPECT_TRUE(open.toJson()["endsAt"].is_null()) << "no end is written as null";
    EXPECT_FALSE(MatrixPoll::fromJson(open.toJson()).endsAt);
}

TEST(MatrixPollTest, AbsentMembersReadAsTheirDefaults)
{
    // The default creation time is the clock at the moment of reading, so the test can only bound
    // it from below. The bound must be taken before the read.
    const QDateTime before = QDateTime::currentDateTime();
    // One input holds several kinds of absence: a null, times that do not parse, an option without
    // members, and keys that are not there at all.
    const MatrixPoll poll = MatrixPoll::fromJson(
        ModelJson::parse(R"({"question":null,"endsAt":"not a time","createdAt":"sometime","options":[{}]})"));
    EXPECT_TRUE(poll.id.isEmpty() && poll.eventId.isEmpty() && poll.question.isEmpty());
    EXPECT_EQ(poll.maxSelections, 1);
    EXPECT_FALSE(poll.isAnonymous);
    EXPECT_FALSE(poll.isClosed);
    EXPECT_FALSE(poll.endsAt) << "an unparseable end is no end";
    EXPECT_GE(poll.createdAt, before) << "an unparseable creation time is the time of reading";
    // An empty object in the list still makes an option; it is not dropped.
    ASSERT_EQ(poll.options.size(), 1);
    EXPECT_TRUE(poll.options[0].id.isEmpty() && poll.options[0].voterIds.isEmpty());
    EXPECT_TRUE(MatrixPoll::fromJson(ModelJson::object()).options.isEmpty());
}

TEST(MatrixPollTest, VoterListsTakeEveryElementInItsTextForm)
{
    // Elements of other types are turned into text instead of being refused: 7 becomes "7" and
    // null becomes "null", so the list keeps its length. This leniency is for elements only; a
    // voterIds that is not an array throws, as the next test shows.
    const PollOption option =
        PollOption::fromJson(ModelJson::parse(R"({"id":"a","voterIds":["@an:x",7,true,null],"voterNames":[12]})"));
    EXPECT_EQ(option.voterIds, (QStringList{"@an:x", "7", "true", "null"}));
    EXPECT_EQ(option.voterNames, QStringList{"12"});
}

TEST(MatrixPollTest, AMemberOfTheWrongTypeFailsTheWholeRead)
{
    // Each row has one fault, so a failure points at one rule. Near misses are not converted: "2"
    // and 1.5 are no selection count, and 0 is no false. Times have two outcomes: text that does
    // not parse counts as absent, but a number or a bool throws.
    const char* objects[] = {
        R"({"question":7})",          R"({"id":1})",
        R"({"options":{}})",          R"({"options":["a"]})",
        R"({"options":[{"text":2}]})", R"({"options":[{"voterIds":"@an:x"}]})",
        R"({"maxSelections":"2"})",   R"({"maxSelections":1.5})",
        R"({"isAnonymous":"true"})",  R"({"isClosed":0})",
        R"({"endsAt":1700000000})",   R"({"createdAt":false})",
        R"({"creatorName":{}})",      R"([])",
    };
    for (const char* object : objects)
        EXPECT_THROW(MatrixPoll::fromJson(ModelJson::parse(object)), ModelJsonError) << object;
}

TEST(MatrixPollTest, APollBodyReadsBackWithTheEventsIdSenderAndTimeAndNoVoters)
{
    MatrixPoll poll = lunchPoll();
    // This id is written into the body, so the test can tell whether the reader prefers it or the
    // event's "$p".
    poll.eventId = QStringLiteral("$claimed");
    const QString body = poll.encodeToMessageBody();
    EXPECT_TRUE(body.startsWith(QStringLiteral(R"(📊 [POLL_DATA]: {"type":"poll","poll":{"id":"poll-1",)")));
    // One minute after the poll's own createdAt, so that the two times cannot be confused in the
    // result.
    const QDateTime sent = kTime.addSecs(60);
    const auto read = MatrixPoll::parseFromMessageBody(body, QStringLiteral("$p"), QStringLiteral("@bo:x"),
                                                       QStringLiteral("Bơ"), sent);
    ASSERT_TRUE(read);
    // Starting from the written poll means that whatever is not overwritten below must survive the
    // message, including endsAt and the closed flag, which is true here.
    MatrixPoll expected = poll;
    expected.eventId = QStringLiteral("$p");
    expected.creatorId = QStringLiteral("@bo:x");
    expected.creatorName = QStringLiteral("Bơ");
    expected.createdAt = sent;
    // Voters come from vote messages only.
    for (PollOption& option : expected.options)
        option = option.copyWith({}, {});
    expectSamePoll(*read, expected);
}

TEST(MatrixPollTest, TheEventsFourMembersAreNotReadFromTheMessage)
{
    // Wrongly typed, but replaced by the event's values before the read.
    const auto poll = MatrixPoll::parseFromMessageBody(
        QStringLiteral(R"(📊 [POLL_DATA]: {"poll":{"question":"Q","eventId":1,"creatorId":2,"creatorName":3,"createdAt":4}})"),
        QStringLiteral("$p"), QStringLiteral("@an:x"), QStringLiteral("An"), kTime);
    // A number in createdAt would make a plain fromJson throw, which here would mean no poll.
    ASSERT_TRUE(poll);
    EXPECT_EQ(poll->creatorId, QStringLiteral("@an:x"));
    EXPECT_EQ(poll->createdAt, kTime);
}

TEST(MatrixPollTest, OnlyAWellFormedPollBodyGivesAPoll)
{
    // The rows cover broken JSON, bodies of other kinds, wrongly typed members and plain text. In
    // the row that starts with a closing brace, the only "}" stands before the first "{", so a cut
    // from the first opening to the last closing brace has no valid range.
    const char* noPoll[] = {
        "📊 [POLL_DATA]: not json",
        // Bad JSON after the prefix is not searched again for an embedded object.
        R"(📊 [POLL_DATA]: oops {"type":"poll","poll":{"question":"Q"}})",
        R"(🗳️ [POLL_VOTE]: {"type":"poll_vote","poll_id":"p1","selected_options":["a"]})",
        R"(🔒 [POLL_CLOSE]: {"type":"poll_close","poll_id":"p1"})",
        R"(text {"poll":{"question":7}})",
        R"(text {"type":"poll","poll":"Q"})",
        R"(text {"type":"poll")",
        R"(} {"type":"poll" {)",
        R"(📊 [POLL_DATA]: ["poll"])",
        "xin chào",
        "",
    };
    for (const char* body : noPoll)
        EXPECT_FALSE(MatrixPoll::parseFromMessageBody(QString::fromUtf8(body), {}, {}, {}, kTime)) << body;

    // Without the marker, an object may stand in the middle of ordinary text, with words on both
    // sides. With the marker, the "oops" row above shows that the same kind of search is not made.
    const auto embedded =
        MatrixPoll::parseFromMessageBody(QStringLiteral(R"(xem {"poll":{"question":"Q"}} nhé)"), {}, {}, {}, kTime);
    ASSERT_TRUE(embedded);
    EXPECT_EQ(embedded->question, QStringLiteral("Q"));
    EXPECT_EQ(embedded->maxSelections, 1);
    EXPECT_TRUE(embedded->options.isEmpty());
    EXPECT_FALSE(embedded->isAnonymous || embedded->isClosed);

    // Without a "poll" member, or with a null one, the whole object is the poll.
    for (const char* body : {R"({"type":"poll","question":"Q2"})", R"({"type":"poll","poll":null,"question":"Q2"})"}) {
        const auto whole = MatrixPoll::parseFromMessageBody(QString::fromUtf8(body), {}, {}, {}, kTime);
        ASSERT_TRUE(whole) << body;
        EXPECT_EQ(whole->question, QStringLiteral("Q2"));
    }
}

TEST(MatrixPollTest, CountsAndSelectionsFollowTheVoterLists)
{
    const MatrixPoll poll = lunchPoll();
    // Two voters in opt_1 plus one in opt_2 make 3 votes; @an:x appears in both, so there are 2
    // distinct voters.
    EXPECT_EQ(poll.totalVotes(), 3) << "a voter of two options counts twice";
    EXPECT_EQ(poll.totalVoters(), 2);
    EXPECT_TRUE(poll.hasUserVoted(QStringLiteral("@bo:x")));
    EXPECT_FALSE(poll.hasUserVoted(QStringLiteral("@cu:x")));
    // The ids come back in the order of the options.
    EXPECT_EQ(poll.getUserSelectedOptionIds(QStringLiteral("@an:x")), (QStringList{"opt_1", "opt_2"}));
    EXPECT_EQ(poll.options[0].votes(), 2);
    EXPECT_TRUE(poll.options[1].hasVoted(QStringLiteral("@an:x")));
    EXPECT_FALSE(poll.options[1].hasVoted(QStringLiteral("@bo:x")));

    // No voter names are given here, so the counts must rest on voterIds alone.
    MatrixPoll one;
    one.options = {PollOption{QStringLiteral("a"), {}, {QStringLiteral("@an:x")}, {}},
                   PollOption{QStringLiteral("b"), {}, {QStringLiteral("@an:x")}, {}}};
    EXPECT_EQ(one.totalVotes(), 2);
    EXPECT_EQ(one.totalVoters(), 1);
}

TEST(MatrixPollTest, APollExpiresOnlyAfterItsEnd)
{
    MatrixPoll poll = lunchPoll();
    // The end itself still belongs to the poll, and one millisecond later it has expired. The poll
    // is also marked closed, so this shows that isExpired looks at the time and not at that flag.
    EXPECT_FALSE(poll.isExpired(*poll.endsAt));
    EXPECT_TRUE(poll.isExpired(poll.endsAt->addMSecs(1)));
    poll.endsAt.reset();
    EXPECT_FALSE(poll.isExpired(kTime.addYears(10)));
}

TEST(MatrixPollTest, CopiesChangeOnlyTheClosedFlagAndTheOptions)
{
    const MatrixPoll poll = lunchPoll();
    // Leaving out the second argument keeps the options; the comparison after switching the flag
    // back proves that nothing else moved.
    const MatrixPoll reopened = poll.copyWith(false);
    EXPECT_FALSE(reopened.isClosed);
    expectSamePoll(reopened.copyWith(true), poll);
    // An empty list that is passed replaces the options, so "empty" and "not given" are different
    // arguments.
    const MatrixPoll emptied = poll.copyWith(true, QList<PollOption>{});
    EXPECT_TRUE(emptied.options.isEmpty());
    EXPECT_EQ(emptied.question, poll.question);
    // For an option both lists are replaced, so the empty second list clears the names that were
    // there.
    const PollOption option = poll.options[0].copyWith({QStringLiteral("@cu:x")}, {});
    EXPECT_EQ(option.id, poll.options[0].id);
    EXPECT_EQ(option.voterIds, QStringList{"@cu:x"});
    EXPECT_TRUE(option.voterNames.isEmpty());
}

} // namespace
} // namespace tessaly::core
