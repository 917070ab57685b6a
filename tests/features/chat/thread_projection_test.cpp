/*
 * Checks how a flat list of messages is turned into threads: the one-line preview of a message,
 * the projections with root, latest reply and participation, and the summaries with a read state.
 * The tests pass message lists and lookup functions straight to the functions, with no server or
 * queue behind them. In both views a thread draws on two sources, the server's summary on the root
 * and the replies held locally, and most tests settle which of the two wins. Times are seconds
 * after the fixture's fixed start, so the numbers can be compared directly.
 */
#include "features/chat/thread_state/thread_summary_provider.h"
#include "tests/features/chat/thread_messages.h"

#include <gtest/gtest.h>

namespace tessaly::features::chat {
namespace {

using core::MessageType;
using core::TimelineMessage;
using thread_fixtures::at;
using thread_fixtures::message;
using thread_fixtures::reply;
using thread_fixtures::root;

using thread_fixtures::binh;
using thread_fixtures::chi;
using thread_fixtures::me;

// A file name that is absent and one that is present but empty are different inputs here: the
// first falls back to a label, the second gives an empty preview.
TimelineMessage typed(MessageType type, const QString& body, std::optional<QString> filename = std::nullopt)
{
    TimelineMessage typed = message(QStringLiteral("$m"), binh, 0, body);
    typed.type = type;
    typed.filename = std::move(filename);
    return typed;
}

// The state of the message comes before its content: missing, then redacted, then not decrypted.
// After that comes the body without its markup, and a label for the type if nothing is left of it.
// The redacted case still has a body, to show that it does not leak into the preview. A root and a
// reply differ in the missing, undecrypted and empty text cases, where a reply that is missing or
// empty gives an empty string.
TEST(ThreadMessagePreviewTest, FirstMatchingRuleDecides)
{
    TimelineMessage redacted = typed(MessageType::text, QStringLiteral("bí mật"));
    redacted.isRedacted = true;
    struct Case {
        const char* name;
        std::optional<TimelineMessage> message;
        QString asRoot;
        QString asReply;
    };
    const Case cases[] = {
        {"missing", std::nullopt, QStringLiteral("Tin nhắn gốc chưa được tải"), QString()},
        {"redacted", redacted, QStringLiteral("Tin nhắn đã bị thu hồi"), QStringLiteral("Tin nhắn đã bị thu hồi")},
        {"undecrypted", typed(MessageType::encrypted, QStringLiteral("x")),
         QStringLiteral("Chưa giải mã được tin nhắn gốc"), QStringLiteral("Chưa giải mã được phản hồi")},
        {"text", typed(MessageType::text, QStringLiteral("<b>Họp</b> lúc 9h")), QStringLiteral("Họp lúc 9h"),
         QStringLiteral("Họp lúc 9h")},
        {"image with markup only", typed(MessageType::image, QStringLiteral("<p></p>")), QStringLiteral("[Hình ảnh]"),
         QStringLiteral("[Hình ảnh]")},
        {"image with a caption", typed(MessageType::image, QStringLiteral("Ảnh họp")), QStringLiteral("Ảnh họp"),
         QStringLiteral("Ảnh họp")},
        {"video", typed(MessageType::video, QString()), QStringLiteral("[Video]"), QStringLiteral("[Video]")},
        {"audio", typed(MessageType::audio, QString()), QStringLiteral("[Âm thanh]"), QStringLiteral("[Âm thanh]")},
        {"file with a name", typed(MessageType::file, QString(), QStringLiteral("  bao_cao.pdf ")),
         QStringLiteral("bao_cao.pdf"), QStringLiteral("bao_cao.pdf")},
        {"file without a name", typed(MessageType::file, QString()), QStringLiteral("[Tệp]"), QStringLiteral("[Tệp]")},
        {"file with an empty name", typed(MessageType::file, QString(), QString()), QString(), QString()},
        {"empty text", typed(MessageType::text, QString()), QStringLiteral("Tin nhắn gốc không có nội dung"),
         QString()},
    };
    for (const Case& c : cases) {
        // A null pointer stands for a message that is not loaded. The other pointers refer into
        // the cases array, which outlives both calls.
        const TimelineMessage* pointer = c.message ? &*c.message : nullptr;
        EXPECT_EQ(threadMessagePreview(pointer, true), c.asRoot) << c.name;
        EXPECT_EQ(threadMessagePreview(pointer), c.asReply) << c.name;
    }
}

// Knows no one's membership, for the tests that are not about it.
std::optional<QString> noMembership(const QString&)
{
    return std::nullopt;
}

// The second copy has the same event id, a count of 0 and no latest reply, as when the timeline
// delivers the root without its summary. Taking it whole would turn 5 replies into 0, so the
// summary fields of the first copy must survive the merge.
TEST(ProjectThreadsTest, ANewerCopyNeverTakesTheServerSummaryBack)
{
    const TimelineMessage cached = root(QStringLiteral("$root"), binh, 5, 300, QStringLiteral("mới nhất"));
    const TimelineMessage timelineCopy = root(QStringLiteral("$root"), binh, 0);
    const ThreadProjections projections = projectThreads(noMembership, {cached, timelineCopy}, me, {});
    ASSERT_EQ(projections.size(), 1u);
    EXPECT_EQ(projections[0]->replyCount, 5);
    EXPECT_EQ(projections[0]->latestAt(), at(300));
    EXPECT_EQ(projections[0]->latestPreview(), QStringLiteral("mới nhất"));
    EXPECT_EQ(projections[0]->rootPreview(), QStringLiteral("gốc"));
}

// The thread is known only through the root id its replies carry. Its count is then the number of
// replies held, and with no root message there is no sender whose membership could be looked up.
TEST(ProjectThreadsTest, RootHeldOnlyAsAReplyTarget)
{
    const ThreadProjections projections = projectThreads(
        noMembership, {reply(QStringLiteral("$r1"), QStringLiteral("$root"), binh, 10),
                       reply(QStringLiteral("$r2"), QStringLiteral("$root"), chi, 20, QStringLiteral("sau cùng"))},
        me, {});
    ASSERT_EQ(projections.size(), 1u);
    const ThreadProjection& thread = *projections[0];
    EXPECT_EQ(thread.rootEventId, QStringLiteral("$root"));
    EXPECT_FALSE(thread.root);
    EXPECT_EQ(thread.replyCount, 2);
    EXPECT_EQ(thread.latestReply->eventId, QStringLiteral("$r2"));
    EXPECT_EQ(thread.rootPreview(), QStringLiteral("Tin nhắn gốc chưa được tải"));
    EXPECT_EQ(thread.latestPreview(), QStringLiteral("sau cùng"));
    EXPECT_FALSE(thread.senderMembership);
    EXPECT_FALSE(thread.participated);
}

TEST(ProjectThreadsTest, LatestPreviewFollowsTheLaterOfServerAndLocalReply)
{
    const QString rootId = QStringLiteral("$root");
    const TimelineMessage local = reply(QStringLiteral("$r1"), rootId, chi, 50, QStringLiteral("cục bộ"));
    // The local reply stays at second 50 and the server's moves around it: at 90 the server's
    // preview is used, at 50 and at 10 the local one.
    const auto project = [&](int serverSeconds) {
        const TimelineMessage server = root(rootId, binh, 3, serverSeconds, QStringLiteral("<b>máy chủ</b>"));
        return projectThreads(noMembership, {server, local}, me, {}).front();
    };
    const auto later = project(90);
    EXPECT_EQ(later->latestAt(), at(90));
    EXPECT_EQ(later->latestPreview(), QStringLiteral("máy chủ"));
    // The count is the server's 3, although only one reply is held locally.
    EXPECT_EQ(later->replyCount, 3);
    const auto equal = project(50);
    EXPECT_EQ(equal->latestAt(), at(50));
    EXPECT_EQ(equal->latestPreview(), QStringLiteral("cục bộ"));
    EXPECT_EQ(project(10)->latestPreview(), QStringLiteral("cục bộ"));
}

// A reply must be strictly later to replace the one found so far, so with both at second 30 the
// first in the list stays.
TEST(ProjectThreadsTest, LatestReplyTieGoesToTheEarlierInTheList)
{
    const QString rootId = QStringLiteral("$root");
    const auto thread = projectThreads(noMembership,
                                       {reply(QStringLiteral("$first"), rootId, chi, 30),
                                        reply(QStringLiteral("$second"), rootId, binh, 30)},
                                       me, {})
                            .front();
    EXPECT_EQ(thread->latestReply->eventId, QStringLiteral("$first"));
}

// Three things make the user a participant: the server's set of thread ids in the last argument, a
// root they sent, or a reply they sent. With an empty user id no sender is matched, so the same
// messages give false unless the set names the root.
TEST(ProjectThreadsTest, ParticipationFromTheServerOrTheUsersOwnMessages)
{
    const QString rootId = QStringLiteral("$root");
    const std::vector<TimelineMessage> byMe = {root(rootId, binh, 1), reply(QStringLiteral("$r1"), rootId, me, 10)};
    EXPECT_TRUE(projectThreads(noMembership, byMe, me, {}).front()->participated);
    EXPECT_TRUE(projectThreads(noMembership, {root(rootId, me, 1)}, me, {}).front()->participated);
    // Without a user id only the server's word counts.
    EXPECT_FALSE(projectThreads(noMembership, byMe, QString(), {}).front()->participated);
    EXPECT_TRUE(projectThreads(noMembership, byMe, QString(), {rootId}).front()->participated);
    EXPECT_FALSE(projectThreads(noMembership, {root(rootId, binh, 1)}, me, {}).front()->participated);
}

// The reply in front already names "$b", so that thread comes first although the root of "$a" is
// listed before the root of "$b". The plain message has neither a thread root nor replies and
// gives no row.
TEST(ProjectThreadsTest, RootsInOrderOfFirstAppearanceWithTheSendersMembership)
{
    const std::vector<TimelineMessage> messages = {
        reply(QStringLiteral("$r1"), QStringLiteral("$b"), chi, 10), root(QStringLiteral("$a"), binh, 2),
        root(QStringLiteral("$b"), chi, 1), message(QStringLiteral("$plain"), binh, 5)};
    const MembershipOf membership = [](const QString& sender) -> std::optional<QString> {
        return sender == binh ? std::optional(QStringLiteral("leave")) : std::nullopt;
    };
    const ThreadProjections projections = projectThreads(membership, messages, me, {});
    ASSERT_EQ(projections.size(), 2u);
    EXPECT_EQ(projections[0]->rootEventId, QStringLiteral("$b"));
    EXPECT_EQ(projections[1]->rootEventId, QStringLiteral("$a"));
    // The lookup returns nothing for this sender, and an unknown membership counts as active.
    EXPECT_FALSE(projections[0]->isSenderInactive());
    EXPECT_EQ(projections[1]->senderMembership, QStringLiteral("leave"));
    EXPECT_TRUE(projections[1]->isSenderInactive());
}

// The three states that mean the sender is gone are inactive. An invited member and an unknown one
// are not.
TEST(ProjectThreadsTest, InactiveMemberships)
{
    const std::pair<std::optional<QString>, bool> cases[] = {
        {QStringLiteral("leave"), true}, {QStringLiteral("ban"), true},    {QStringLiteral("deactivated"), true},
        {QStringLiteral("join"), false}, {QStringLiteral("invite"), false}, {std::nullopt, false}};
    for (const auto& [membership, inactive] : cases) {
        ThreadProjection projection;
        projection.senderMembership = membership;
        EXPECT_EQ(projection.isSenderInactive(), inactive) << membership.value_or(QStringLiteral("null")).toStdString();
    }
}

// The same input gives results that compare unequal, because the rows are compared by identity and
// not by content. Code that looks for changes cannot rely on comparing two projections of the same
// messages.
TEST(ProjectThreadsTest, EveryProjectionIsANewRow)
{
    const std::vector<TimelineMessage> messages = {root(QStringLiteral("$a"), binh, 2)};
    EXPECT_NE(projectThreads(noMembership, messages, me, {}), projectThreads(noMembership, messages, me, {}));
}

// Both lookups answer with no value, as for a thread the user has neither opened nor has a receipt
// for. Tests replace one of them to set up a read state.
ThreadReadLookup nothingRead()
{
    return {[](const QString&) { return std::optional<QDateTime>(); },
            [](const QString&) { return std::optional<ThreadReadReceipt>(); }};
}

// One message is a root whose count is 0, the other is not part of a thread. Neither has a reply
// to summarize, so the list is empty rather than holding summaries with a count of 0.
TEST(SummarizeThreadsTest, ARootWithoutRepliesGivesNoSummary)
{
    EXPECT_TRUE(summarizeThreads({root(QStringLiteral("$a"), binh, 0), message(QStringLiteral("$b"), chi, 1)}, me,
                                 nothingRead())
                    .empty());
}

// The count and the latest reply both come from the replies held: two of them, with the one at
// second 40 as the latest. Its preview has lost its markup, as in the projections.
TEST(SummarizeThreadsTest, LocalRepliesWithoutTheRoot)
{
    const auto summaries = summarizeThreads(
        {reply(QStringLiteral("$r1"), QStringLiteral("$root"), binh, 10),
         reply(QStringLiteral("$r2"), QStringLiteral("$root"), chi, 40, QStringLiteral("<i>xong</i>"))},
        me, nothingRead());
    ASSERT_EQ(summaries.size(), 1u);
    const ThreadSummary& summary = summaries[0];
    EXPECT_EQ(summary.rootEventId, QStringLiteral("$root"));
    EXPECT_EQ(summary.replyCount, 2);
    EXPECT_EQ(summary.latestReplyEventId, QStringLiteral("$r2"));
    EXPECT_EQ(summary.latestReplySenderId, chi);
    EXPECT_EQ(summary.latestReplySenderName, QStringLiteral("chi"));
    EXPECT_EQ(summary.latestReplyPreview, QStringLiteral("xong"));
    EXPECT_EQ(summary.readState, ThreadReadState::unread);
}

// The server's reply at 120 is later than the local one at 60. The root's summary has no event id
// or sender for it, so these stay unset instead of being filled from the older local reply.
TEST(SummarizeThreadsTest, ALaterServerSummaryWinsWithoutSenderOrEventId)
{
    const QString rootId = QStringLiteral("$root");
    const std::vector<TimelineMessage> messages = {root(rootId, binh, 4, 120, QStringLiteral("từ máy chủ")),
                                                   reply(QStringLiteral("$r1"), rootId, chi, 60)};
    const auto server = summarizeThreads(messages, me, nothingRead()).front();
    EXPECT_EQ(server.replyCount, 4);
    EXPECT_EQ(server.latestReplyAt, at(120));
    EXPECT_EQ(server.latestReplyPreview, QStringLiteral("từ máy chủ"));
    EXPECT_FALSE(server.latestReplyEventId);
    EXPECT_FALSE(server.latestReplySenderId);
    EXPECT_FALSE(server.latestReplySenderName);
    // Opened after the server's latest reply: read by the times alone.
    ThreadReadLookup opened = nothingRead();
    // Opened at 130, after the latest reply at 120. The times must decide, since there is no event
    // id to match against a receipt.
    opened.openedAt = [](const QString&) { return std::optional(at(130)); };
    EXPECT_EQ(summarizeThreads(messages, me, opened).front().readState, ThreadReadState::read);
    // The same time as the local reply: the local reply is used.
    const std::vector<TimelineMessage> tie = {root(rootId, binh, 4, 60, QStringLiteral("từ máy chủ")),
                                              reply(QStringLiteral("$r1"), rootId, chi, 60)};
    EXPECT_EQ(summarizeThreads(tie, me, nothingRead()).front().latestReplyEventId, QStringLiteral("$r1"));
}

TEST(SummarizeThreadsTest, TheUsersOwnLatestReply)
{
    const QString rootId = QStringLiteral("$root");
    ThreadReadLookup stale = nothingRead();
    // The receipt is for an older event and time, so it cannot make the thread read. A result
    // other than unread must come from the reply being the user's own.
    stale.receipt = [](const QString&) { return std::optional(ThreadReadReceipt{QStringLiteral("$old"), at(1)}); };
    const std::vector<TimelineMessage> bySender = {reply(QStringLiteral("$r1"), rootId, binh, 10),
                                                   reply(QStringLiteral("$r2"), rootId, me, 20)};
    EXPECT_EQ(summarizeThreads(bySender, me, stale).front().readState, ThreadReadState::ownLatestReply);
    // Without a user id, only the message's own flag says it is ours.
    EXPECT_EQ(summarizeThreads(bySender, QString(), stale).front().readState, ThreadReadState::unread);
    TimelineMessage flagged = reply(QStringLiteral("$r2"), rootId, me, 20);
    flagged.isMe = true;
    EXPECT_EQ(summarizeThreads({flagged}, QString(), stale).front().readState, ThreadReadState::ownLatestReply);
    // The server's flag, when its summary is the newer one.
    const TimelineMessage mine = root(rootId, binh, 2, 90, QStringLiteral("của tôi"), true);
    EXPECT_EQ(summarizeThreads({mine, bySender[0]}, me, stale).front().readState, ThreadReadState::ownLatestReply);
}

// The latest reply is at second 100. A receipt for that very reply means read, even though its own
// time is only 50. A receipt for another event, at 50, leaves the thread unread although it was
// opened at 200, so the opened time does not override a receipt. Without a receipt the opened time
// decides, and 100 against 100 already counts as read.
TEST(SummarizeThreadsTest, ReadStateFromReceiptsAndOpenedTimes)
{
    const QString rootId = QStringLiteral("$root");
    const std::vector<TimelineMessage> messages = {reply(QStringLiteral("$r1"), rootId, binh, 100)};
    const auto stateWith = [&](std::optional<int> openedAt, std::optional<ThreadReadReceipt> receipt) {
        ThreadReadLookup lookup;
        lookup.openedAt = [openedAt](const QString&) {
            return openedAt ? std::optional(at(*openedAt)) : std::nullopt;
        };
        lookup.receipt = [receipt](const QString&) { return receipt; };
        return summarizeThreads(messages, me, lookup).front().readState;
    };
    EXPECT_EQ(stateWith(std::nullopt, ThreadReadReceipt{QStringLiteral("$r1"), at(50)}), ThreadReadState::read);
    EXPECT_EQ(stateWith(200, ThreadReadReceipt{QStringLiteral("$r0"), at(50)}), ThreadReadState::unread);
    EXPECT_EQ(stateWith(std::nullopt, std::nullopt), ThreadReadState::unread);
    EXPECT_EQ(stateWith(100, std::nullopt), ThreadReadState::read);
}

// The edited copy has the event id of the first message, so its text replaces the old one while
// the position stays. Were it moved to the end of the list, "$a" would come before "$b".
TEST(SummarizeThreadsTest, ALaterCopyReplacesTheEarlierInItsPlace)
{
    TimelineMessage edited = reply(QStringLiteral("$r1"), QStringLiteral("$b"), chi, 10, QStringLiteral("đã sửa"));
    const auto summaries = summarizeThreads({reply(QStringLiteral("$r1"), QStringLiteral("$b"), chi, 10),
                                             root(QStringLiteral("$a"), binh, 1, 5, QStringLiteral("a")), edited},
                                            me, nothingRead());
    ASSERT_EQ(summaries.size(), 2u);
    EXPECT_EQ(summaries[0].rootEventId, QStringLiteral("$b"));
    EXPECT_EQ(summaries[0].latestReplyPreview, QStringLiteral("đã sửa"));
    EXPECT_EQ(summaries[1].rootEventId, QStringLiteral("$a"));
}

} // namespace
} // namespace tessaly::features::chat
