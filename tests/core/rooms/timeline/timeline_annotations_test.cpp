/*
 * Checks what reactions, poll votes, poll closes and task updates do to the message they refer to.
 * The helpers write relay messages as text with an emoji tag and a JSON payload; pass() feeds them
 * to the relay pass, which records them in the shared annotations_. poll() and task() then project
 * the target message anew and return what it shows, so a test can record, look, record more and
 * look again. Some tests skip the messages and call the record and snapshot functions of
 * annotations_ directly.
 */
#include "tests/core/rooms/timeline/projection_fixture.h"

namespace tessaly::core {
namespace {

using testing::itemOf;
using testing::Json;
using testing::messageEvent;

Json textContent(const std::string& body)
{
    return Json{{"msgtype", "m.text"}, {"body", body}};
}

// A vote as clients send it: its kind in the content, its payload in the body.
Json voteContent(const std::string& body)
{
    Json content = textContent(body);
    content["type"] = "poll_vote";
    return content;
}

// A null key leaves the field out of the relation, which differs from an empty string; both forms
// are tested.
Json reaction(const std::string& id, const std::string& sender, const std::string& target, Json key)
{
    Json relation{{"rel_type", "m.annotation"}, {"event_id", target}};
    if (!key.is_null())
        relation["key"] = std::move(key);
    return messageEvent(id, sender, {{"m.relates_to", relation}}, 1000, "m.reaction");
}

// The poll always has the options a and b in this order, so options[0] is a and options[1] is b in
// the checks below.
std::string pollBody(const std::string& id)
{
    return "📊 [POLL_DATA]: " + Json{{"type", "poll"}, {"poll", {{"id", id}, {"question", "Ăn gì?"},
                                 {"options", Json::array({{{"id", "a"}, {"text", "Phở"}}, {{"id", "b"}, {"text", "Bún"}}})}}}}.dump();
}

// The default voter name is a false claim on purpose: a test that finds it in the result has
// caught a name taken from the payload. The payload names $poll as the event, the id under which
// poll() projects the poll.
std::string voteBody(const std::string& pollId, Json selection, const std::string& voterName = "Kẻ mạo danh")
{
    return "🗳️ [POLL_VOTE]: " + Json{{"type", "poll_vote"}, {"poll_id", pollId}, {"poll_event_id", "$poll"},
                                     {"voter_name", voterName}, {"selected_options", std::move(selection)}}.dump();
}

std::string closeBody(const std::string& pollId)
{
    return "🔒 [POLL_CLOSE]: " + Json{{"type", "poll_close"}, {"poll_id", pollId}, {"poll_event_id", "$poll"}}.dump();
}

std::string taskBody(const std::string& id)
{
    return "📋 [NHIỆM VỤ]: Báo cáo\n[TASK_DATA]: " + Json{{"type", "task"}, {"task", {{"id", id}, {"title", "Báo cáo"}}}}.dump();
}

// The extra fields are merged last and replace equal keys, so a test could also override the ids.
std::string taskUpdate(const std::string& taskId, Json extra)
{
    Json update{{"type", "task_update"}, {"task_id", taskId}, {"task_event_id", "$task"}};
    update.update(extra);
    return "📋 [TASK_UPDATE]: " + update.dump();
}

class TimelineAnnotationsTest : public testing::ProjectionTest {
protected:
    // Items in timeline order, oldest first, as the client holds them.
    void pass(const std::vector<Json>& events)
    {
        // Items carry no decryption here, so the relay pass reads the plain event content.
        std::vector<platform::matrix::TimelineItem> items;
        for (const Json& event : events)
            items.push_back(itemOf(event));
        relayPass(items, context_);
    }

    // Each call projects the poll message again under the event id $poll, so the result reflects
    // the annotations at that moment. The creator given here is the sender of that message, which
    // decides whose close counts.
    MatrixPoll poll(const std::string& id = "poll1", const std::string& creator = "@an:x")
    {
        const auto message = project(messageEvent("$poll", creator, textContent(pollBody(id))));
        EXPECT_TRUE(message.poll);
        // EXPECT_TRUE lets the test go on, so an empty poll stands in for a missing one. Tests
        // that index the options rely on the projection having found both.
        return message.poll.value_or(MatrixPoll{});
    }

    // The event id $task matches the one taskUpdate() names, and the task itself states no status,
    // so without updates it shows as pending.
    MatrixTask task()
    {
        const auto message = project(messageEvent("$task", "@an:x", textContent(taskBody("task1"))));
        EXPECT_TRUE(message.task);
        return message.task.value_or(MatrixTask{});
    }
};

TEST_F(TimelineAnnotationsTest, ReactionsCountEachSenderOncePerKey)
{
    // An's two thumbs count once and Bơ's adds one, giving 2. The heart from @me:x gives 1. The
    // empty key and the missing key add nothing.
    std::vector<platform::matrix::TimelineItem> items;
    for (const Json& event : {reaction("$r1", "@an:x", "$t", "👍"), reaction("$r2", "@an:x", "$t", "👍"),
                              reaction("$r3", "@bo:x", "$t", "👍"), reaction("$r4", "@me:x", "$t", "❤️"),
                              reaction("$r5", "@bo:x", "$t", ""), reaction("$r6", "@bo:x", "$t", nullptr)})
        items.push_back(itemOf(event));
    // Without the redaction mark this would be a second heart, so the count of 1 below proves that
    // a removed reaction is left out.
    Json redacted = reaction("$r7", "@bo:x", "$t", "❤️");
    redacted["unsigned"] = {{"redacted_because", {{"type", "m.room.redaction"}}}};
    items.push_back(itemOf(redacted));
    // Names come from the resolver passed in, which reads member state through context_.
    annotations_.processReactions(items, testing::kOwnId,
                                  [this](const QString& sender) { return senderDisplayName(sender, context_); });

    const TimelineMessage message = project(messageEvent("$t", "@an:x", textContent("chào")));
    const ReactionCounts counts{{QStringLiteral("❤️"), 1}, {QStringLiteral("👍"), 2}};
    EXPECT_EQ(message.reactions, counts);
    EXPECT_EQ(message.myReactions, QStringList{QStringLiteral("❤️")});
    // The user's own entry reads "Bạn", not the member name "Tôi". For the thumb, Bơ comes before
    // An although An reacted first.
    const ReactionUsers users{{QStringLiteral("❤️"), {QStringLiteral("Bạn")}},
                              {QStringLiteral("👍"), {QStringLiteral("Bơ"), QStringLiteral("An")}}};
    EXPECT_EQ(message.reactionUsers, users);
}

TEST_F(TimelineAnnotationsTest, AVoteShowsTheVoterByMemberStateAndTheLatestVoteWins)
{
    // The pass meets the newer vote first; the older one must not replace it.
    pass({messageEvent("$v0", "@bo:x", voteContent(voteBody("poll1", {"a"})), 1000),
          messageEvent("$v1", "@bo:x", voteContent(voteBody("poll1", {"b"})), 2000)});
    // The older vote for a must leave no trace: option a has no voter, and Bơ counts for b alone.
    MatrixPoll shown = poll();
    ASSERT_EQ(shown.options.size(), 2);
    EXPECT_TRUE(shown.options[0].voterIds.isEmpty());
    EXPECT_EQ(shown.options[1].voterIds, QStringList{QStringLiteral("@bo:x")});
    // Not the "voter_name" the message claims.
    EXPECT_EQ(shown.options[1].voterNames, QStringList{QStringLiteral("Bơ")});

    // An empty selection is a vote too. Being the latest, it replaces the one for b and leaves the
    // voter with no option, rather than being ignored as incomplete.
    pass({messageEvent("$v2", "@bo:x", voteContent(voteBody("poll1", Json::array())), 3000)});
    shown = poll();
    EXPECT_TRUE(shown.options[0].voterIds.isEmpty() && shown.options[1].voterIds.isEmpty());
}

TEST_F(TimelineAnnotationsTest, OnlyThePollsCreatorClosesItAlsoBeforeThePollIsLoaded)
{
    // poll() projects the poll as sent by @an:x, so a close from @bo:x has no effect.
    pass({messageEvent("$c1", "@bo:x", textContent(closeBody("poll1")))});
    EXPECT_FALSE(poll().isClosed);
    // The creator's close arrives before anything shows the poll.
    pass({messageEvent("$c2", "@an:x", textContent(closeBody("poll2")))});
    // The creator isn't known when the close arrives, so the closer has to be kept and compared
    // with the creator once the poll is projected.
    EXPECT_TRUE(poll("poll2").isClosed);
}

TEST_F(TimelineAnnotationsTest, TheLatestTaskUpdateByTimeWins)
{
    pass({messageEvent("$u1", "@bo:x", textContent(taskUpdate("task1", {{"status", "in_progress"}})), 1000),
          messageEvent("$u2", "@an:x", textContent(taskUpdate("task1", {{"status", "completed"}})), 2000)});
    const MatrixTask shown = task();
    // The completion at 2000 wins over "in_progress" at 1000, and who finished the task and when
    // come from the sender and time of that same event.
    EXPECT_EQ(shown.status, TaskStatus::completed);
    EXPECT_EQ(shown.completedBy, QStringLiteral("@an:x"));
    EXPECT_EQ(shown.completedAt, QDateTime::fromMSecsSinceEpoch(2000));
    // A reminder may be held under the task id or the event id, so completion cancels both keys,
    // once each.
    EXPECT_EQ(cancelledReminders_, (std::vector<QString>{QStringLiteral("task1"), QStringLiteral("$task")}));
}

TEST_F(TimelineAnnotationsTest, TaskNotesAreAddedOnceAndOnlyFromTheirAuthor)
{
    // Four updates from @bo:x leave one note: n1 is added, its repeat has the same id, n2 names
    // another author than its sender, and n3 names none.
    const Json note{{"id", "n1"}, {"authorId", "@bo:x"}, {"text", "đang làm"}};
    const Json forged{{"id", "n2"}, {"authorId", "@an:x"}, {"text", "xong rồi"}};
    const Json anonymous{{"id", "n3"}, {"text", "không tên"}};
    pass({messageEvent("$n1", "@bo:x", textContent(taskUpdate("task1", {{"note", note}})), 1000),
          messageEvent("$n2", "@bo:x", textContent(taskUpdate("task1", {{"note", note}})), 2000),
          messageEvent("$n3", "@bo:x", textContent(taskUpdate("task1", {{"note", forged}})), 3000),
          messageEvent("$n4", "@bo:x", textContent(taskUpdate("task1", {{"note", anonymous}})), 4000)});
    const MatrixTask shown = task();
    ASSERT_EQ(shown.notes.size(), 1);
    EXPECT_EQ(shown.notes[0].text, QStringLiteral("đang làm"));
}

TEST_F(TimelineAnnotationsTest, AStatusChangeCountsForItsSenderWhateverItsUpdaterSays)
{
    // The payload credits @an:x, yet the event was sent by @bo:x; the sender is what counts.
    pass({messageEvent("$u1", "@bo:x",
                       textContent(taskUpdate("task1", {{"status", "done"}, {"updated_by", "@an:x"}})), 1000)});
    EXPECT_EQ(task().completedBy, QStringLiteral("@bo:x"));
}

TEST_F(TimelineAnnotationsTest, AMalformedRelayChangesNothing)
{
    // Each payload parses as JSON but gives its id the wrong type: a number, an array and an
    // object. The close comes from the poll's creator and names the right event, so the broken
    // poll id is what must stop it.
    pass({messageEvent("$v1", "@bo:x", voteContent("🗳️ [POLL_VOTE]: {\"poll_id\":7,\"selected_options\":[\"a\"]}")),
          messageEvent("$c1", "@an:x", textContent("🔒 [POLL_CLOSE]: {\"type\":\"poll_close\",\"poll_id\":[1],\"poll_event_id\":\"$poll\"}")),
          messageEvent("$u1", "@bo:x", textContent("📋 [TASK_UPDATE]: {\"task_id\":{},\"task_event_id\":\"$task\",\"status\":\"done\"}"))});
    const MatrixPoll shown = poll();
    EXPECT_FALSE(shown.isClosed);
    EXPECT_TRUE(shown.options[0].voterIds.isEmpty());
    EXPECT_EQ(task().status, TaskStatus::pending);
}

TEST_F(TimelineAnnotationsTest, VotesClosesAndUpdatesStayInTheirRoom)
{
    const std::string other = "!other:x";
    // Must live as long as elsewhere, which keeps a pointer to it.
    const platform::matrix::Room otherRoom = rooms_.sync(other, Json::object());
    ProjectionContext elsewhere = contextFor(QString::fromStdString(other), &otherRoom);
    std::vector<platform::matrix::TimelineItem> items;
    // The ids equal those of the first room and the close comes from the poll's creator, so the
    // room is the one thing that sets these records apart. Both contexts share annotations_.
    for (const Json& event : {messageEvent("$ov", "@an:x", voteContent(voteBody("poll1", {"a"}))),
                              messageEvent("$oc", "@an:x", textContent(closeBody("poll1"))),
                              messageEvent("$ou", "@an:x", textContent(taskUpdate("task1", {{"status", "done"}})))})
        items.push_back(itemOf(event));
    relayPass(items, elsewhere);

    const MatrixPoll shown = poll();
    EXPECT_FALSE(shown.isClosed);
    EXPECT_TRUE(shown.options[0].voterIds.isEmpty());
    EXPECT_EQ(task().status, TaskStatus::pending);
}

TEST_F(TimelineAnnotationsTest, ATakenBackVoteCloseOrStatusShowsWhatWasThereBeforeAndAFailedSendCountsForNothing)
{
    const QString room = context_.roomId;
    const QString poll1 = QStringLiteral("poll1");
    const QString pollEvent = QStringLiteral("$poll");
    const QString an = QStringLiteral("@an:x");
    const QDateTime earlier = QDateTime::fromMSecsSinceEpoch(1000);
    const QDateTime later = QDateTime::fromMSecsSinceEpoch(2000);
    // Each snapshot is taken just before the change it must undo: after the vote for a but before
    // b, before the close, and before the task update. Taken later, it would put back the very
    // state the test wants gone.
    annotations_.recordPollVote(room, poll1, pollEvent, an, QStringLiteral("An"), {QStringLiteral("a")}, earlier);
    const auto vote = annotations_.pollVoterSnapshot(room, poll1, pollEvent, an);
    annotations_.recordPollVote(room, poll1, pollEvent, an, QStringLiteral("An"), {QStringLiteral("b")}, later);
    const auto close = annotations_.pollCloserSnapshot(room, poll1, pollEvent, an);
    annotations_.recordPollClose(room, poll1, pollEvent, an);
    const auto status = annotations_.taskStateSnapshot(room, QStringLiteral("task1"), QStringLiteral("$task"));
    annotations_.recordTaskUpdate(room, QStringLiteral("task1"), QStringLiteral("$task"), TaskStatus::completed, an,
                                  later);
    // These checks show that the changes took effect, without which the restores below would prove
    // nothing.
    ASSERT_TRUE(poll().isClosed);
    ASSERT_EQ(poll().options[1].voterIds, QStringList{an});
    ASSERT_EQ(task().status, TaskStatus::completed);

    // Restoring must bring back the vote for a from 1000 although b was cast at 2000, so the rule
    // that the latest vote wins can't apply to it.
    for (const auto& restore : {vote, close, status})
        restore();
    EXPECT_FALSE(poll().isClosed);
    EXPECT_EQ(poll().options[0].voterIds, QStringList{an});
    EXPECT_TRUE(poll().options[1].voterIds.isEmpty());
    EXPECT_EQ(task().status, TaskStatus::pending);
    EXPECT_FALSE(task().completedBy);

    // At 3000 this vote is newer than the restored one and would move the voter to b if failed
    // sends counted.
    platform::matrix::TimelineItem failed = itemOf(messageEvent("$fv", "@an:x", voteContent(voteBody("poll1", {"b"})), 3000));
    failed.status = platform::matrix::TimelineItem::Status::Failed;
    relayPass({failed}, context_);
    EXPECT_EQ(poll().options[0].voterIds, QStringList{an});
}

TEST_F(TimelineAnnotationsTest, AnUnreadableRelayMessageIsReadAgainOnceDecrypted)
{
    const Json encrypted = messageEvent("$e1", "@bo:x", {{"algorithm", "m.megolm.v1.aes-sha2"}}, 1000, "m.room.encrypted");
    std::vector<platform::matrix::TimelineItem> items{itemOf(encrypted)};
    relayPass(items, context_);
    // An event that can't be read yet must not be marked as examined, or the next pass would skip
    // it and the vote would be lost.
    EXPECT_FALSE(annotations_.wasExamined(QStringLiteral("$e1")));
    // The same event id comes back with its decrypted content, as when a key arrives late.
    items[0] = itemOf(encrypted, messageEvent("$e1", "@bo:x", voteContent(voteBody("poll1", {"a"}))));
    relayPass(items, context_);
    EXPECT_TRUE(annotations_.wasExamined(QStringLiteral("$e1")));
    EXPECT_EQ(poll().options[0].voterIds, QStringList{QStringLiteral("@bo:x")});
}

TEST_F(TimelineAnnotationsTest, TheExaminedSetIsEmptiedAboveItsBoundAndClearForgetsEverything)
{
    std::vector<Json> events;
    // 2001 ids are enough to exceed the bound. Even the first one is then forgotten, which costs a
    // second reading at most but keeps the set from growing without end.
    for (int i = 0; i < 2001; ++i)
        events.push_back(messageEvent("$x" + std::to_string(i), "@bo:x", textContent("chào")));
    pass(events);
    EXPECT_FALSE(annotations_.wasExamined(QStringLiteral("$x0")));

    pass({messageEvent("$v", "@bo:x", voteContent(voteBody("poll1", {"a"})))});
    // Recorded under the task id with an empty event id, so clear() has to drop entries that came
    // in this way as well as those from the pass.
    annotations_.recordTaskUpdate(QString::fromStdString(testing::kRoomId), QStringLiteral("task1"), {},
                                  TaskStatus::completed, QStringLiteral("@bo:x"));
    annotations_.clear();
    EXPECT_FALSE(annotations_.wasExamined(QStringLiteral("$v")));
    EXPECT_TRUE(poll().options[0].voterIds.isEmpty());
    EXPECT_EQ(task().status, TaskStatus::pending);
}

} // namespace
} // namespace tessaly::core
