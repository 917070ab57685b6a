/*
 * Checks three pieces behind the thread screens with made-up messages: the notice about new
 * replies, the registry of threads on screen, and the grouping of messages into runs. For the
 * notice, two timeline states go into incomingReplies, and the replies it keeps are what merge
 * folds into an optional notice. The registry is static state keyed by the active account, so its
 * fixture sets the key before each test and resets both accounts after it. The grouping tests
 * build messages at exact second offsets and compare the sizes and flags of the runs.
 */
#include "features/chat/thread_state/thread_reply_notice.h"
#include "features/chat/threads/thread_message_group.h"
#include "tests/features/chat/thread_messages.h"

#include <gtest/gtest.h>

namespace tessaly::features::chat {
namespace {

using core::MessageType;
using core::TimelineMessage;
using thread_fixtures::message;
using thread_fixtures::reply;

using thread_fixtures::binh;
using thread_fixtures::chi;
using thread_fixtures::me;

bool noneOpen(const QString&)
{
    return false;
}

class ThreadReplyNoticeTest : public ::testing::Test {
protected:
    // The earlier state, newest first. Its newest time, 100, is what the replies below are
    // measured against: one at 100 still counts as new, one at 90 does not.
    const std::vector<TimelineMessage> shown = {message(QStringLiteral("$m1"), binh, 100),
                                                message(QStringLiteral("$m0"), chi, 50)};

    // Puts the added messages ahead of the earlier ones, so the next state still holds all that
    // was shown before. The vector is taken by value because it is extended and handed back.
    std::vector<TimelineMessage> after(std::vector<TimelineMessage> added) const
    {
        added.insert(added.end(), shown.begin(), shown.end());
        return added;
    }
};

TEST_F(ThreadReplyNoticeTest, TheFirstStateRaisesNothing)
{
    // The empty last argument means there was no earlier state to compare with, as when a room is
    // first loaded.
    EXPECT_TRUE(ThreadReplyNotice::incomingReplies(noneOpen, me, shown, {}).empty());
}

TEST_F(ThreadReplyNoticeTest, KeepsOnlyNewRepliesByOthersInClosedThreads)
{
    // Excluded by its sender, which equals the own id passed in; isMe is not set here.
    TimelineMessage byMe = reply(QStringLiteral("$mine"), QStringLiteral("$t"), me, 120);
    TimelineMessage flaggedMine = reply(QStringLiteral("$flag"), QStringLiteral("$t"), binh, 120);
    // The sender is someone else, so the flag alone has to mark this reply as ours.
    flaggedMine.isMe = true;
    TimelineMessage edit = reply(QStringLiteral("$edit"), QStringLiteral("$t"), binh, 120);
    // An edit is recognised by the id of the event it replaces. It arrives as an event of its own
    // at 120, so its time would let it through.
    edit.editedEventId = QStringLiteral("$x");
    TimelineMessage redacted = reply(QStringLiteral("$gone"), QStringLiteral("$t"), binh, 120);
    redacted.isRedacted = true;
    // Nine candidates, two of which pass: $new at 130 and $same-time at exactly 100. $backfill at
    // 90 is older than the newest message shown, $open sits in a thread that is on screen, and
    // $main belongs to no thread.
    const std::vector<TimelineMessage> next = after({
        reply(QStringLiteral("$new"), QStringLiteral("$t"), binh, 130),
        reply(QStringLiteral("$same-time"), QStringLiteral("$t"), chi, 100),
        reply(QStringLiteral("$backfill"), QStringLiteral("$t"), binh, 90),
        reply(QStringLiteral("$open"), QStringLiteral("$open-thread"), binh, 140),
        message(QStringLiteral("$main"), binh, 150),
        byMe,
        flaggedMine,
        edit,
        redacted,
    });
    // The predicate is asked with the id of the thread's root, not with the id of the reply.
    const auto isOpen = [](const QString& rootId) { return rootId == QStringLiteral("$open-thread"); };
    const std::vector<TimelineMessage> incoming = ThreadReplyNotice::incomingReplies(isOpen, me, next, shown);
    // The size is asserted before indexing. The results keep the order of the new state, so $new
    // stays ahead of $same-time.
    ASSERT_EQ(incoming.size(), 2u);
    EXPECT_EQ(incoming[0].eventId, QStringLiteral("$new"));
    EXPECT_EQ(incoming[1].eventId, QStringLiteral("$same-time"));
    // Already shown: no news, whatever it is.
    std::vector<TimelineMessage> previous = shown;
    // At 120 this reply is later than everything in shown, so its time would not exclude it; its
    // presence in the earlier state does.
    previous.push_back(reply(QStringLiteral("$seen"), QStringLiteral("$t"), binh, 120));
    EXPECT_TRUE(ThreadReplyNotice::incomingReplies(noneOpen, me, previous, previous).empty());
}

TEST_F(ThreadReplyNoticeTest, LabelNamesTheSenderOrCountsTheReplies)
{
    // Two replies in one thread: the label names the sender of the latest, here the one at 140,
    // and gives no count.
    const auto oneThread = ThreadReplyNotice::merge(
        std::nullopt, {reply(QStringLiteral("$a"), QStringLiteral("$t"), binh, 130),
                       reply(QStringLiteral("$b"), QStringLiteral("$t"), chi, 140)});
    ASSERT_TRUE(oneThread);
    EXPECT_EQ(oneThread->label(), QStringLiteral("chi vừa trả lời trong một luồng"));
    EXPECT_EQ(oneThread->latest().eventId, QStringLiteral("$b"));
    EXPECT_EQ(oneThread->latestRootId(), QStringLiteral("$t"));
    // Two threads turn the label into a count, although both replies come from one sender. The
    // latest is picked by time and not by position: 150 comes first in the list and still wins.
    const auto twoThreads = ThreadReplyNotice::merge(
        std::nullopt, {reply(QStringLiteral("$a"), QStringLiteral("$t"), binh, 150),
                       reply(QStringLiteral("$b"), QStringLiteral("$u"), binh, 140)});
    EXPECT_EQ(twoThreads->label(), QStringLiteral("2 phản hồi mới trong luồng"));
    EXPECT_EQ(twoThreads->latestRootId(), QStringLiteral("$t"));
    // At equal times the earlier entry in the list stays the latest, so the result does not depend
    // on anything but the order given.
    const auto tie = ThreadReplyNotice::merge(std::nullopt, {reply(QStringLiteral("$a"), QStringLiteral("$t"), binh, 150),
                                                             reply(QStringLiteral("$b"), QStringLiteral("$u"), chi, 150)});
    EXPECT_EQ(tie->latest().eventId, QStringLiteral("$a"));
}

TEST_F(ThreadReplyNoticeTest, MergeKeepsOneCopyPerEventInItsFirstPlace)
{
    const auto current = ThreadReplyNotice::merge(
        std::nullopt, {reply(QStringLiteral("$a"), QStringLiteral("$t"), binh, 130),
                       reply(QStringLiteral("$b"), QStringLiteral("$t"), chi, 140)});
    // $a comes again with a new body and $c is new. The merge gives $a, $b, $c: the newer copy of
    // $a takes over place 0 instead of being appended as a fourth entry.
    const auto merged = ThreadReplyNotice::merge(
        current, {reply(QStringLiteral("$a"), QStringLiteral("$t"), binh, 130, QStringLiteral("lần hai")),
                  reply(QStringLiteral("$c"), QStringLiteral("$t"), binh, 150)});
    ASSERT_TRUE(merged);
    ASSERT_EQ(merged->replies().size(), 3u);
    EXPECT_EQ(merged->replies()[0].body, QStringLiteral("lần hai"));
    EXPECT_EQ(merged->replies()[1].eventId, QStringLiteral("$b"));
    EXPECT_EQ(merged->replies()[2].eventId, QStringLiteral("$c"));
    // Merging nothing leaves an existing notice as it is, and without one it gives no notice at
    // all rather than one with zero replies.
    EXPECT_EQ(ThreadReplyNotice::merge(current, {})->replies().size(), 2u);
    EXPECT_FALSE(ThreadReplyNotice::merge(std::nullopt, {}));
}

class OpenThreadRegistryTest : public ::testing::Test {
protected:
    // The registry's calls take no account, so the key has to be set before a test opens or asks
    // for anything.
    void SetUp() override { OpenThreadRegistry::activeAccountKey = me; }
    void TearDown() override
    {
        // Static entries outlive the fixture object. Both accounts are reset because one test also
        // opens a thread under the second one.
        OpenThreadRegistry::resetAccount(me);
        OpenThreadRegistry::resetAccount(binh);
    }

    const QString room = QStringLiteral("!r:x");
    const QString thread = QStringLiteral("$t");
};

TEST_F(OpenThreadRegistryTest, ViewsAreCounted)
{
    // The count goes 1, 2, 1, so the thread is still open after the first close and closed after
    // the second, when it reaches 0.
    OpenThreadRegistry::open(room, thread);
    OpenThreadRegistry::open(room, thread);
    OpenThreadRegistry::close(room, thread);
    EXPECT_TRUE(OpenThreadRegistry::isOpen(room, thread));
    OpenThreadRegistry::close(room, thread);
    EXPECT_FALSE(OpenThreadRegistry::isOpen(room, thread));
    // The count stops at 0 here. Were it to fall to -1, the open that follows would bring it to 0
    // and the thread would read as closed.
    OpenThreadRegistry::close(room, thread);
    EXPECT_FALSE(OpenThreadRegistry::isOpen(room, thread));
    // A close too many does not count against a later open.
    OpenThreadRegistry::open(room, thread);
    EXPECT_TRUE(OpenThreadRegistry::isOpen(room, thread));
    // An entry belongs to a room and thread together; changing either one finds nothing.
    EXPECT_FALSE(OpenThreadRegistry::isOpen(room, QStringLiteral("$other")));
    EXPECT_FALSE(OpenThreadRegistry::isOpen(QStringLiteral("!other:x"), thread));
}

TEST_F(OpenThreadRegistryTest, ThePaneShowsOneThreadPerRoom)
{
    OpenThreadRegistry::setPaneThread(room, thread);
    EXPECT_TRUE(OpenThreadRegistry::isOpen(room, thread));
    // Setting the pane replaces its former thread without a close call, unlike the counted views.
    // An empty optional clears it.
    OpenThreadRegistry::setPaneThread(room, QStringLiteral("$u"));
    EXPECT_FALSE(OpenThreadRegistry::isOpen(room, thread));
    EXPECT_TRUE(OpenThreadRegistry::isOpen(room, QStringLiteral("$u")));
    OpenThreadRegistry::setPaneThread(room, std::nullopt);
    EXPECT_FALSE(OpenThreadRegistry::isOpen(room, QStringLiteral("$u")));
}

TEST_F(OpenThreadRegistryTest, EntriesBelongToTheActiveAccount)
{
    OpenThreadRegistry::open(room, thread);
    OpenThreadRegistry::setPaneThread(room, QStringLiteral("$u"));
    // Switching the key hides the first account's entries without removing them, as the check
    // after switching back shows.
    OpenThreadRegistry::activeAccountKey = binh;
    EXPECT_FALSE(OpenThreadRegistry::isOpen(room, thread));
    OpenThreadRegistry::open(room, QStringLiteral("$v"));
    OpenThreadRegistry::activeAccountKey = me;
    EXPECT_TRUE(OpenThreadRegistry::isOpen(room, thread));
    // Resetting the active account drops its counted views and its pane thread, and empties the
    // key as well. The key must therefore be set again before the entries can be asked for.
    OpenThreadRegistry::resetAccount(me);
    EXPECT_TRUE(OpenThreadRegistry::activeAccountKey.isEmpty());
    OpenThreadRegistry::activeAccountKey = me;
    EXPECT_FALSE(OpenThreadRegistry::isOpen(room, thread));
    EXPECT_FALSE(OpenThreadRegistry::isOpen(room, QStringLiteral("$u")));
    // Another account's reset leaves the active key alone.
    OpenThreadRegistry::resetAccount(binh);
    EXPECT_EQ(OpenThreadRegistry::activeAccountKey, me);
    OpenThreadRegistry::activeAccountKey = binh;
    EXPECT_FALSE(OpenThreadRegistry::isOpen(room, QStringLiteral("$v")));
}

// Builds a message whose id comes from its second, so messages at different seconds get different
// ids. Two at the same second would share one.
TimelineMessage at(const QString& sender, const QDateTime& time, MessageType type = MessageType::text)
{
    TimelineMessage message = thread_fixtures::message(QStringLiteral("$") + QString::number(time.toSecsSinceEpoch()), sender,
                                               0);
    message.timestamp = time;
    message.type = type;
    return message;
}

// Reduces the groups to their sizes, as int so that they compare directly with the expected lists.
std::vector<int> sizes(const std::vector<ThreadMessageGroup>& groups)
{
    std::vector<int> sizes;
    for (const ThreadMessageGroup& group : groups)
        sizes.push_back(static_cast<int>(group.messages.size()));
    return sizes;
}

TEST(ThreadMessageGroupingTest, RunsEndAtGapsSendersDaysAndMedia)
{
    const QDateTime t = thread_fixtures::at(0);
    TimelineMessage notice = at(binh, t.addSecs(10));
    notice.isSystemNotice = true;
    TimelineMessage linked = at(binh, t.addSecs(20));
    // The type stays text; the link alone has to make this a media message.
    linked.mediaUrl = QStringLiteral("mxc://x/y");
    // 23:59 plus 120 s is 00:01 on the next day. That gap would still join, so the split in this
    // case comes from the date alone. UTC keeps it independent of the machine's time zone.
    const QDateTime lateEvening(QDate(2026, 3, 2), QTime(23, 59), Qt::UTC);
    struct Case {
        const char* name;
        std::vector<TimelineMessage> messages;
        std::vector<int> expected;
    };
    // The limit of 120 s is inclusive. In the second case the gaps are 119 s and 240 - 119 = 121
    // s, giving runs of 2 and 1. Media and notices stand alone and also end the run around them,
    // so text on both sides of one is not joined again.
    const Case cases[] = {
        {"empty", {}, {}},
        {"119 s joins, 121 s splits",
         {at(binh, t), at(binh, t.addSecs(119)), at(binh, t.addSecs(240))},
         {2, 1}},
        {"exactly 120 s joins", {at(binh, t), at(binh, t.addSecs(120))}, {2}},
        {"another sender", {at(binh, t), at(chi, t.addSecs(1)), at(binh, t.addSecs(2))}, {1, 1, 1}},
        {"across midnight", {at(binh, lateEvening), at(binh, lateEvening.addSecs(120))}, {1, 1}},
        {"image between texts",
         {at(binh, t), at(binh, t.addSecs(1), MessageType::image), at(binh, t.addSecs(2))},
         {1, 1, 1}},
        {"media by its link", {at(binh, t.addSecs(19)), linked, at(binh, t.addSecs(21))}, {1, 1, 1}},
        {"notice between texts", {at(binh, t.addSecs(9)), notice, at(binh, t.addSecs(11))}, {1, 1, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sizes(ThreadMessageGrouping::group(c.messages)), c.expected) << c.name;
}

TEST(ThreadMessageGroupingTest, TheGroupsSenderIsItsFirstMessages)
{
    const QDateTime t = thread_fixtures::at(0);
    TimelineMessage notice = at(binh, t.addSecs(1));
    notice.isSystemNotice = true;
    // Same sender, one second apart, and still two groups: the notice gets its own, with neither
    // avatar nor name.
    const std::vector<ThreadMessageGroup> groups = ThreadMessageGrouping::group({at(binh, t), notice});
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_TRUE(groups[0].showAvatar);
    EXPECT_TRUE(groups[0].showSenderName);
    EXPECT_FALSE(groups[1].showAvatar);
    EXPECT_FALSE(groups[1].showSenderName);
}

TEST(ThreadMessageGroupingTest, MediaKinds)
{
    // Stickers, polls and locations are not media here, so by this rule they do not end a run.
    const std::pair<MessageType, bool> cases[] = {
        {MessageType::image, true}, {MessageType::video, true},   {MessageType::audio, true},
        {MessageType::file, true},  {MessageType::text, false},   {MessageType::sticker, false},
        {MessageType::poll, false}, {MessageType::location, false}};
    for (const auto& [type, media] : cases)
        EXPECT_EQ(ThreadMessageGrouping::isMediaMessage(at(binh, thread_fixtures::at(0), type)), media)
            << static_cast<int>(type);
    TimelineMessage emptyLink = at(binh, thread_fixtures::at(0));
    // A link that is set but empty does not count, so a text message stays text.
    emptyLink.mediaUrl = QString();
    EXPECT_FALSE(ThreadMessageGrouping::isMediaMessage(emptyLink));
}

} // namespace
} // namespace tessaly::features::chat
