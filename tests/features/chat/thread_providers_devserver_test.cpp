/*
 * Reads a room's thread summaries, unread count and projections through their providers while a
 * second member, Bình, writes real messages on a devserver. The fixture swaps the thread state
 * source for an in-memory recorder, so a test decides which opened times, receipts and locked
 * accounts the providers see. Editing the recorder notifies nobody. A test therefore follows each
 * edit with a new message or an invalidation, then checks the recomputed value.
 */
#include "features/chat/thread_state/thread_state_source.h"
#include "features/chat/thread_state/thread_summary_provider.h"
#include "platform/state/computed.h"
#include "tests/features/chat/thread_peer_fixture.h"

#include <QCoroTimer>
#include <QHash>
#include <QSet>

namespace tessaly::features::chat {
namespace {

using tessaly::testing::awaitTask;
using Json = nlohmann::ordered_json;

// The opened times and receipts of a test, with a store that answers on a later turn.
class RecordedThreadState : public ThreadStateSource {
public:
    // User and root are joined with '#', so the same root opened by two users has two entries.
    std::optional<QDateTime> cachedOpenedAt(const QString& userId, const QString& rootId) const override
    {
        const auto it = memory.constFind(userId + u'#' + rootId);
        return it == memory.constEnd() ? std::nullopt : std::optional(*it);
    }
    void putOpenedAt(const QString& userId, const QString& rootId, const QDateTime& openedAt) override
    {
        memory.insert(userId + u'#' + rootId, openedAt);
    }
    // True for the first call with a pair and false after that, until a test empties the set.
    bool markQueried(const QString& userId, const QString& rootId) override
    {
        const QString key = userId + u'#' + rootId;
        if (queried.contains(key))
            return false;
        queried.insert(key);
        return true;
    }
    // The ids are values because the body uses rootId after it was suspended, when a string of the
    // caller could be gone.
    QCoro::Task<std::optional<QDateTime>> getOpenedAt(QString rootId, QString) override
    {
        // Counted before the wait, so a read that has started but not yet answered is included.
        ++storeReads;
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        // Looked up after the wait: a time stored meanwhile is found, and no iterator is held
        // across the suspension.
        const auto it = stored.constFind(rootId);
        co_return it == stored.constEnd() ? std::nullopt : std::optional(*it);
    }
    // Only the root is looked at. The two unnamed arguments are ignored, so a test can hold one
    // receipt per root.
    std::optional<ThreadReadReceipt> ownThreadReceipt(const QString&, const QString& rootId,
                                                      const QString&) const override
    {
        const auto it = receipts.constFind(rootId);
        return it == receipts.constEnd() ? std::nullopt : std::optional(*it);
    }
    std::optional<QString> senderAccountStatusLabel(const QString&, const QString& userId) const override
    {
        // The projections test expects a sender with this label to be shown as deactivated.
        return locked.contains(userId) ? std::optional(QStringLiteral("Đã khóa")) : std::nullopt;
    }

    // Keyed by user and root, like the queried pairs; stored times and receipts are keyed by root
    // alone.
    QHash<QString, QDateTime> memory;
    QSet<QString> queried;
    QHash<QString, QDateTime> stored;
    QHash<QString, ThreadReadReceipt> receipts;
    QSet<QString> locked;
    int storeReads = 0;
};

class ThreadProvidersDevserverTest : public ThreadPeerDevserverTest {
protected:
    void SetUp() override
    {
        ThreadPeerDevserverTest::SetUp();
        // The provider hands out the address of the fixture's own recorder, so later edits of
        // state_ are what the thread providers find when they compute again.
        providers_.override(threadStateSourceProvider, std::make_unique<platform::Computed<ThreadStateSource*>>(
                                                           [this](platform::Ref&) { return &state_; }));
    }

    RecordedThreadState state_;
};

// Takes one thread through four states in order: unread, read by an opened time, unread again
// despite that time, and ended by our own reply. Each stage relies on the memory and receipt left
// by the one before, so the steps cannot be reordered.
TEST_F(ThreadProvidersDevserverTest, SummariesFollowTheRepliesAndTheUsersReading)
{
    const QString roomId = createRoom("Luồng");
    platform::matrix::MatrixApi& binh = joinedPeer(roomId);
    const QString rootId = awaitTask(rooms().sendTextMessage(roomId, QStringLiteral("Gốc luồng")));
    // The empty listener is there for its subscription, held to the end of the test while the
    // references below are in use.
    const platform::Subscription keepCount = providers_.listen(unreadThreadCountProvider(roomId), [](auto&) {});
    auto& unread = providers_.read(unreadThreadCountProvider(roomId));
    auto& summaries = providers_.read(threadSummariesProvider(roomId));

    // Opened on this device long ago, before anyone replied.
    state_.stored.insert(rootId, QDateTime::currentDateTime().addDays(-1));
    // Sent with tags, and expected without them in the preview.
    const QString first = QString::fromStdString(sendsInThread(binh, roomId, rootId, "<b>Đã</b> xem"));
    // The size is tested first, so list[0] is not touched while the list is still empty.
    ASSERT_TRUE(eventually(summaries, [&](const std::vector<ThreadSummary>& list) {
        return list.size() == 1 && list[0].latestReplyEventId == first;
    }));
    const ThreadSummary summary = summaries.value().front();
    EXPECT_EQ(summary.rootEventId, rootId);
    EXPECT_EQ(summary.replyCount, 1);
    EXPECT_EQ(summary.latestReplySenderId, binhId_);
    EXPECT_EQ(summary.latestReplyPreview, QStringLiteral("Đã xem"));
    EXPECT_EQ(summary.readState, ThreadReadState::unread);
    EXPECT_EQ(unread.value(), 1);
    EXPECT_EQ(state_.storeReads, 1);

    // A stored time newer than the reply, found later, reads the thread.
    state_.stored.insert(rootId, QDateTime::currentDateTime().addSecs(3600));
    // Both are emptied, or the recorder would still answer with the day-old time and refuse the
    // pair a second query, leaving the new stored time unseen.
    state_.memory.clear();
    state_.queried.clear();
    providers_.invalidate(threadSummariesProvider(roomId).name);
    ASSERT_TRUE(eventually(unread, [](int count) { return count == 0; }));
    EXPECT_EQ(summaries.value().front().readState, ThreadReadState::read);
    EXPECT_EQ(state_.storeReads, 2);

    // A receipt from another device outranks the opened time.
    state_.receipts.insert(rootId, ThreadReadReceipt{first, QDateTime::currentDateTime().addDays(-1)});
    const QString second = QString::fromStdString(sendsInThread(binh, roomId, rootId, "Thêm nữa"));
    ASSERT_TRUE(eventually(unread, [](int count) { return count == 1; }));
    EXPECT_EQ(summaries.value().front().latestReplyEventId, second);
    EXPECT_EQ(summaries.value().front().replyCount, 2);
    EXPECT_EQ(state_.storeReads, 2) << "memory answers once the store was read";

    // Our own latest reply is not unread.
    awaitTask(rooms().sendThreadReply(roomId, rootId, QStringLiteral("Mình trả lời"), second));
    ASSERT_TRUE(eventually(unread, [](int count) { return count == 0; }));
    EXPECT_EQ(summaries.value().front().readState, ThreadReadState::ownLatestReply);
    EXPECT_TRUE(summaries.value().front().latestReplyIsMine);
}

// Two threads: Bình's root with his own reply, and our root with his reply. We wrote nothing but
// the second root, so that alone makes us a participant there.
TEST_F(ThreadProvidersDevserverTest, ProjectionsShowTheRootsSenderAndParticipation)
{
    const QString roomId = createRoom("Dự án");
    platform::matrix::MatrixApi& binh = joinedPeer(roomId);
    const std::string type = "m.room.message";
    const Json rootContent{{"msgtype", "m.text"}, {"body", "Gốc của Bình"}};
    const QString binhsRoot =
        QString::fromStdString(awaitTask(binh.sendMessageEvent(roomId.toStdString(), type, "root-1", rootContent)));
    const QString ourRoot = awaitTask(rooms().sendTextMessage(roomId, QStringLiteral("Gốc của mình")));
    sendsInThread(binh, roomId, binhsRoot, "Bình tự trả lời");
    const QString reply = QString::fromStdString(sendsInThread(binh, roomId, ourRoot, "Bình trả lời mình"));
    auto& projections = providers_.read(threadProjectionsProvider(roomId));
    const platform::Subscription keep = providers_.listen(threadProjectionsProvider(roomId), [](auto&) {});
    // Searches the current list on each call, so it has to be called again after a change; a
    // projection found earlier keeps its old content. The shared pointer keeps it alive when the
    // list is replaced.
    const auto find = [&](const QString& rootId) -> std::shared_ptr<const ThreadProjection> {
        for (const auto& projection : projections.value())
            if (projection->rootEventId == rootId)
                return projection;
        return nullptr;
    };
    // A projection can be listed before its root or latest reply is known, so both are awaited
    // before the previews and senders are checked.
    ASSERT_TRUE(eventually(projections, [&](const ThreadProjections& list) {
        return list.size() == 2 && find(ourRoot) && find(ourRoot)->latestReply
               && find(ourRoot)->latestReply->eventId == reply && find(binhsRoot) && find(binhsRoot)->root;
    }));
    const auto ours = find(ourRoot);
    EXPECT_TRUE(ours->participated);
    EXPECT_EQ(ours->senderMembership, QStringLiteral("join"));
    EXPECT_EQ(ours->rootPreview(), QStringLiteral("Gốc của mình"));
    EXPECT_EQ(ours->latestPreview(), QStringLiteral("Bình trả lời mình"));
    const auto binhs = find(binhsRoot);
    EXPECT_FALSE(binhs->participated);
    EXPECT_EQ(binhs->senderMembership, QStringLiteral("join"));
    EXPECT_FALSE(binhs->isSenderInactive());

    awaitTask(binh.leave(roomId.toStdString()));
    ASSERT_TRUE(eventually(projections, [&](const ThreadProjections&) {
        const auto root = find(binhsRoot);
        return root && root->senderMembership == QStringLiteral("leave");
    }));
    EXPECT_TRUE(find(binhsRoot)->isSenderInactive());
    // A locked account wins over having left.
    state_.locked.insert(binhId_);
    providers_.invalidate(threadProjectionsProvider(roomId).name);
    // Not waited for: the first read after the invalidation is expected to hold the new
    // membership.
    EXPECT_EQ(find(binhsRoot)->senderMembership, QStringLiteral("deactivated"));
}

} // namespace
} // namespace tessaly::features::chat
