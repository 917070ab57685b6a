/*
 * Checks the small messages that change a poll or a task after it was sent: votes, closings,
 * status changes and notes. A writer returns a content object and a body made of a marker and that
 * same object as text; the readers take the body and the relay's event id and give back the parts,
 * or nothing. A last test sorts bodies into polls, tasks and relays, for which relayKindOf also
 * looks at the content.
 */
#include "core/veska/matrix_poll.h"
#include "core/veska/poll_task_markers.h"
#include "core/veska/poll_task_relays.h"

#include "tests/core/veska/json_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessaly::core {
namespace {

using test::keysOf;

// The 5 ms check that the decimals are padded: they must be written as .005 and not as .5.
const QDateTime kAt(QDate(2026, 3, 10), QTime(9, 15, 0, 5));

TEST(PollTaskRelaysTest, EachUpdateIsItsMarkerAndCompactObjectWithTheObjectAsContent)
{
    const TaskNote note{QStringLiteral("note_1"), QStringLiteral("@an:x"), QStringLiteral("An"),
                        QStringLiteral("xong"), kAt};
    // Each row pairs a message with the marker and the key order expected of it. Status and note
    // updates share the [TASK_UPDATE] text and differ in the sign before it and in one key.
    const struct {
        const char* name;
        RelayMessage message;
        const char* marker;
        std::vector<std::string> keys;
    } cases[] = {
        {"vote", pollVoteMessage("p1", "$p", "@an:x", "An", {"opt_1", "opt_2"}), "🗳️ [POLL_VOTE]: ",
         {"type", "poll_id", "poll_event_id", "voter_id", "voter_name", "selected_options"}},
        {"close", pollCloseMessage("p1", "$p", "@an:x", kAt), "🔒 [POLL_CLOSE]: ",
         {"type", "poll_id", "poll_event_id", "closed_by", "closed_at"}},
        {"status", taskStatusMessage("t1", "$t", TaskStatus::inProgress, "@an:x", kAt), "📋 [TASK_UPDATE]: ",
         {"type", "task_id", "task_event_id", "status", "updated_by", "updated_at"}},
        {"note", taskNoteMessage("t1", "$t", note, "@an:x", kAt), "📝 [TASK_UPDATE]: ",
         {"type", "task_id", "task_event_id", "note", "updated_by", "updated_at"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(keysOf(c.message.content), c.keys) << c.name;
        // dump without an indent gives one line without spaces, so this fixes the exact text after
        // the marker and ties body and content to the same object.
        EXPECT_EQ(c.message.body, QString::fromUtf8(c.marker) + QString::fromStdString(c.message.content.dump()))
            << c.name;
    }
    // From here on the rows are picked by position, 0 for the vote up to 3 for the note, so a new
    // row belongs at the end of the table.
    EXPECT_EQ(cases[0].message.content["selected_options"], ModelJson::parse(R"(["opt_1","opt_2"])"));
    EXPECT_EQ(cases[1].message.content["closed_at"], "2026-03-10T09:15:00.005");
    EXPECT_EQ(cases[2].message.content["status"], "inProgress");
    EXPECT_EQ(keysOf(cases[3].message.content["note"]),
              (std::vector<std::string>{"id", "authorId", "authorName", "text", "createdAt"}));
    // A vote for nothing still writes its list, as an empty array; the key is not left out.
    EXPECT_EQ(pollVoteMessage("p1", "$p", "@an:x", "An", {}).content["selected_options"], ModelJson::array());
}

TEST(PollTaskRelaysTest, WrittenUpdatesReadBack)
{
    // The poll's event id is written as an empty text, which is not the same as missing: the
    // reader must not put "$relay" in its place.
    const auto vote = readPollRelay(pollVoteMessage("p1", "", "@an:x", "An", {"opt_2"}).body, "$relay");
    ASSERT_TRUE(vote);
    EXPECT_FALSE(vote->isClose);
    EXPECT_EQ(vote->pollId, QStringLiteral("p1"));
    EXPECT_TRUE(vote->pollEventId.isEmpty()) << "an empty id that is written stays empty";
    EXPECT_EQ(vote->selection, QStringList{"opt_2"});

    // The poll id is empty here, and the closing is still read, with the event id to name its
    // poll.
    const auto close = readPollRelay(pollCloseMessage("", "$p", "@an:x", kAt).body, "$relay");
    ASSERT_TRUE(close);
    EXPECT_TRUE(close->isClose);
    EXPECT_EQ(close->pollEventId, QStringLiteral("$p"));

    // A status update carries no note, and the note update further down carries no status, so each
    // leaves the other part unset.
    const auto status = readTaskUpdateRelay(taskStatusMessage("t1", "$t", TaskStatus::cancelled, "@an:x", kAt).body,
                                            "$relay");
    ASSERT_TRUE(status);
    EXPECT_EQ(status->taskId, QStringLiteral("t1"));
    EXPECT_EQ(status->taskEventId, QStringLiteral("$t"));
    EXPECT_EQ(status->status, TaskStatus::cancelled);
    EXPECT_FALSE(status->note);

    const TaskNote note{QStringLiteral("note_1"), QStringLiteral("@an:x"), QStringLiteral("An"),
                        QStringLiteral("xong"), kAt};
    const auto noted = readTaskUpdateRelay(taskNoteMessage("t1", "$t", note, "@an:x", kAt).body, "$relay");
    // Both levels are asserted because the lines below reach through the update into its note.
    ASSERT_TRUE(noted && noted->note);
    EXPECT_FALSE(noted->status);
    EXPECT_EQ(noted->note->id, note.id);
    EXPECT_EQ(noted->note->authorId, note.authorId);
    EXPECT_EQ(noted->note->createdAt, kAt);
}

TEST(PollTaskRelaysTest, AMissingTargetEventIdIsTheRelaysOwn)
{
    // No poll_event_id is written, so the reader uses the id it was given for the relay itself.
    // The number 1 in the selection becomes the text "1", as voter ids do in a poll.
    const auto vote = readPollRelay(R"(🗳️ [POLL_VOTE]: {"type":"poll_vote","poll_id":"p1","selected_options":[1]})",
                                    "$relay");
    ASSERT_TRUE(vote);
    EXPECT_EQ(vote->pollEventId, QStringLiteral("$relay"));
    EXPECT_EQ(vote->selection, QStringList{"1"});
    // There is no marker here, only an object after a word of text, and it is still read. The
    // missing task_id gives an empty id and does not make the update fail.
    const auto update = readTaskUpdateRelay(R"(xem {"type":"task_update","status":"DONE"})", "$relay");
    ASSERT_TRUE(update);
    EXPECT_TRUE(update->taskId.isEmpty());
    EXPECT_EQ(update->taskEventId, QStringLiteral("$relay"));
    EXPECT_EQ(update->status, TaskStatus::completed);
}

TEST(PollTaskRelaysTest, MalformedUpdatesSayNothing)
{
    // Besides broken JSON, the rows put a wrong type in an id, an event id or the selection, and
    // each of these refuses the whole relay. The second row lacks its closing brace, and the last
    // is a valid array instead of an object.
    const char* polls[] = {
        "🗳️ [POLL_VOTE]: không phải JSON",
        R"(🗳️ [POLL_VOTE]: {"type":"poll_vote")",
        R"(🗳️ [POLL_VOTE]: {"type":"poll_vote","poll_id":1,"selected_options":[]})",
        R"(🗳️ [POLL_VOTE]: {"type":"poll_vote","poll_id":"p1","poll_event_id":2,"selected_options":[]})",
        R"(🗳️ [POLL_VOTE]: {"type":"poll_vote","poll_id":"p1","selected_options":"opt_1"})",
        R"(🔒 [POLL_CLOSE]: {"type":"poll_close","poll_id":["p1"]})",
        R"(🗳️ [POLL_VOTE]: ["poll_vote"])",
    };
    for (const char* body : polls)
        EXPECT_FALSE(readPollRelay(QString::fromUtf8(body), "$relay")) << body;
    // As with polls, an id of the wrong type refuses the update even though its status could be
    // read.
    const char* tasks[] = {
        "📋 [TASK_UPDATE]: hỏng",
        R"(📋 [TASK_UPDATE]: {"type":"task_update","task_id":5,"status":"done"})",
        R"(📋 [TASK_UPDATE]: {"type":"task_update","task_event_id":{},"status":"done"})",
    };
    for (const char* body : tasks)
        EXPECT_FALSE(readTaskUpdateRelay(QString::fromUtf8(body), "$relay")) << body;

    // A close reads no selection; a status that is no text, or a broken
    // note, leaves the rest of the update standing.
    EXPECT_TRUE(readPollRelay(R"({"type":"poll_close","poll_id":"p1","selected_options":7})", "$r"));
    // The note's text is a number, which would throw when read as a note. Only the note is
    // dropped, and "done" still arrives as completed.
    const auto partial = readTaskUpdateRelay(
        R"(📋 [TASK_UPDATE]: {"type":"task_update","task_id":"t1","status":"done","note":{"text":7}})", "$r");
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->status, TaskStatus::completed);
    EXPECT_FALSE(partial->note);
    const auto numberStatus = readTaskUpdateRelay(R"({"type":"task_update","task_id":"t1","status":3})", "$r");
    ASSERT_TRUE(numberStatus);
    // The status stays unset and does not become pending, as an unknown word would; otherwise a
    // faulty update could set a finished task back.
    EXPECT_FALSE(numberStatus->status);
}

TEST(PollTaskRelaysTest, BodiesAreRecognisedByTheirMarkersAndClosingQuotes)
{
    MatrixPoll poll;
    poll.question = QStringLiteral("Q");
    MatrixTask task;
    task.title = QStringLiteral("T");
    // The columns after the content say what each of the three checks must answer. The third row
    // has no opening brace and is still taken for a poll, so recognising a body asks less than
    // parsing it. The closing quote after "poll" matters: without it, "poll_vote" and "poll_close"
    // would match as polls too. In the rows with a plain greeting the content alone decides, and a
    // type that is a number decides nothing.
    const struct {
        QString body;
        ModelJson content;
        bool poll;
        bool task;
        RelayKind relay;
    } cases[] = {
        {poll.encodeToMessageBody(), {}, true, false, RelayKind::none},
        {R"(x {"type":"poll","poll":{}})", {}, true, false, RelayKind::none},
        {R"(x "poll":{"question":"Q"})", {}, true, false, RelayKind::none},
        {task.encodeToMessageBody(), {}, false, true, RelayKind::none},
        {R"({"type":"task"})", {}, false, true, RelayKind::none},
        {pollVoteMessage("p", "", "@a:x", "A", {}).body, pollVoteMessage("p", "", "@a:x", "A", {}).content, false, false,
         RelayKind::pollVote},
        // Only its content makes a vote: texts that look like one are messages.
        {pollVoteMessage("p", "", "@a:x", "A", {}).body, {}, false, false, RelayKind::none},
        {R"({"type":"poll_vote"})", {}, false, false, RelayKind::none},
        {pollCloseMessage("p", "", "@a:x", kAt).body, {}, false, false, RelayKind::pollClose},
        {R"({"type":"poll_close"})", {}, false, false, RelayKind::pollClose},
        {taskStatusMessage("t", "", TaskStatus::completed, "@a:x", kAt).body, {}, false, false, RelayKind::taskUpdate},
        {R"({"type":"task_update"})", {}, false, false, RelayKind::taskUpdate},
        {"xin chào", ModelJson{{"type", "poll_vote"}}, false, false, RelayKind::pollVote},
        {"xin chào", ModelJson{{"type", "poll_close"}}, false, false, RelayKind::pollClose},
        {"xin chào", ModelJson{{"type", "task_update"}}, false, false, RelayKind::taskUpdate},
        {"xin chào", ModelJson{{"type", 7}}, false, false, RelayKind::none},
        {"[ghi chú] \"poll\"", {}, false, false, RelayKind::none},
    };
    // All three checks run on each row, so a body that one of them claims by mistake fails here
    // even if the right one claims it as well.
    for (const auto& c : cases) {
        EXPECT_EQ(isPollMessageBody(c.body), c.poll) << c.body.toStdString();
        EXPECT_EQ(isTaskMessageBody(c.body), c.task) << c.body.toStdString();
        EXPECT_EQ(relayKindOf(c.body, c.content), c.relay) << c.body.toStdString();
    }
}

} // namespace
} // namespace tessaly::core
