/*
 * Pins down the rules behind the poll dialog and the poll card as plain function calls, with no
 * server, account or QML scene. Drafts go through the problem check and then the builder; finished
 * polls go through the functions that decide on a tap, the vote button, the count and meta lines,
 * and the voters sheet. Every poll is built in memory and the time is passed in, so a result
 * depends on the arguments alone. Labels and refusals are compared word for word, so a change of
 * wording in the rules needs one here too.
 */
#include "features/chat/polls_tasks/poll_card_rules.h"
#include "features/chat/polls_tasks/poll_draft.h"

#include <QSet>
#include <gtest/gtest.h>

namespace tessaly::features::chat {
namespace {

using core::MatrixPoll;
using core::PollOption;

// The rules take the time as an argument, so a deadline one second past or one day ahead of this
// moment is exact on whatever day the tests run.
const QDateTime kNow(QDate(2026, 5, 4), QTime(10, 0));

// Fields not set here keep the defaults of MatrixPoll. A test that needs a closed, expired or
// anonymous poll sets that field afterwards.
MatrixPoll pollOf(int maxSelections, QList<PollOption> options)
{
    MatrixPoll poll;
    poll.id = QStringLiteral("p1");
    poll.question = QStringLiteral("Đi đâu?");
    poll.maxSelections = maxSelections;
    poll.options = std::move(options);
    return poll;
}

// The text is the id in upper case, so "a" reads "A". The voters serve as ids and as names alike,
// which is why a voter shows up as "@x:hs" unless a test replaces the names.
PollOption optionOf(const char* id, QStringList voters = {})
{
    return {QString::fromUtf8(id), QString::fromUtf8(id).toUpper(), voters, voters};
}

TEST(PollDraftTest, BlankRowsAreDroppedBeforeTheOptionsAreNumbered)
{
    // Trimming and dropping come before numbering: of " A ", blank and "B", the last becomes opt_2
    // and not opt_3, so the ids have no gap.
    PollDraft draft{.question = QStringLiteral("  Ăn gì?  "),
                    .optionRows = {QStringLiteral(" A "), QStringLiteral("   "), QStringLiteral("B")}};
    EXPECT_FALSE(pollDraftProblem(draft));
    MatrixPoll poll = buildPoll(draft, QStringLiteral("id"), QStringLiteral("@me:hs"), QStringLiteral("Tôi"), kNow);
    ASSERT_EQ(poll.options.size(), 2);
    EXPECT_EQ(poll.options[0].id, QStringLiteral("opt_1"));
    EXPECT_EQ(poll.options[0].text, QStringLiteral("A"));
    EXPECT_EQ(poll.options[1].id, QStringLiteral("opt_2"));
    EXPECT_EQ(poll.options[1].text, QStringLiteral("B"));
    EXPECT_EQ(poll.question, QStringLiteral("Ăn gì?"));
    EXPECT_EQ(poll.maxSelections, 1);
    EXPECT_FALSE(poll.endsAt);
    EXPECT_FALSE(poll.isClosed);

    // With multiple choice the limit is the number of options kept. The draft now has four rows,
    // but the blank one does not count, so the limit is 3.
    draft.multipleChoice = true;
    draft.optionRows.append(QStringLiteral("C"));
    draft.deadline = kNow.addDays(1);
    poll = buildPoll(draft, QStringLiteral("id"), QStringLiteral("@me:hs"), QStringLiteral("Tôi"), kNow);
    EXPECT_EQ(poll.maxSelections, 3);
    EXPECT_EQ(poll.endsAt, kNow.addDays(1));
}

TEST(PollDraftTest, AQuestionOfBlanksOrFewerThanTwoFilledRowsStopTheSend)
{
    // A blank row does not count towards the two needed. Two rows with the same text do: "A" and
    // "A" give no problem, since the check looks for filled rows and not for different ones.
    const std::pair<PollDraft, std::optional<QString>> cases[] = {
        {{.question = QStringLiteral("   "), .optionRows = {QStringLiteral("A"), QStringLiteral("B")}},
         QStringLiteral("Vui lòng nhập câu hỏi bình chọn")},
        {{.question = QStringLiteral("Q"), .optionRows = {QStringLiteral("A"), QStringLiteral(" ")}},
         QStringLiteral("Vui lòng nhập ít nhất 2 phương án bình chọn")},
        {{.question = QStringLiteral("Q"), .optionRows = {QStringLiteral("A"), QStringLiteral("A")}}, std::nullopt},
    };
    for (const auto& [draft, problem] : cases)
        EXPECT_EQ(pollDraftProblem(draft), problem) << draft.question.toStdString();
}

TEST(PollCardRulesTest, TapsOnASingleChoicePollVoteAtOnceAndTheSameOptionWithdraws)
{
    const MatrixPoll poll = pollOf(1, {optionOf("a", {QStringLiteral("@me")}), optionOf("b")});
    // Tapping the option already chosen sends an empty selection, which is how a vote is
    // withdrawn.
    PollTap tap = pollTap(poll, {QStringLiteral("a")}, QStringLiteral("a"), false, kNow);
    EXPECT_EQ(tap.outcome, PollTap::Outcome::send);
    EXPECT_TRUE(tap.selection.isEmpty());
    // With a limit of 1, the tapped option takes the place of the earlier one; it is neither added
    // to it nor refused.
    tap = pollTap(poll, {QStringLiteral("a")}, QStringLiteral("b"), false, kNow);
    EXPECT_EQ(tap.outcome, PollTap::Outcome::send);
    EXPECT_EQ(tap.selection, QStringList{QStringLiteral("b")});
    // A vote on its way takes no second tap.
    EXPECT_EQ(pollTap(poll, {QStringLiteral("a")}, QStringLiteral("b"), true, kNow).outcome, PollTap::Outcome::ignored);
}

TEST(PollCardRulesTest, AMultipleChoicePollTogglesUpToItsLimitAndEndedPollsRefuse)
{
    const MatrixPoll poll = pollOf(2, {optionOf("a"), optionOf("b"), optionOf("c")});
    // At the limit of 2 a third option is refused and the selection comes back untouched, so the
    // caller can take it over in either case.
    PollTap tap = pollTap(poll, {QStringLiteral("a"), QStringLiteral("b")}, QStringLiteral("c"), false, kNow);
    EXPECT_EQ(tap.outcome, PollTap::Outcome::refused);
    EXPECT_EQ(tap.refusal, QStringLiteral("Bạn chỉ được chọn tối đa 2 phương án"));
    EXPECT_EQ(tap.selection, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    // Taking an option off still works at the limit. The outcome is changed and not send, because
    // a multiple choice vote waits for the button.
    tap = pollTap(poll, {QStringLiteral("a"), QStringLiteral("b")}, QStringLiteral("a"), false, kNow);
    EXPECT_EQ(tap.outcome, PollTap::Outcome::changed);
    EXPECT_EQ(tap.selection, QStringList{QStringLiteral("b")});

    MatrixPoll closed = poll;
    closed.isClosed = true;
    EXPECT_EQ(pollTap(closed, {}, QStringLiteral("a"), false, kNow).refusal,
              QStringLiteral("Cuộc bình chọn đã kết thúc, không thể thay đổi phiếu bầu."));
    MatrixPoll expired = poll;
    // One second past the deadline is enough, though isClosed is still false; the refusal then
    // speaks of expiry and not of closing.
    expired.endsAt = kNow.addSecs(-1);
    EXPECT_EQ(pollTap(expired, {}, QStringLiteral("a"), false, kNow).refusal,
              QStringLiteral("Cuộc bình chọn đã hết hạn, không thể thay đổi phiếu bầu."));
}

TEST(PollCardRulesTest, TheVoteButtonFollowsTheRecordedChoiceAndTheLocalSelection)
{
    const QString me = QStringLiteral("@me");
    const MatrixPoll voted = pollOf(3, {optionOf("a", {me}), optionOf("b")});
    const MatrixPoll fresh = pollOf(3, {optionOf("a"), optionOf("b")});
    MatrixPoll ended = voted;
    ended.isClosed = true;
    struct Case {
        // Only a pointer is kept, so the polls above must outlive the table.
        const MatrixPoll* poll;
        QStringList selection;
        bool voting;
        const char* label;
        bool enabled;
        bool withdraw;
    };
    // An empty selection means withdrawal only where a vote is recorded; on the fresh poll it just
    // leaves the button disabled. The ended poll keeps the withdraw flag and label but is
    // disabled, so withdraw alone does not mean that the button can be pressed.
    const Case cases[] = {
        {&voted, {}, true, "", false, false},
        {&voted, {}, false, "Hủy bình chọn", true, true},
        {&ended, {}, false, "Hủy bình chọn", false, true},
        {&voted, {QStringLiteral("b")}, false, "Đổi bình chọn", true, false},
        {&voted, {QStringLiteral("a")}, false, "Đã bình chọn", false, false},
        {&fresh, {}, false, "Xác nhận bình chọn", false, false},
        {&fresh, {QStringLiteral("b")}, false, "Xác nhận bình chọn", true, false},
    };
    for (const Case& c : cases) {
        const PollVoteButton button = pollVoteButton(*c.poll, c.selection, me, c.voting, kNow);
        EXPECT_EQ(button.spinner, c.voting);
        EXPECT_EQ(button.label, QString::fromUtf8(c.label));
        EXPECT_EQ(button.enabled, c.enabled) << c.label;
        EXPECT_EQ(button.withdraw, c.withdraw) << c.label;
    }
}

TEST(PollCardRulesTest, CountsAreVotersWhileTheBarsAreSharesOfAllVotes)
{
    // Three voters; one of them chose two options.
    MatrixPoll poll = pollOf(2, {optionOf("a", {QStringLiteral("@1"), QStringLiteral("@2")}),
                                 optionOf("b", {QStringLiteral("@1"), QStringLiteral("@3")}), optionOf("c")});
    // "@1" stands under both options but is one person: four votes, three voters.
    EXPECT_EQ(pollCountLine(poll), QStringLiteral("3 người bình chọn"));
    // Two of the four votes give 0.5; dividing by the three voters would give 0.67.
    EXPECT_DOUBLE_EQ(pollOptionShare(poll, poll.options[0]), 0.5);
    EXPECT_DOUBLE_EQ(pollOptionShare(poll, poll.options[2]), 0.0);
    poll.isAnonymous = true;
    poll.endsAt = QDateTime(QDate(2026, 5, 6), QTime(18, 0));
    EXPECT_EQ(pollCountLine(poll), QStringLiteral("3 người tham gia (Ẩn danh)"));
    EXPECT_EQ(pollMetaLine(poll), QStringLiteral("Kết thúc lúc 18:00 06/05/2026 • Chọn nhiều phương án"));
    // A poll without votes has a share of 0, not the result of a division by zero.
    EXPECT_DOUBLE_EQ(pollOptionShare(pollOf(1, {optionOf("a")}), optionOf("a")), 0.0);
}

TEST(PollCardRulesTest, TheVotersSheetHasEachOptionThenItsNamedVotersEachLineWithAKeyOfItsOwn)
{
    // A name may be missing; the same user under two options is two lines.
    PollOption shortOfNames = optionOf("b", {QStringLiteral("@x:hs"), QStringLiteral("@y:hs")});
    // One name for two ids: "@y:hs" still counts in "2 phiếu" but gets no line of its own.
    shortOfNames.voterNames = {QStringLiteral("X")};
    MatrixPoll poll = pollOf(2, {optionOf("a", {QStringLiteral("@x:hs")}), shortOfNames, optionOf("c")});
    auto linesOf = [](const MatrixPoll& of) {
        QStringList lines;
        QSet<QString> keys;
        for (const QVariant& line : pollVoterLines(of)) {
            const QVariantMap map = line.toMap();
            // Flattens a line to kind, text, votes label and option index. Voter lines have no
            // votes label, hence the two spaces in "voter X  1".
            lines << map.value("kind").toString() + u' ' + map.value("text").toString() + u' '
                         + map.value("votesLabel").toString() + u' ' + map.value("at").toString();
            keys.insert(map.value("key").toString());
        }
        // A set drops duplicates, so equal sizes prove the keys distinct, also for "@x:hs" under
        // both A and B.
        EXPECT_EQ(keys.size(), lines.size());
        return lines;
    };
    EXPECT_EQ(linesOf(poll), (QStringList{"option A 1 phiếu 0", "voter @x:hs  0", "option B 2 phiếu 1", "voter X  1",
                                          "option C 0 phiếu 2"}));
    poll.isAnonymous = true;
    // Anonymity takes away the voter lines, while the options keep their counts and indexes.
    EXPECT_EQ(linesOf(poll), (QStringList{"option A 1 phiếu 0", "option B 2 phiếu 1", "option C 0 phiếu 2"}));
}

} // namespace
} // namespace tessaly::features::chat
