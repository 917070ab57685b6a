/*
 * Table-driven checks of the chat input rules: moving and closing the mention list, starting,
 * refreshing and stopping typing notices, wording typing lines and read times, paging back through
 * history, accepting user ids, and reading a direct peer's presence when a room opens. Rules that
 * depend on time receive the current time as an argument, so their limits are tested to the
 * millisecond without waiting. Rules that run as coroutines are driven to their end by awaitTask
 * before their effects are checked. Each table row puts its name or inputs in a SCOPED_TRACE, so a
 * failure tells which row broke.
 */
#include "features/chat/composer/mention_suggestion_state.h"
#include "features/chat/composer/typing_policy.h"
#include "features/chat/message_actions/read_receipt_time_label.h"
#include "features/chat/room_shell/direct_peer_presence_on_open.h"
#include "features/chat/room_shell/message_history_locator.h"

#include "core/rooms/people/presence/matrix_presence_repository.h"
#include "tests/support/await_task.h"

#include <QCoroTimer>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace tessaly::features::chat {
namespace {

using namespace std::chrono_literals;
using testing::awaitTask;

// Builds an open list with users @u0:hs, @u1:hs and so on. The selection is stored unchecked, and
// a count of 0 still leaves the state open, which is how the tests get an open list with nothing
// to choose.
MentionSuggestionState openWith(int count, int selected)
{
    MentionSuggestionState state;
    state.isOpen = true;
    for (int i = 0; i < count; ++i)
        state.candidates.push_back({QStringLiteral("@u%1:hs").arg(i), QStringLiteral("U%1").arg(i)});
    state.selectedIndex = selected;
    state.query = QStringLiteral("u");
    state.anchorIndex = 4;
    return state;
}

// A step may be longer than the list and still lands inside it. With 3 candidates, 0 + 4 = 4 wraps
// to 1, and 1 - 5 = -4 wraps to 2. A bare C++ remainder would give -1 for -4 % 3, so the negative
// rows guard against an index below zero. With no candidates the index stays as it was, and there
// is no division by zero.
TEST(MentionSuggestionStateTest, SelectionWrapsAroundAndNothingMovesWithoutCandidates)
{
    struct Case {
        int count;
        int selected;
        int step;
        int expected;
    };
    const Case cases[] = {
        {3, 0, -1, 2}, {3, 2, 1, 0}, {3, 1, 1, 2}, {3, 0, 4, 1}, {3, 1, -5, 2}, {1, 0, 1, 0}, {1, 0, -1, 0}, {0, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::vector<int>{c.count, c.selected, c.step}));
        const MentionSuggestionState state = openWith(c.count, c.selected);
        const MentionSuggestionState moved = state.moveSelection(c.step);
        EXPECT_EQ(moved.selectedIndex, c.expected);
        // Comparing whole states shows that a move changes the index alone; a move that also
        // touched the query, the anchor or the open flag would fail here.
        MentionSuggestionState expected = state;
        expected.selectedIndex = c.expected;
        EXPECT_EQ(moved, expected);
    }
}

// closed() clears the open flag and puts the selection back to 0, and the other fields survive.
// hasCandidates() needs both an open list and at least one entry, so a closed state that still
// holds two candidates answers false, and so does an open one with none.
TEST(MentionSuggestionStateTest, ClosingKeepsCandidatesQueryAndAnchor)
{
    const MentionSuggestionState initial;
    EXPECT_FALSE(initial.isOpen);
    EXPECT_EQ(initial.anchorIndex, -1);
    // Closing a state that is already closed changes nothing.
    EXPECT_EQ(initial.closed(), initial);
    EXPECT_FALSE(initial.hasCandidates());

    const MentionSuggestionState open = openWith(2, 1);
    EXPECT_TRUE(open.hasCandidates());
    const MentionSuggestionState closed = open.closed();
    EXPECT_FALSE(closed.isOpen);
    EXPECT_EQ(closed.selectedIndex, 0);
    EXPECT_EQ(closed.candidates, open.candidates);
    EXPECT_EQ(closed.query, open.query);
    EXPECT_EQ(closed.anchorIndex, open.anchorIndex);
    EXPECT_FALSE(closed.hasCandidates());
    EXPECT_FALSE(openWith(0, 0).hasCandidates());
}

TEST(MentionSuggestionStateTest, EqualityAndHashCoverEveryField)
{
    const MentionSuggestionState base = openWith(2, 0);
    // Equal states must hash alike, or a hash container would not find a key that is there.
    EXPECT_EQ(qHash(base), qHash(openWith(2, 0)));
    // Each change touches one field, or one part of the candidate list, so a field left out of the
    // comparison or the hash makes its own row fail.
    const std::function<void(MentionSuggestionState&)> changes[] = {
        [](auto& s) { s.isOpen = false; },
        [](auto& s) { s.selectedIndex = 1; },
        [](auto& s) { s.query = QStringLiteral("v"); },
        [](auto& s) { s.anchorIndex = 5; },
        [](auto& s) { s.candidates[1].displayName = QStringLiteral("Khác"); },
        [](auto& s) { s.candidates.pop_back(); },
    };
    for (const auto& change : changes) {
        // A new copy for each change keeps the earlier changes from piling up and hiding a field
        // that is ignored.
        MentionSuggestionState changed = base;
        change(changed);
        EXPECT_NE(changed, base);
        EXPECT_NE(qHash(changed), qHash(base));
    }
}

// Blank text is settled first: it stops a running notice and otherwise does nothing. With real
// text, a notice starts if we are not typing or no send time is known. Otherwise the age of the
// last send decides: 9,999 ms gives none and 10,000 ms gives refresh, so the limit itself counts
// as due.
TEST(TypingPolicyTest, NextAction)
{
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(1'000'000);
    const auto ago = [&now](qint64 ms) { return std::optional<QDateTime>(now.addMSecs(-ms)); };
    struct Case {
        const char* name;
        bool isTyping;
        std::optional<QDateTime> lastSentAt;
        const char* text;
        TypingAction action;
    };
    const Case cases[] = {
        {"blank while typing", true, ago(1000), "   ", TypingAction::stop},
        {"empty while typing", true, std::nullopt, "", TypingAction::stop},
        {"blank while not typing", false, std::nullopt, " \n", TypingAction::none},
        {"first text", false, std::nullopt, "x", TypingAction::start},
        {"not typing though sent before", false, ago(1000), "x", TypingAction::start},
        {"typing but never sent", true, std::nullopt, "x", TypingAction::start},
        {"sent 9.999 s ago", true, ago(9999), "x", TypingAction::none},
        {"sent exactly 10 s ago", true, ago(10000), "x", TypingAction::refresh},
        {"sent long ago", true, ago(60000), "x", TypingAction::refresh},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TypingPolicy::nextAction(c.isTyping, c.lastSentAt, now, QString::fromUtf8(c.text)), c.action);
    }
}

// The limit is inclusive here too: 10,000 ms without input stops the notice and 9,999 ms does not.
// Without a running notice, or without a known input time, there is nothing to stop.
TEST(TypingPolicyTest, StopsOnlyAfterTenIdleSecondsWhileTyping)
{
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(1'000'000);
    struct Case {
        bool isTyping;
        std::optional<qint64> inputAgoMs;
        bool stops;
    };
    const Case cases[] = {
        {true, 10000, true}, {true, 9999, false}, {true, 20000, true}, {false, 20000, false}, {true, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inputAgoMs.value_or(-1));
        const auto lastInput = c.inputAgoMs ? std::optional(now.addMSecs(-*c.inputAgoMs)) : std::nullopt;
        EXPECT_EQ(TypingPolicy::shouldStopAfterIdle(c.isTyping, lastInput, now), c.stops);
    }
}

// Names are trimmed and blank ones dropped before anyone is counted, so An, an empty name and Bình
// make two people. From three people on, the first two are named and the rest counted: four names
// give "2 người khác". If no name is left the result is nullopt, not an empty line.
TEST(TypingPolicyTest, NamesWhoIsTyping)
{
    struct Case {
        QStringList names;
        std::optional<QString> line;
    };
    const Case cases[] = {
        {{}, std::nullopt},
        {{QStringLiteral(" "), QString()}, std::nullopt},
        {{QStringLiteral(" An ")}, QStringLiteral("An đang nhập...")},
        {{QStringLiteral("An"), QStringLiteral(""), QStringLiteral("Bình")}, QStringLiteral("An và Bình đang nhập...")},
        {{QStringLiteral("An"), QStringLiteral("Bình"), QStringLiteral("Chi")},
         QStringLiteral("An, Bình và 1 người khác đang nhập...")},
        {{QStringLiteral("An"), QStringLiteral("Bình"), QStringLiteral("Chi"), QStringLiteral("Dũng")},
         QStringLiteral("An, Bình và 2 người khác đang nhập...")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names.join(u'|').toStdString());
        EXPECT_EQ(TypingPolicy::formatNames(c.names), c.line);
    }
}

// A read time from today shows the hour alone, one from earlier this year adds day and month, and
// one from another calendar year adds the year as well, even if less than twelve months have
// passed. The flag picks the phrase: read at this message, or read up to a later one.
TEST(ReadReceiptTimeLabelTest, WordsTheTimeByHowFarBackItIs)
{
    const QDateTime now(QDate(2026, 6, 15), QTime(18, 30));
    // Older than the read times in the dated rows, so that the check against the sending time does
    // not interfere with them.
    const QDateTime sent(QDate(2025, 1, 1), QTime(8, 0));
    const QString unknown = QStringLiteral("Đã đọc · không rõ thời gian");
    struct Case {
        const char* name;
        QDateTime readAt;
        QDateTime messageTime;
        bool onThisMessage;
        QString label;
    };
    // A read time after now, before the message, or at or before the epoch counts as unknown. In
    // the two epoch rows the message is older still, so the order of the two times cannot be what
    // makes the label unknown.
    const Case cases[] = {
        {"today, on this message", QDateTime(QDate(2026, 6, 15), QTime(9, 5)), sent, true,
         QStringLiteral("Xác nhận đọc lúc 09:05")},
        {"today, inferred", QDateTime(QDate(2026, 6, 15), QTime(9, 5)), sent, false,
         QStringLiteral("Đã đọc tới tin sau lúc 09:05")},
        {"yesterday this year", QDateTime(QDate(2026, 6, 14), QTime(23, 59)), sent, true,
         QStringLiteral("Xác nhận đọc lúc 23:59 14/06")},
        {"another year", QDateTime(QDate(2025, 12, 31), QTime(7, 1)), sent, false,
         QStringLiteral("Đã đọc tới tin sau lúc 07:01 31/12/2025")},
        {"exactly now", now, sent, true, QStringLiteral("Xác nhận đọc lúc 18:30")},
        {"in the future", now.addSecs(1), sent, true, unknown},
        {"before the message was sent", sent.addMSecs(-1), sent, true, unknown},
        {"at the epoch", QDateTime::fromMSecsSinceEpoch(0), QDateTime::fromMSecsSinceEpoch(-5), true, unknown},
        {"before the epoch", QDateTime::fromMSecsSinceEpoch(-1000), QDateTime::fromMSecsSinceEpoch(-5000), false,
         unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readReceiptTimeLabel(c.readAt, c.messageTime, c.onThisMessage, now), c.label);
    }
}

// One page of history; more came while the page count is within what there is.
QCoro::Task<bool> oneLoad(std::shared_ptr<int> loads, int pagesAvailable)
{
    // Suspends once, so the locator has to cope with a load that does not finish at once. The
    // shared counter is taken by value and so stays alive in the coroutine frame meanwhile.
    co_await QCoro::sleepFor(0ms);
    ++*loads;
    // With 4 pages available, loads 1 to 4 report more and the fifth reports the end.
    co_return *loads <= pagesAvailable;
}

// Found and cancelled are both asked before the first load, so either can end the search with 0
// loads. Found is asked again after a load that reports the end of history: with 1 page available,
// a message that appears on load 2 is still found. The same holds for the fifteenth load, after
// which no further page is requested.
TEST(MessageHistoryLocatorTest, LoadsPagesUntilFoundExhaustedCancelledOrFifteenLoads)
{
    struct Case {
        const char* name;
        int foundAfterLoads;  // -1: never
        int pagesAvailable;
        int cancelAfterLoads; // -1: never
        bool found;
        int loads;
    };
    const Case cases[] = {
        {"already loaded", 0, 100, -1, true, 0},
        {"found on the third page", 3, 100, -1, true, 3},
        {"the first load says there is no more", -1, 0, -1, false, 1},
        {"found on the last page there is", 2, 1, -1, true, 2},
        {"history ends first", -1, 4, -1, false, 5},
        {"cancelled before anything", 5, 100, 0, false, 0},
        {"cancelled while loading", 5, 100, 2, false, 2},
        {"found by the fifteenth load", 15, 100, -1, true, 15},
        {"never found within fifteen loads", 16, 100, -1, false, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto loads = std::make_shared<int>(0);
        // The callbacks capture the row and the counter by reference, which works because
        // awaitTask finishes the search within this statement.
        const bool found = awaitTask(MessageHistoryLocator::find(
            [&] { return c.foundAfterLoads >= 0 && *loads >= c.foundAfterLoads; },
            [&] { return c.cancelAfterLoads >= 0 && *loads >= c.cancelAfterLoads; },
            [&] { return oneLoad(loads, c.pagesAvailable); }));
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(*loads, c.loads);
    }
}

// A second colon is accepted, as in "@a:b:c". Leading space is not, since the rule does no
// trimming of its own.
TEST(MatrixUserIdRuleTest, NeedsTextBetweenTheAtSignAndTheColonAndAfterIt)
{
    struct Case {
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        {"@a:b", true},   {"@an:hs1.example", true}, {"@a:b:c", true}, {"@:b", false}, {"@a:", false},
        {"a:b", false},   {"@ab", false},            {"", false},      {"@", false},   {" @a:b", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(isMatrixUserId(QString::fromLatin1(c.text)), c.valid);
    }
}

TEST(DirectPeerPresenceOnOpenTest, ForcesAFreshReadOfAValidDirectPeerOnly)
{
    // Records the ids that are really read, in order, so an empty list proves that a row caused no
    // read.
    QStringList fetched;
    core::MatrixPresenceRepository repository(
        [&fetched](QString userId) -> QCoro::Task<core::PresencePresentation> {
            fetched << userId;
            co_return core::PresencePresentation();
        },
        [] { return true; });
    // Fresh in the cache: only a forced refresh reads again.
    repository.ingest(QStringLiteral("@peer:hs"), core::PresencePresentation());

    const auto direct = [](std::optional<QString> peer) {
        core::RoomInfo room;
        room.isDirectChat = true;
        room.directPeerUserId = std::move(peer);
        return room;
    };
    // Keeps a valid peer id, so that only the missing direct flag can be the reason why no read
    // happens.
    core::RoomInfo groupRoom = direct(QStringLiteral("@peer:hs"));
    groupRoom.isDirectChat = false;
    struct Case {
        const char* name;
        core::MatrixPresenceRepository* repository;
        std::optional<core::RoomInfo> room;
        QStringList fetched;
    };
    // The first row pads the id with spaces and expects the read to get it trimmed. The other rows
    // each lack one condition and must end quietly without a read, including the null repository.
    const Case cases[] = {
        {"a direct room", &repository, direct(QStringLiteral("  @peer:hs ")), {QStringLiteral("@peer:hs")}},
        {"no repository", nullptr, direct(QStringLiteral("@peer:hs")), {}},
        {"no room", &repository, std::nullopt, {}},
        {"a group", &repository, groupRoom, {}},
        {"no peer", &repository, direct(std::nullopt), {}},
        {"not a user id", &repository, direct(QStringLiteral("@peer")), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list is shared by the rows, so the read made by the first one must not count for the
        // next.
        fetched.clear();
        awaitTask(refreshDirectPeerPresenceOnOpen(c.repository, c.room));
        EXPECT_EQ(fetched, c.fetched);
    }
}

} // namespace
} // namespace tessaly::features::chat
