/*
 * Runs the room service's threads, polls and tasks against a devserver, with a second user played
 * by a separate matrix-nio process. sharedRoom brings both users into a room and opens its
 * timeline; the peer then sends raw event content, awaitEvent waits until sync has delivered it,
 * and shown rebuilds the projection and returns the message to check. Other tests talk to the
 * server API directly, to fill a room quickly or to make our own sends fail.
 */
#include "core/rooms/sending/message_send_exception.h"
#include "core/services/app_log_service.h"
#include "tests/core/rooms/room_service_fixture.h"
#include "tests/platform/matrix/nio_peer_process.h"

#include <algorithm>

namespace tessaly::core {
namespace {

// The room service against the devserver with a matrix-nio user in our rooms.
class ThreadsPollsTest : public RoomServiceDevserverTest {
protected:
    // The peer needs an account of its own before a test can invite it. If registration yields no
    // user id, the fatal assertion here keeps the test body from running.
    void SetUp() override
    {
        RoomServiceDevserverTest::SetUp();
        nioUser_ = QString::fromStdString(testing::uniqueLocalpart("nio-peer"));
        nioUserId_ = testing::registerPeerAccount(url(), nioUser_, kNioPassword).toStdString();
        ASSERT_FALSE(nioUserId_.empty());
    }

    QString url() const { return server_.url().toString(); }

    // Our room with the nio user joined and its timeline open for the test.
    QString sharedRoom(const char* name)
    {
        // The invite precedes the join, and the timeline is retained before it is created. The
        // checks are EXPECT because ASSERT cannot be used in a function that returns a value, so
        // the room id comes back even after a failed join.
        const QString roomId = createRoom(name);
        awaitTask(client().api()->invite(roomId.toStdString(), nioUserId_));
        EXPECT_TRUE(testing::nioPeerSucceeded(testing::runNioPeer({"join", url(), nioUser_, kNioPassword, roomId})));
        rooms().retainRoomTimeline(roomId);
        EXPECT_TRUE(rooms().getOrCreateTimeline(roomId));
        return roomId;
    }

    // Sends the content as an m.room.message from the peer and returns its event id, which the
    // process prints on standard output; trimming removes the line end, which would break later
    // comparisons. The content is passed on unchecked, so tests can claim anything in it.
    std::string nioSends(const QString& roomId, const Json& content)
    {
        const testing::ProcessResult sent = testing::runNioPeer(
            {"send", url(), nioUser_, kNioPassword, roomId, "m.room.message", QString::fromStdString(content.dump())});
        EXPECT_TRUE(testing::nioPeerSucceeded(sent));
        return sent.standardOutput.trimmed().toStdString();
    }

    // Waits for the room's timeline to hold the event.
    static void awaitEvent(const QString& roomId, const std::string& eventId)
    {
        // Expects the room's timeline to be open, as sharedRoom leaves it. A failed ASSERT here
        // leaves only this helper; the calling test goes on with the failure recorded.
        platform::matrix::Timeline* timeline = rooms().openTimeline(roomId);
        ASSERT_TRUE(timeline);
        // Looks through all items on each call rather than at the newest one, since other events
        // may arrive after the one awaited.
        const auto holds = [&] {
            return std::any_of(timeline->items().cbegin(), timeline->items().cend(),
                               [&](const platform::matrix::TimelineItem& item) { return item.event.eventId == eventId; });
        };
        ASSERT_TRUE(testing::waitUntil(timeline, &platform::matrix::Timeline::changed, holds)) << eventId;
    }

    // The message as the room's projection shows it now.
    static TimelineMessage shown(const QString& roomId, const QString& eventId)
    {
        // The refresh comes first so that votes and updates received since the last projection are
        // counted in the message returned. If the message is missing, the failure is recorded and
        // an empty message returned, which has no poll or task to read.
        rooms().refreshTimeline(roomId);
        const std::optional<TimelineMessage> message = rooms().getMessageById(roomId, eventId);
        EXPECT_TRUE(message) << eventId.toStdString();
        return message.value_or(TimelineMessage{});
    }

    // Returns an empty list for a message without a poll, an unknown option and an option without
    // votes alike. Where that difference matters, a test must also assert that the poll is there.
    static QStringList votersOf(const TimelineMessage& message, const QString& optionId)
    {
        if (message.poll)
            for (const PollOption& option : message.poll->options)
                if (option.id == optionId)
                    return option.voterIds;
        return {};
    }

    // The option ids opt_1 and opt_2 are what the tests vote with, and both start without voters.
    // The creator is the signed-in user, so a client must be logged in before this is called.
    MatrixPoll poll(const QString& id) const
    {
        MatrixPoll poll;
        poll.id = id;
        poll.question = QStringLiteral("Ăn trưa ở đâu?");
        poll.options = {PollOption{QStringLiteral("opt_1"), QStringLiteral("Phở"), {}, {}},
                        PollOption{QStringLiteral("opt_2"), QStringLiteral("Bún chả"), {}, {}}};
        poll.creatorId = QString::fromStdString(*client().userId());
        poll.createdAt = QDateTime::currentDateTime();
        return poll;
    }

    static Json relatesToThread(const QString& rootId)
    {
        const std::string root = rootId.toStdString();
        return {{"rel_type", "m.thread"},
                {"event_id", root},
                {"is_falling_back", true},
                {"m.in_reply_to", {{"event_id", root}}}};
    }

    // Used to register the peer and again by each peer process, as every run is given the
    // credentials anew.
    static inline const QString kNioPassword = QStringLiteral("nio-pw-123456");
    QString nioUser_;
    std::string nioUserId_;
};

TEST_F(ThreadsPollsTest, ANioReplyInAThreadShowsInTheRoomsThreadPageAndTheThreadsReplies)
{
    const QString roomId = sharedRoom("Luồng");
    const QString root = awaitTask(rooms().sendTextMessage(roomId, QStringLiteral("Gốc luồng")));
    const std::string reply = nioSends(roomId, {{"msgtype", "m.text"},
                                                {"body", "Trả lời trong luồng"},
                                                {"m.relates_to", relatesToThread(root)}});

    // Besides returning the root events, this fetch fills the caches read below: the root with its
    // reply count and the thread's latest message.
    const MatrixThreadsPage page = awaitTask(rooms().fetchRoomThreadProjectionPage(roomId));
    ASSERT_EQ(page.rootEvents.size(), 1u);
    EXPECT_EQ(page.rootEvents[0].value("event_id", ""), root.toStdString());
    EXPECT_FALSE(page.nextBatch);
    const std::optional<TimelineMessage> cachedRoot = rooms().getThreadRoot(root);
    ASSERT_TRUE(cachedRoot);
    EXPECT_EQ(cachedRoot->threadReplyCount, 1);
    const std::vector<TimelineMessage> cached = rooms().getCachedThreadMessages(roomId);
    EXPECT_TRUE(std::any_of(cached.cbegin(), cached.cend(), [&](const TimelineMessage& message) {
        return message.eventId.toStdString() == reply && message.threadRootId == root;
    }));
    // We have not written in it.
    EXPECT_TRUE(rooms().getParticipatedThreadIds(roomId).isEmpty());
    // The last argument asks only for threads we took part in. So far just the peer has replied,
    // and having written the root does not count here.
    EXPECT_TRUE(awaitTask(rooms().fetchRoomThreadProjectionPage(roomId, std::nullopt, true)).rootEvents.empty());

    ASSERT_TRUE(awaitTask(rooms().fetchThreadRepliesPage(roomId, root)));
    const std::vector<TimelineMessage> replies = rooms().getThreadReplies(root);
    // The root is not among its own replies, so the peer's message is the only entry.
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].eventId.toStdString(), reply);
    EXPECT_EQ(replies[0].body, QStringLiteral("Trả lời trong luồng"));
    EXPECT_EQ(replies[0].senderId.toStdString(), nioUserId_);
    EXPECT_FALSE(rooms().hasThreadRootFetchFailure(roomId, root));
    // One page held the whole thread: there is nothing more to load.
    EXPECT_FALSE(rooms().getThreadRepliesNextBatch(roomId, root));
    // The last argument asks for the page after the ones loaded; with no next batch there is
    // nothing to fetch and the call answers false.
    EXPECT_FALSE(awaitTask(rooms().fetchThreadRepliesPage(roomId, root, true)));

    // To the nio reply, not the root: no fallback to the root.
    awaitEvent(roomId, reply);
    const QString ours = awaitTask(
        rooms().sendThreadReply(roomId, root, QStringLiteral("Mình cũng vậy"), QString::fromStdString(reply)));
    // The event is read back from the server, so the relation checked is the one that was really
    // sent.
    const Json relation = awaitTask(client().api()->event(roomId.toStdString(), ours.toStdString()))["content"]["m.relates_to"];
    EXPECT_EQ(relation.value("rel_type", ""), "m.thread");
    EXPECT_EQ(relation.value("event_id", ""), root.toStdString());
    // The default is true so that a missing is_falling_back fails the check as well.
    EXPECT_FALSE(relation.value("is_falling_back", true));
    EXPECT_EQ(relation["m.in_reply_to"].value("event_id", ""), reply);
    // Our reply has made us a participant, so the same filtered request that came back empty above
    // now finds the thread.
    const MatrixThreadsPage mine = awaitTask(rooms().fetchRoomThreadProjectionPage(roomId, std::nullopt, true));
    ASSERT_EQ(mine.rootEvents.size(), 1u);
    EXPECT_TRUE(rooms().getParticipatedThreadIds(roomId).contains(root));
    ASSERT_TRUE(awaitTask(rooms().fetchThreadRepliesPage(roomId, root)));
    // Fetching the first page again merges with what is cached: the peer's reply is not doubled,
    // and ours, the newer one, comes last.
    EXPECT_EQ(rooms().getThreadReplies(root).size(), 2u);
    EXPECT_EQ(rooms().getThreadReplies(root).back().body, QStringLiteral("Mình cũng vậy"));

    // Closing the room's timeline forgets what the server sent of its threads.
    ASSERT_FALSE(rooms().getCachedThreadMessages(roomId).empty());
    rooms().disposeTimeline(roomId);
    EXPECT_TRUE(rooms().getCachedThreadMessages(roomId).empty());
}

TEST_F(ThreadsPollsTest, ThreadRootsComeInPagesOfThirtyUntilTheLastPage)
{
    const QString roomId = createRoom("Nhiều luồng");
    const std::string room = roomId.toStdString();
    // One thread more than a page of 30 holds, so the second page has exactly one root. Each send
    // has its own transaction id, because the server would answer a repeated id with the earlier
    // event instead of creating a new one.
    for (int i = 0; i < 31; ++i) {
        const Json rootContent = {{"msgtype", "m.text"}, {"body", "Gốc " + std::to_string(i)}};
        const std::string root =
            awaitTask(client().api()->sendMessageEvent(room, "m.room.message", "root" + std::to_string(i), rootContent));
        const Json replyContent = {
            {"msgtype", "m.text"}, {"body", "Đáp"}, {"m.relates_to", relatesToThread(QString::fromStdString(root))}};
        awaitTask(client().api()->sendMessageEvent(room, "m.room.message", "reply" + std::to_string(i), replyContent));
    }

    // Counts requests by their log entries, so the log is cleared right before the fetches under
    // test.
    const auto rootRequests = [] {
        const QList<LogEntry> logs = AppLogService::logs();
        return std::count_if(logs.cbegin(), logs.cend(), [](const LogEntry& entry) {
            return entry.message().contains(QStringLiteral("/threads"));
        });
    };
    AppLogService::clear();
    // Asked twice while it loads: one request, one page for both.
    QCoro::Task<MatrixThreadsPage> again = rooms().fetchRoomThreadProjectionPage(roomId);
    const MatrixThreadsPage first = awaitTask(rooms().fetchRoomThreadProjectionPage(roomId));
    // The first call has been running since it was made, so the second found it in flight. Both
    // must give the same roots, with one request in the log.
    EXPECT_EQ(awaitTask(std::move(again)).rootEvents, first.rootEvents);
    EXPECT_EQ(rootRequests(), 1);
    EXPECT_EQ(first.rootEvents.size(), 30u);
    ASSERT_TRUE(first.nextBatch);
    const MatrixThreadsPage last = awaitTask(rooms().fetchRoomThreadProjectionPage(roomId, first.nextBatch));
    ASSERT_EQ(last.rootEvents.size(), 1u);
    // Threads come newest first, so the one left over from 31 is the first created, "Gốc 0".
    EXPECT_EQ(last.rootEvents[0]["content"].value("body", ""), "Gốc 0");
    EXPECT_FALSE(last.nextBatch);
    EXPECT_EQ(rootRequests(), 2);
}

// Each change is tried once with success impossible, and the projection must then show the state
// from before: our vote on opt_1, an open poll and a pending task.
TEST_F(ThreadsPollsTest, AFailedVoteCloseOrStatusChangeIsTakenBackAndItsErrorReachesTheCaller)
{
    const QString roomId = sharedRoom("Bình chọn");
    const QString pollEvent = awaitTask(rooms().sendPoll(poll(QStringLiteral("poll-fail")), roomId));
    MatrixTask task;
    task.id = QStringLiteral("task_1");
    task.title = QStringLiteral("Viết báo cáo");
    task.createdAt = QDateTime::currentDateTime();
    const QString taskEvent = awaitTask(rooms().sendTask(roomId, task));
    const QString me = QString::fromStdString(*client().userId());
    awaitTask(rooms().votePoll(pollEvent, QStringLiteral("poll-fail"), roomId, {QStringLiteral("opt_1")}));
    // Confirms the starting vote, so that finding opt_1 below means the failed change was undone
    // and not that no vote ever counted.
    ASSERT_EQ(votersOf(shown(roomId, pollEvent), QStringLiteral("opt_1")), QStringList{me});

    // From now on nobody may post messages in the room, we neither.
    Json levels = {{"users", {{me.toStdString(), 100}}}, {"events", {{"m.room.message", 101}}}};
    // We hold level 100 while m.room.message now needs 101, so the server refuses our votes,
    // closings and status updates, which travel as messages.
    awaitTask(client().api()->sendStateEvent(roomId.toStdString(), "m.room.power_levels", "", levels));
    // True only for a MessageSendException. Any other exception passes through and fails the test,
    // while a send that succeeds gives false.
    const auto fails = [](QCoro::Task<QString> task) {
        try {
            awaitTask(std::move(task));
        } catch (const MessageSendException&) {
            return true;
        }
        return false;
    };
    EXPECT_TRUE(fails(rooms().votePoll(pollEvent, QStringLiteral("poll-fail"), roomId, {QStringLiteral("opt_2")})));
    EXPECT_TRUE(fails(rooms().closePoll(pollEvent, QStringLiteral("poll-fail"), roomId)));
    EXPECT_TRUE(fails(rooms().updateTaskStatus(TaskStatus::completed, roomId, taskEvent, task.id)));

    const TimelineMessage pollShown = shown(roomId, pollEvent);
    EXPECT_EQ(votersOf(pollShown, QStringLiteral("opt_1")), QStringList{me});
    EXPECT_TRUE(votersOf(pollShown, QStringLiteral("opt_2")).isEmpty());
    ASSERT_TRUE(pollShown.poll);
    EXPECT_FALSE(pollShown.poll->isClosed);
    const TimelineMessage taskShown = shown(roomId, taskEvent);
    ASSERT_TRUE(taskShown.task);
    EXPECT_EQ(taskShown.task->status, TaskStatus::pending);
    EXPECT_FALSE(taskShown.task->completedBy);
}

// The vote names the poll's id and event id correctly, so only the room it was sent in can tell it
// from a valid one.
TEST_F(ThreadsPollsTest, AVoteSentInAnotherRoomForAPollIdOfThisRoomChangesNothing)
{
    const QString pollRoom = sharedRoom("Có bình chọn");
    const QString otherRoom = sharedRoom("Phòng khác");
    const QString pollEvent = awaitTask(rooms().sendPoll(poll(QStringLiteral("poll-a")), pollRoom));
    const auto voteContent = [&](const char* option) {
        Json vote = {{"type", "poll_vote"},
                     {"poll_id", "poll-a"},
                     {"poll_event_id", pollEvent.toStdString()},
                     {"voter_id", nioUserId_},
                     {"voter_name", "Nio"},
                     {"selected_options", Json::array({option})}};
        // The vote's fields stand at the top level of the content and once more as JSON in the
        // body behind the marker.
        Json content = vote;
        content["msgtype"] = "m.text";
        content["body"] = "🗳️ [POLL_VOTE]: " + vote.dump();
        return content;
    };

    awaitEvent(otherRoom, nioSends(otherRoom, voteContent("opt_2")));
    // The room that received the vote is projected first, giving the vote its chance to reach the
    // poll before the poll is looked at.
    rooms().refreshTimeline(otherRoom);
    const TimelineMessage untouched = shown(pollRoom, pollEvent);
    EXPECT_TRUE(votersOf(untouched, QStringLiteral("opt_1")).isEmpty());
    EXPECT_TRUE(votersOf(untouched, QStringLiteral("opt_2")).isEmpty());

    // The same vote in the poll's own room counts.
    awaitEvent(pollRoom, nioSends(pollRoom, voteContent("opt_1")));
    // This shows the vote's form is valid: with the same fields it counts for opt_1 here, so its
    // lack of effect before was due to the room.
    const TimelineMessage counted = shown(pollRoom, pollEvent);
    EXPECT_EQ(votersOf(counted, QStringLiteral("opt_1")), QStringList{QString::fromStdString(nioUserId_)});
    EXPECT_TRUE(votersOf(counted, QStringLiteral("opt_2")).isEmpty());
}

// The peer writes our user id into a poll's creator and voters, a task's creator and completer,
// and a note's author. The events' real sender must win, and state carried inside the first
// message must not count as votes, completion or notes.
TEST_F(ThreadsPollsTest, APeersPollAndTaskShowWhatTheirSenderAndUpdatesSayNotWhatTheyClaim)
{
    const QString roomId = sharedRoom("Mạo danh");
    const std::string me = *client().userId();
    // A poll that arrives already voted, and a task claiming to be ours and done.
    Json pollObject = {{"id", "poll-claim"},
                       {"question", "Ai thắng?"},
                       {"creatorId", me},
                       {"options", Json::array({{{"id", "opt_1"}, {"text", "Tôi"},
                                                 {"voterIds", Json::array({me})}, {"voterNames", Json::array({"Sếp"})}}})}};
    // The object goes out twice, as a content member and inside the body's JSON, so the claims
    // must be ignored whichever copy is read.
    Json pollData = {{"type", "poll"}, {"poll", pollObject}};
    const std::string pollEvent = nioSends(roomId, {{"msgtype", "m.text"},
                                                    {"body", "📊 [POLL_DATA]: " + pollData.dump()},
                                                    {"type", "poll"},
                                                    {"poll", pollObject}});
    Json taskObject = {{"id", "task-claim"}, {"title", "Duyệt chi"}, {"creatorId", me}, {"creatorName", "Sếp"},
                       {"status", "completed"}, {"completedBy", me},
                       {"notes", Json::array({{{"id", "n0"}, {"authorId", me}, {"text", "đã duyệt"}}})}};
    Json taskData = {{"type", "task"}, {"task", taskObject}};
    const std::string taskEvent = nioSends(roomId, {{"msgtype", "m.text"},
                                                    {"body", "📋 [NHIỆM VỤ]: Duyệt chi\n[TASK_DATA]: " + taskData.dump()},
                                                    {"type", "task"},
                                                    {"task", taskObject}});
    // A note in our name from the peer.
    Json note = {{"type", "task_update"}, {"task_id", "task-claim"}, {"task_event_id", taskEvent},
                 {"note", {{"id", "n1"}, {"authorId", me}, {"authorName", "Sếp"}, {"text", "xong"}}}};
    Json noteContent = note;
    noteContent["msgtype"] = "m.text";
    noteContent["body"] = "📝 [TASK_UPDATE]: " + note.dump();
    const std::string noteEvent = nioSends(roomId, noteContent);
    // The note was sent last, so waiting for it leaves time for the poll and the task to arrive
    // too.
    awaitEvent(roomId, noteEvent);

    const TimelineMessage pollShown = shown(roomId, QString::fromStdString(pollEvent));
    ASSERT_TRUE(pollShown.poll);
    EXPECT_EQ(pollShown.poll->creatorId.toStdString(), nioUserId_);
    EXPECT_TRUE(votersOf(pollShown, QStringLiteral("opt_1")).isEmpty());
    const TimelineMessage taskShown = shown(roomId, QString::fromStdString(taskEvent));
    ASSERT_TRUE(taskShown.task);
    EXPECT_EQ(taskShown.task->creatorId.toStdString(), nioUserId_);
    // The claimed name must go along with the claimed id, or the task would show the peer's id
    // under a name it chose.
    EXPECT_NE(taskShown.task->creatorName, QStringLiteral("Sếp"));
    EXPECT_EQ(taskShown.task->status, TaskStatus::pending);
    EXPECT_FALSE(taskShown.task->completedBy);
    // Covers both notes: n0, which came inside the task, and n1, sent as an update by the peer but
    // signed with our id.
    EXPECT_TRUE(taskShown.task->notes.isEmpty());
}

} // namespace
} // namespace tessaly::core
