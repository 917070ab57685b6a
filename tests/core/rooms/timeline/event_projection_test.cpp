/*
 * Checks how single room events turn into timeline messages. Most tests are tables whose rows give
 * an event as JSON, its decrypted form if there is one, and the expected type and body; a shared
 * runner projects each row and compares. Tests about trust, send status and encrypted rooms build
 * their items by hand, as those are not part of the event JSON. Caches, store and context belong
 * to the fixture and last for one test, so later rows can see what earlier ones left. The last
 * test covers the quote removal by itself.
 */
#include "core/rooms/timeline/message_text.h"
#include "tests/core/rooms/timeline/projection_fixture.h"

#include <functional>

namespace tessaly::core {
namespace {

using testing::Json;
using testing::messageEvent;
using testing::syncEvent;

// The tables repeat this text as a literal, because their body column is a plain C string; a new
// wording has to be changed in both places.
const QString kUndecryptable = QStringLiteral("🔒 Tin nhắn chưa thể giải mã");

// One event of a family and what its row must show; `more` checks the rest.
struct Case {
    const char* name;
    // JSON text that run parses; a syntax error in it throws there and ends the test.
    const char* event;
    // A null pointer means that no decrypted event exists, which run hands on as a JSON null and
    // not as an empty object.
    const char* decrypted;
    MessageType type;
    // UTF-8 text, compared with the whole body and not with a part of it.
    const char* body;
    // May stay empty. An ASSERT inside it returns from the lambda alone, so the rows after it
    // still run.
    std::function<void(const TimelineMessage&)> more = {};
};

class EventProjectionTest : public testing::ProjectionTest {
protected:
    // Projects the rows in the order given, against the same caches and store. A row that reuses
    // an event id can therefore depend on the rows before it.
    void run(const std::vector<Case>& cases)
    {
        for (const Case& c : cases) {
            // Adds the row's name to a failure message, which would otherwise point at the same
            // few lines for each row.
            SCOPED_TRACE(c.name);
            const TimelineMessage message =
                project(Json::parse(c.event), c.decrypted ? Json::parse(c.decrypted) : Json(nullptr));
            EXPECT_EQ(message.type, c.type);
            EXPECT_EQ(message.body, QString::fromUtf8(c.body));
            EXPECT_EQ(message.id, message.eventId);
            if (c.more)
                c.more(message);
        }
    }
};

// Events are written as a room sends them; the sender is An unless told.
#define EV(id, content) R"({"event_id":")" id R"(","type":"m.room.message","sender":"@an:x","origin_server_ts":1000,"content":)" content "}"
// The pieces are joined as adjacent string literals, so id, type and content must be literals
// themselves. In a raw string \n stays two characters, and it is the JSON parser that makes a line
// break of it.
#define EV_T(id, type, content) R"({"event_id":")" id R"(","type":")" type R"(","sender":"@an:x","origin_server_ts":1000,"content":)" content "}"

TEST_F(EventProjectionTest, TextMessages)
{
    // For $t3 the HTML wins over the plain body, and its reply block is cut off. In $t7 each
    // member has the wrong type and reads as missing: msgtype 7 falls back to text, body 5 gives
    // the undecryptable text, and the relation yields neither reply nor thread.
    run({
        {"plain", EV("$t1", R"({"msgtype":"m.text","body":"xin chào"})"), nullptr, MessageType::text, "xin chào",
         [](const TimelineMessage& m) {
             EXPECT_EQ(m.senderName, QStringLiteral("An"));
             // The flags are joined into one check, so a failure tells that one of them is set but
             // not which.
             EXPECT_FALSE(m.isMe || m.isEncrypted || m.isRedacted || m.isSystemNotice);
             EXPECT_EQ(m.status, MessageStatus::synced);
             // The origin_server_ts of 1000 counts milliseconds, so the time is one second after
             // the epoch.
             EXPECT_EQ(m.timestamp, QDateTime::fromMSecsSinceEpoch(1000));
         }},
        {"a message that speaks of decryption is shown as written",
         EV("$t2", R"({"msgtype":"m.text","body":"Tôi unable to decrypt file PDF này"})"), nullptr, MessageType::text,
         "Tôi unable to decrypt file PDF này"},
        {"HTML after the reply block", EV("$t3", R"({"msgtype":"m.text","body":"> <@bo:x> hỏi\n\nđáp đậm",
            "format":"org.matrix.custom.html",
            "formatted_body":"<mx-reply><blockquote>hỏi</blockquote></mx-reply><p>đáp <b>đậm</b></p>"})"),
         nullptr, MessageType::text, "<p>đáp <b>đậm</b></p>"},
        {"plain answer after the reply block", EV("$t4", R"({"msgtype":"m.text","body":"> <@bo:x> hỏi\n\nđáp",
            "formatted_body":"<mx-reply><blockquote>hỏi</blockquote></mx-reply>đáp"})"),
         nullptr, MessageType::text, "đáp"},
        {"in reply to header", EV("$t5", R"({"msgtype":"m.text","body":"In reply to <@bo:x>\nđây là câu trả lời"})"),
         nullptr, MessageType::text, "đây là câu trả lời"},
        {"no msgtype reads as text", EV("$t6", R"({"body":"không loại"})"), nullptr, MessageType::text, "không loại"},
        {"malformed members", EV("$t7", R"({"msgtype":7,"body":5,"m.relates_to":"x","info":[]})"), nullptr,
         MessageType::text, "🔒 Tin nhắn chưa thể giải mã",
         [](const TimelineMessage& m) { EXPECT_FALSE(m.replyToEventId || m.threadRootId || m.mediaUrl); }},
    });
}

TEST_F(EventProjectionTest, NoticeEmoteAndLocation)
{
    // The body passes through unchanged for these kinds; an emote, for one, does not get the
    // sender's name put in front.
    run({
        {"notice", EV("$n1", R"({"msgtype":"m.notice","body":"bot nói"})"), nullptr, MessageType::notice, "bot nói"},
        {"emote", EV("$e1", R"({"msgtype":"m.emote","body":"vẫy tay"})"), nullptr, MessageType::emote, "vẫy tay"},
        {"location", EV("$l1", R"({"msgtype":"m.location","body":"Hà Nội","geo_uri":"geo:21.0,105.8"})"), nullptr,
         MessageType::location, "Hà Nội"},
    });
}

TEST_F(EventProjectionTest, MediaMessages)
{
    // The numbers in info are not converted: in $i2 the width "10" is a string and the height 1.5
    // is not whole, so both stay unset. A sticker with no body gets the word Sticker. An unknown
    // msgtype becomes an image if it has a media url and stays unknown if not.
    run({
        {"image with its info", EV("$i1", R"({"msgtype":"m.image","body":"a.png","url":"mxc://hs/abc",
            "info":{"w":10,"h":20,"size":30,"mimetype":"image/png","thumbnail_url":"mxc://hs/th"}})"),
         nullptr, MessageType::image, "a.png",
         [](const TimelineMessage& m) {
             EXPECT_EQ(m.mediaUrl, QStringLiteral("https://hs/_matrix/media/r0/download/hs/abc"));
             EXPECT_EQ(m.thumbnailUrl, QStringLiteral("https://hs/_matrix/media/r0/download/hs/th"));
             EXPECT_EQ(m.width, 10);
             EXPECT_EQ(m.height, 20);
             EXPECT_EQ(m.size, 30);
             EXPECT_EQ(m.mimetype, QStringLiteral("image/png"));
         }},
        {"image info of the wrong types", EV("$i2", R"({"msgtype":"m.image","body":"b","url":7,
            "info":{"w":"10","h":1.5,"mimetype":3}})"),
         nullptr, MessageType::image, "b",
         [](const TimelineMessage& m) { EXPECT_FALSE(m.mediaUrl || m.width || m.height || m.mimetype); }},
        {"voice message", EV("$v1", R"({"msgtype":"m.audio","body":"Voice message","url":"mxc://hs/v",
            "org.matrix.msc1767.audio":{"duration":3500,"waveform":[512,"abc",2048]},"org.matrix.msc3245.voice":{}})"),
         nullptr, MessageType::audio, "Voice message",
         [](const TimelineMessage& m) {
             // The voice block in this event is an empty object, so no member inside it can be
             // required.
             EXPECT_TRUE(m.isVoiceMessage);
             EXPECT_EQ(m.audioDurationMs, 3500);
             // Samples are divided by 1024 and capped at 1: 512 gives 0.5, and 2048 gives 2, cut
             // to 1.0. The string between them is dropped, which leaves two values.
             EXPECT_EQ(m.audioWaveform, (QList<double>{0.5, 1.0}));
         }},
        {"video", EV("$v2", R"({"msgtype":"m.video","body":"c.mp4","url":"mxc://hs/c"})"), nullptr,
         MessageType::video, "c.mp4"},
        {"sticker with a url", EV_T("$s1", "m.sticker", R"({"body":"mèo","url":"mxc://hs/cat"})"), nullptr,
         MessageType::sticker, "mèo"},
        {"sticker without a body", EV_T("$s2", "m.sticker", R"({"url":"mxc://hs/cat"})"), nullptr,
         MessageType::sticker, "Sticker"},
        {"unknown msgtype with a url", EV("$u1", R"({"msgtype":"x.custom","body":"d","url":"mxc://hs/d"})"), nullptr,
         MessageType::image, "d"},
        {"unknown msgtype without media", EV("$u2", R"({"msgtype":"x.custom","body":"e"})"), nullptr,
         MessageType::unknown, "e"},
    });
}

TEST_F(EventProjectionTest, MediaOutsideTheHomeserverIsNeverFetched)
{
    // The rows keep their type and body, so such a message still shows, just without media.
    run({
        {"http image", EV("$h1", R"({"msgtype":"m.image","body":"x","url":"https://evil.example/x.png",
            "info":{"thumbnail_url":"http://evil.example/t.png"}})"),
         nullptr, MessageType::image, "x",
         [](const TimelineMessage& m) { EXPECT_FALSE(m.mediaUrl || m.thumbnailUrl); }},
        {"file url of another scheme", EV("$h2", R"({"msgtype":"m.file","body":"y.pdf","file":{"url":"file:///etc/passwd"}})"),
         nullptr, MessageType::file, "y.pdf", [](const TimelineMessage& m) { EXPECT_FALSE(m.mediaUrl); }},
    });
    // An unset mediaUrl would not show whether the resolver had been asked. The counter does, and
    // it covers both rows: an address that is not mxc has to be turned down before the call.
    EXPECT_EQ(mediaUrlCalls_, 0);
}

TEST_F(EventProjectionTest, FileAttachments)
{
    // An m.file becomes an image, video or audio row if its name or MIME type says so. The capital
    // HEIC ending counts, video/mp4 is enough for a name with no ending, and .mp3 decides when the
    // MIME type application/x says nothing useful. A PDF matches none of these and stays a file.
    run({
        {"capital HEIC name is an image", EV("$f1", R"({"msgtype":"m.file","body":"ẢNH.HEIC","url":"mxc://hs/f1"})"),
         nullptr, MessageType::image, "ẢNH.HEIC"},
        {"video by MIME type", EV("$f2", R"({"msgtype":"m.file","body":"report","info":{"mimetype":"video/mp4"}})"),
         nullptr, MessageType::video, "report"},
        {"audio by name", EV("$f3", R"({"msgtype":"m.file","body":"song.mp3","info":{"mimetype":"application/x"}})"),
         nullptr, MessageType::audio, "song.mp3"},
        {"a document", EV("$f4", R"({"msgtype":"m.file","body":"hồ sơ","filename":"doc.pdf",
            "info":{"mimetype":"application/pdf","size":99},"url":"mxc://hs/doc"})"),
         nullptr, MessageType::file, "hồ sơ",
         [](const TimelineMessage& m) {
             // Body and filename differ here, which shows that the caption does not replace the
             // name.
             EXPECT_EQ(m.filename, QStringLiteral("doc.pdf"));
             EXPECT_EQ(m.size, 99);
             EXPECT_EQ(m.mediaUrl, QStringLiteral("https://hs/_matrix/media/r0/download/hs/doc"));
         }},
        {"encrypted file and its block", EV("$f5", R"({"msgtype":"m.file","body":"a.bin","file":{"url":"mxc://hs/enc"},
            "org.matrix.msc1767.file":{"name":"a.bin","mimetype":"application/zip"}})"),
         nullptr, MessageType::file, "a.bin",
         [](const TimelineMessage& m) {
             // An encrypted attachment has its address inside the file object, and the content has
             // no url of its own.
             EXPECT_EQ(m.mediaUrl, QStringLiteral("https://hs/_matrix/media/r0/download/hs/enc"));
             EXPECT_EQ(m.filename, QStringLiteral("a.bin"));
             // This type stands in the msc1767 block alone, so it proves that the block is read.
             // The name could not, as the body is the same.
             EXPECT_EQ(m.mimetype, QStringLiteral("application/zip"));
         }},
    });
}

TEST_F(EventProjectionTest, PollAndTaskMessages)
{
    // Poll and task travel as JSON behind a marker in the body. The body stays whole, marker
    // included, and the parsed object is set beside it. If the JSON is broken, as in $p2, the row
    // stays a text with no poll.
    run({
        {"poll", EV("$p1", R"({"msgtype":"m.text","body":"📊 [POLL_DATA]: {\"type\":\"poll\",\"poll\":{\"id\":\"poll1\",\"question\":\"Ăn gì?\",\"options\":[{\"id\":\"opt_1\",\"text\":\"Phở\"}]}}"})"),
         nullptr, MessageType::poll, "📊 [POLL_DATA]: {\"type\":\"poll\",\"poll\":{\"id\":\"poll1\",\"question\":\"Ăn gì?\",\"options\":[{\"id\":\"opt_1\",\"text\":\"Phở\"}]}}",
         [](const TimelineMessage& m) {
             // Stops the lambda here, since the lines below would otherwise read an empty
             // optional.
             ASSERT_TRUE(m.poll);
             // The payload names no creator, so id and name come from the sender of the event.
             EXPECT_EQ(m.poll->creatorId, QStringLiteral("@an:x"));
             EXPECT_EQ(m.poll->creatorName, QStringLiteral("An"));
             EXPECT_EQ(m.poll->eventId, QStringLiteral("$p1"));
             EXPECT_FALSE(m.poll->isClosed);
         }},
        {"malformed poll", EV("$p2", R"({"msgtype":"m.text","body":"📊 [POLL_DATA]: {hỏng"})"), nullptr,
         MessageType::text, "📊 [POLL_DATA]: {hỏng", [](const TimelineMessage& m) { EXPECT_FALSE(m.poll); }},
        {"task", EV("$k1", R"({"msgtype":"m.text","body":"📋 [NHIỆM VỤ]: Báo cáo\n[TASK_DATA]: {\"type\":\"task\",\"task\":{\"id\":\"task1\",\"title\":\"Báo cáo\"}}"})"),
         nullptr, MessageType::task, "📋 [NHIỆM VỤ]: Báo cáo\n[TASK_DATA]: {\"type\":\"task\",\"task\":{\"id\":\"task1\",\"title\":\"Báo cáo\"}}",
         [](const TimelineMessage& m) {
             ASSERT_TRUE(m.task);
             // The payload has neither room nor event id; both come from the projected event and
             // its context.
             EXPECT_EQ(m.task->roomId, QStringLiteral("!room:x"));
             EXPECT_EQ(m.task->eventId, QStringLiteral("$k1"));
             EXPECT_EQ(m.task->status, TaskStatus::pending);
         }},
        {"poll arriving with voters", EV("$p3", R"({"msgtype":"m.text","body":"📊 [POLL_DATA]: {\"poll\":{\"id\":\"poll3\",\"creatorId\":\"@eve:x\",\"options\":[{\"id\":\"a\",\"voterIds\":[\"@bo:x\"],\"voterNames\":[\"Bơ\"]}]}}"})"),
         nullptr, MessageType::poll, "📊 [POLL_DATA]: {\"poll\":{\"id\":\"poll3\",\"creatorId\":\"@eve:x\",\"options\":[{\"id\":\"a\",\"voterIds\":[\"@bo:x\"],\"voterNames\":[\"Bơ\"]}]}}",
         [](const TimelineMessage& m) {
             ASSERT_TRUE(m.poll);
             // The count has to be right before options[0] is read.
             ASSERT_EQ(m.poll->options.size(), 1);
             EXPECT_TRUE(m.poll->options[0].voterIds.isEmpty()) << "voters come from vote messages only";
             EXPECT_TRUE(m.poll->options[0].voterNames.isEmpty());
             // The payload claims @eve:x, but the sender of the event wins. Otherwise anyone could
             // post a poll in another member's name.
             EXPECT_EQ(m.poll->creatorId, QStringLiteral("@an:x"));
         }},
        {"task naming another creator and its own state", EV("$k3", R"({"msgtype":"m.text","body":"[TASK_DATA]: {\"type\":\"task\",\"task\":{\"id\":\"t3\",\"creatorId\":\"@eve:x\",\"creatorName\":\"Sếp\",\"status\":\"completed\",\"completedBy\":\"@eve:x\",\"notes\":[{\"id\":\"n\",\"authorId\":\"@eve:x\"}]}}"})"),
         nullptr, MessageType::task, "[TASK_DATA]: {\"type\":\"task\",\"task\":{\"id\":\"t3\",\"creatorId\":\"@eve:x\",\"creatorName\":\"Sếp\",\"status\":\"completed\",\"completedBy\":\"@eve:x\",\"notes\":[{\"id\":\"n\",\"authorId\":\"@eve:x\"}]}}",
         [](const TimelineMessage& m) {
             ASSERT_TRUE(m.task);
             EXPECT_EQ(m.task->creatorId, QStringLiteral("@an:x")) << "the sender made it";
             EXPECT_EQ(m.task->creatorName, QStringLiteral("An"));
             // The payload says completed, yet a task starts as pending: status, completedBy and
             // notes from the message that creates it are not taken over.
             EXPECT_EQ(m.task->status, TaskStatus::pending);
             EXPECT_FALSE(m.task->completedBy);
             EXPECT_TRUE(m.task->notes.isEmpty());
         }},
        {"task with a poll body part", EV("$k2", R"({"msgtype":"m.text","body":"[TASK_DATA]: {\"type\":\"task\",\"task\":{\"id\":\"t2\",\"poll\":{}}}"})"),
         nullptr, MessageType::task, "[TASK_DATA]: {\"type\":\"task\",\"task\":{\"id\":\"t2\",\"poll\":{}}}"},
    });
}

// Our echo has no sender until the sync: it is still ours, and so is the
// task it makes, in a clear room and an encrypted one; a synced event
// without a sender is nobody's.
TEST_F(EventProjectionTest, AnEchoStillBeingSentIsOursAndSoIsItsTask)
{
    // The event is written with a sender and an id, and both are removed for each pass below.
    const Json task = messageEvent(
        "$k9", "@an:x",
        {{"msgtype", "m.text"},
         {"body", "📋 [NHIỆM VỤ]: Gửi\n[TASK_DATA]: {\"type\":\"task\",\"task\":{\"id\":\"t9\",\"title\":\"Gửi\"}}"}});
    using Status = platform::matrix::TimelineItem::Status;
    // Two kinds of room times four states gives eight passes, and ownership must come out the same
    // in both rooms.
    for (const bool encrypted : {false, true}) {
        syncRoom(encrypted);
        for (const Status status : {Status::Sending, Status::Sent, Status::Failed, Status::Synced}) {
            // A fresh copy, because the lines below change the item.
            platform::matrix::TimelineItem item = testing::itemOf(task);
            item.event.sender.clear();
            item.event.eventId.clear();
            item.status = status;
            // The item has the same empty id in each pass, so nothing remembered from the pass
            // before may answer for it.
            context_.memo = {};
            const TimelineMessage message = core::eventToMessage(item, context_);
            // Sending, Sent and Failed all count as an echo, so a message that could not be sent
            // is still ours.
            const bool echo = status != Status::Synced;
            // The state is streamed as a number because a scoped enum has no output operator of
            // its own.
            EXPECT_EQ(message.isMe, echo) << encrypted << int(status);
            ASSERT_TRUE(message.task) << encrypted << int(status);
            // With no sender and no echo there is nobody to name, so the creator stays an empty
            // string.
            EXPECT_EQ(message.task->creatorId, echo ? testing::kOwnId : QString()) << encrypted << int(status);
        }
    }
}

TEST_F(EventProjectionTest, RedactedEditedAndRepliedMessages)
{
    // A redacted event has empty content, so its text is a fixed notice and the sign for it is
    // redacted_because. An edit keeps its own fallback body with the asterisk and just names the
    // event it replaces; m.new_content is not put in its place here.
    run({
        {"redacted", R"({"event_id":"$r1","type":"m.room.message","sender":"@an:x","origin_server_ts":1000,"content":{},
            "unsigned":{"redacted_because":{"type":"m.room.redaction","sender":"@an:x"}}})",
         nullptr, MessageType::redacted, "Tin nhắn đã bị thu hồi",
         [](const TimelineMessage& m) { EXPECT_TRUE(m.isRedacted); }},
        {"edit", EV("$ed1", R"({"msgtype":"m.text","body":"* đã sửa","m.new_content":{"msgtype":"m.text","body":"đã sửa"},
            "m.relates_to":{"rel_type":"m.replace","event_id":"$t1"}})"),
         nullptr, MessageType::text, "* đã sửa",
         [](const TimelineMessage& m) { EXPECT_EQ(m.editedEventId, QStringLiteral("$t1")); }},
        {"reply", EV("$re1", R"({"msgtype":"m.text","body":"> <@bo:x> hỏi\n\nđáp","m.relates_to":{"m.in_reply_to":{"event_id":"$q"}}})"),
         nullptr, MessageType::text, "đáp",
         [](const TimelineMessage& m) {
             EXPECT_EQ(m.replyToEventId, QStringLiteral("$q"));
             EXPECT_FALSE(m.threadRootId);
         }},
        {"thread reply that also replies", EV("$re2", R"({"msgtype":"m.text","body":"trong luồng",
            "m.relates_to":{"rel_type":"m.thread","event_id":"$root","m.in_reply_to":{"event_id":"$q2"}}})"),
         nullptr, MessageType::text, "trong luồng",
         [](const TimelineMessage& m) {
             // With rel_type m.thread the event_id of the relation is the thread root, while the
             // answered event is still read from m.in_reply_to. The two ids must not be swapped.
             EXPECT_EQ(m.threadRootId, QStringLiteral("$root"));
             EXPECT_EQ(m.replyToEventId, QStringLiteral("$q2"));
         }},
        {"thread root with its summary", R"({"event_id":"$root","type":"m.room.message","sender":"@bo:x","origin_server_ts":5,
            "content":{"msgtype":"m.text","body":"gốc"},
            "unsigned":{"m.relations":{"m.thread":{"latest_event":{"sender":"@an:x","origin_server_ts":0,"content":{"body":"<b>ok</b>"}}}}}})",
         nullptr, MessageType::text, "gốc",
         [](const TimelineMessage& m) {
             // The summary carries no count, which reads as 0.
             EXPECT_EQ(m.threadReplyCount, 0);
             // Built from the display name of the last sender and the body with its tags removed.
             EXPECT_EQ(m.threadLatestReply, QStringLiteral("An: ok"));
             // A timestamp of 0 counts as no time at all, not as the year 1970.
             EXPECT_FALSE(m.threadLatestReplyAt);
             EXPECT_FALSE(m.threadLatestReplyIsMine);
         }},
    });
}

TEST_F(EventProjectionTest, StateEvents)
{
    // The events made with EV_T have no state_key and are still system notices, so the event type
    // is enough. The join text uses the displayname of the event itself. A room name event has no
    // body, so its text falls back to the undecryptable one.
    run({
        {"join", R"({"event_id":"$j1","type":"m.room.member","sender":"@cu:x","state_key":"@cu:x","origin_server_ts":1,
            "content":{"membership":"join","displayname":"Cú"}})",
         nullptr, MessageType::text, "Cú đã tham gia nhóm",
         [](const TimelineMessage& m) {
             EXPECT_TRUE(m.isSystemNotice);
             EXPECT_EQ(m.systemNoticeKind, SystemNoticeKind::joinLeave);
         }},
        {"encryption on", EV_T("$x1", "m.room.encryption", R"({"algorithm":"m.megolm.v1.aes-sha2"})"), nullptr,
         MessageType::text, "🔒 Đã bật mã hóa", [](const TimelineMessage& m) { EXPECT_TRUE(m.isSystemNotice); }},
        {"name change without a body", EV_T("$x2", "m.room.name", R"({"name":"Nhóm"})"), nullptr, MessageType::text,
         "🔒 Tin nhắn chưa thể giải mã", [](const TimelineMessage& m) { EXPECT_TRUE(m.isSystemNotice); }},
    });
}

TEST_F(EventProjectionTest, EncryptedEvents)
{
    // All rows share this event and its id, so their order matters. The failures come first, while
    // no text is known for $c1; the last row has no decrypted form and gets its text from what the
    // row before it left behind.
    const char* encrypted = EV_T("$c1", "m.room.encrypted", R"({"algorithm":"m.megolm.v1.aes-sha2","ciphertext":"AAA"})");
    run({
        {"not decrypted yet", encrypted, nullptr, MessageType::encrypted, "🔒 Tin nhắn chưa thể giải mã",
         [](const TimelineMessage& m) {
             EXPECT_TRUE(m.isEncrypted);
             // Without any decryption result the reason is set to unknown, which differs from the
             // empty value of a readable message.
             EXPECT_EQ(m.decryptionFailureKind, DecryptionFailureKind::unknown);
         }},
        {"earlier index", encrypted,
         EV_T("$c1", "m.room.encrypted", R"({"msgtype":"m.bad.encrypted","body":"** Unable to decrypt **","error":"UNKNOWN_MESSAGE_INDEX"})"),
         MessageType::encrypted, "🔒 Tin nhắn chưa thể giải mã",
         [](const TimelineMessage& m) { EXPECT_EQ(m.decryptionFailureKind, DecryptionFailureKind::earlierIndex); }},
        {"bad MAC", encrypted,
         EV_T("$c1", "m.room.encrypted", R"({"msgtype":"m.bad.encrypted","error_message":"Invalid MAC here"})"),
         MessageType::encrypted, "🔒 Tin nhắn chưa thể giải mã",
         [](const TimelineMessage& m) { EXPECT_EQ(m.decryptionFailureKind, DecryptionFailureKind::integrityFailure); }},
        {"missing key", encrypted,
         EV_T("$c1", "m.room.encrypted", R"({"msgtype":"m.bad.encrypted","error":"UNKNOWN_INBOUND_SESSION"})"),
         MessageType::encrypted, "🔒 Tin nhắn chưa thể giải mã",
         [](const TimelineMessage& m) { EXPECT_EQ(m.decryptionFailureKind, DecryptionFailureKind::missingKey); }},
        {"decrypted", encrypted, EV("$c1", R"({"msgtype":"m.text","body":"bí mật"})"), MessageType::text, "bí mật",
         [](const TimelineMessage& m) {
             // Stays true after decryption, because it tells how the event arrived and not whether
             // it can be read.
             EXPECT_TRUE(m.isEncrypted);
             EXPECT_FALSE(m.decryptionFailureKind);
         }},
        // The decrypted text and kind stay once known.
        {"undecryptable again", encrypted, nullptr, MessageType::text, "bí mật"},
    });
}

TEST_F(EventProjectionTest, DecryptionTrustMarksTheMessage)
{
    using platform::matrix::crypto::SenderTrust;
    // The room has to be encrypted for the last check of this test: in a clear room a clear
    // message is not marked.
    syncRoom(true);
    // Outer and readable event share one id, as they are two forms of the same message.
    const Json outer = messageEvent("$t1", "@an:x", {{"algorithm", "m.megolm.v1.aes-sha2"}}, 1000, "m.room.encrypted");
    const Json readable = messageEvent("$t1", "@an:x", {{"msgtype", "m.text"}, {"body", "chuyển khoản ngay"}});
    struct TrustCase {
        const char* name;
        std::optional<SenderTrust> trust;
        MessageAuthenticity authenticity;
    };
    // An unverified device is shown like a verified one. The unknown device and the key from a
    // backup share one mark. A sender mismatch is missing here because it also hides the text, and
    // has a test of its own.
    const TrustCase cases[] = {
        {"verified device", SenderTrust::verified, MessageAuthenticity::unflagged},
        {"unverified known device", SenderTrust::unverified, MessageAuthenticity::unflagged},
        {"unknown or deleted device", SenderTrust::unknownDevice, MessageAuthenticity::notGuaranteed},
        {"device its owner does not sign", SenderTrust::unsignedDevice, MessageAuthenticity::unsignedDevice},
        {"key from the backup or a forward", SenderTrust::unauthenticated, MessageAuthenticity::notGuaranteed},
    };
    for (const TrustCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases use the same event id, so the memo is emptied to have each trust value judged
        // afresh.
        context_.memo = {};
        const TimelineMessage message = eventToMessage(testing::itemOf(outer, readable, c.trust), context_);
        EXPECT_EQ(message.authenticity, c.authenticity);
        // A mark is a warning only: type and text stay those of the decrypted message.
        EXPECT_EQ(message.type, MessageType::text);
        EXPECT_EQ(message.body, QStringLiteral("chuyển khoản ngay"));
    }
    // No decryption vouches for a clear one: it is marked as such.
    EXPECT_EQ(project(messageEvent("$t2", "@an:x", {{"msgtype", "m.text"}, {"body", "rõ"}})).authenticity,
              MessageAuthenticity::notEncrypted);
}

// Only what came as m.room.encrypted is encrypted; a message the server holds
// in the clear in an encrypted room, under any name, is marked instead.
TEST_F(EventProjectionTest, AClearMessageInAnEncryptedRoomIsMarkedInsteadOfLocked)
{
    using platform::matrix::crypto::SenderTrust;
    using Status = platform::matrix::TimelineItem::Status;
    const Json text = {{"msgtype", "m.text"}, {"body", "chuyển khoản ngay"}};
    const Json sealed = {{"algorithm", "m.megolm.v1.aes-sha2"}, {"ciphertext", "AwgA"}, {"session_id", "s1"}};
    // A removed message has lost its content, so it cannot be told whether it once came in the
    // clear; it gets no mark.
    Json redacted = messageEvent("$r", "@an:x", Json::object());
    redacted["unsigned"] = {{"redacted_because", {{"type", "m.room.redaction"}, {"sender", "@an:x"}}}};
    struct ClearCase {
        const char* name;
        // Chooses between the two contexts, and so between the encrypted room and the clear one.
        bool roomEncrypted;
        Json event;
        Json decrypted;
        Status status;
        MessageAuthenticity authenticity;
        // The expected isEncrypted. It is separate from the mark, since a state event has neither.
        bool locked;
    };
    // Our own clear text gives different results by status. While Sending or Sent it counts as
    // encrypted and has no mark, but the same text that comes back Synced in the clear is marked
    // like anyone else's. State events and removed messages are not marked in an encrypted room.
    const ClearCase cases[] = {
        {"clear, in an encrypted room", true, messageEvent("$c", "@an:x", text), nullptr, Status::Synced,
         MessageAuthenticity::notEncrypted, false},
        {"clear under our own name", true, messageEvent("$o", "@me:x", text), nullptr, Status::Synced,
         MessageAuthenticity::notEncrypted, false},
        {"a clear sticker", true,
         messageEvent("$s", "@an:x", {{"body", "mèo"}, {"url", "mxc://x/m"}}, 1000, "m.sticker"), nullptr,
         Status::Synced, MessageAuthenticity::notEncrypted, false},
        {"encrypted", true, messageEvent("$e", "@an:x", sealed, 1000, "m.room.encrypted"),
         messageEvent("$e", "@an:x", text), Status::Synced, MessageAuthenticity::unflagged, true},
        {"our echo, still on its way", true, messageEvent("$echo", "@me:x", text), nullptr, Status::Sending,
         MessageAuthenticity::unflagged, true},
        {"our echo the server took", true, messageEvent("$took", "@me:x", text), nullptr, Status::Sent,
         MessageAuthenticity::unflagged, true},
        {"a state event", true,
         syncEvent("$topic", "m.room.topic", "@an:x", {{"topic", "Dự án"}}, ""), nullptr, Status::Synced,
         MessageAuthenticity::unflagged, false},
        {"a removed message", true, redacted, nullptr, Status::Synced, MessageAuthenticity::unflagged, false},
        {"clear, in a clear room", false, messageEvent("$p", "@an:x", text), nullptr, Status::Synced,
         MessageAuthenticity::unflagged, false},
    };
    // The context below keeps the address of this room, so the room must outlive it.
    const platform::matrix::Room clearRoom = rooms_.sync("!clear:x", Json{{"state", {{"events", Json::array()}}}});
    ProjectionContext clearContext = contextFor(QStringLiteral("!clear:x"), &clearRoom);
    syncRoom(true);
    for (const ClearCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A reference and not a copy, so that the memo emptied in the next line is the one the
        // projection uses.
        ProjectionContext& context = c.roomEncrypted ? context_ : clearContext;
        context.memo = {};
        // Each case gets the trust value verified, even where nothing was decrypted. The clear
        // rows must be marked all the same, so this value alone does not clear a message.
        platform::matrix::TimelineItem item = testing::itemOf(c.event, c.decrypted, SenderTrust::verified);
        // Set after itemOf, because the item is built without a status argument.
        item.status = c.status;
        const TimelineMessage message = eventToMessage(item, context);
        EXPECT_EQ(message.authenticity, c.authenticity);
        EXPECT_EQ(message.isEncrypted, c.locked);
    }

    // A later encryption event naming no algorithm keeps the room encrypted.
    room_ = std::make_unique<platform::matrix::Room>(rooms_.sync(
        testing::kRoomId, Json{{"state", {{"events", {syncEvent("$off", "m.room.encryption", "@an:x", Json::object(), "")}}}}}));
    // Replacing room_ destroyed the Room that the old context pointed to, so the context has to be
    // built again before it is used.
    context_ = contextFor(QString::fromStdString(testing::kRoomId), room_.get());
    EXPECT_EQ(project(messageEvent("$late", "@an:x", text)).authenticity, MessageAuthenticity::notEncrypted);
}

// The words under another sender's key are a forgery: not even what was read
// of the event before that was known stays.
TEST_F(EventProjectionTest, AKeyOfAnotherSendersDeviceShowsAsADecryptionFailure)
{
    using platform::matrix::crypto::SenderTrust;
    syncRoom(true);
    const Json outer = messageEvent("$f1", "@an:x", {{"algorithm", "m.megolm.v1.aes-sha2"}}, 1000, "m.room.encrypted");
    const Json forged = messageEvent("$f1", "@an:x", {{"msgtype", "m.text"}, {"body", "chuyển khoản ngay"}});
    // Projected without a trust value first, so that the text is accepted and remembered.
    project(outer, forged);
    // Makes sure there is something to remove; if the cache were empty, the checks at the end
    // would pass without proving anything.
    ASSERT_TRUE(caches_.bodies.find(QStringLiteral("$f1")));
    const Json marked = messageEvent("$f1", "@an:x",
                                     {{"msgtype", "m.bad.encrypted"}, {"body", "** Unable to decrypt: forged **"}},
                                     1000, "m.room.encrypted");
    // The first form still carries readable words and the second already reports a failure. Both
    // must end the same way, so the trust value decides and not the content.
    for (const Json& decrypted : {forged, marked}) {
        SCOPED_TRACE(decrypted.dump());
        context_.memo = {};
        const TimelineMessage message =
            eventToMessage(testing::itemOf(outer, decrypted, SenderTrust::senderMismatch), context_);
        EXPECT_EQ(message.authenticity, MessageAuthenticity::senderMismatch);
        EXPECT_EQ(message.type, MessageType::encrypted);
        EXPECT_EQ(message.body, kUndecryptable);
        // A reason is set although the words could be read, and it is integrityFailure rather than
        // missingKey, since a key was there.
        EXPECT_EQ(message.decryptionFailureKind, DecryptionFailureKind::integrityFailure);
        // The text has to go from the cache in memory and from the message store. Left in either,
        // it could come back at a later projection that has no decrypted form.
        EXPECT_FALSE(caches_.bodies.find(QStringLiteral("$f1")));
        EXPECT_FALSE(store_.getDecryptedBody(QStringLiteral("$f1")));
    }
}

TEST_F(EventProjectionTest, OnlyMessagesWithoutReadableTextAreReported)
{
    // The text talks about a decryption error but is readable, so a search for such words would
    // report it by mistake.
    project(messageEvent("$ok", "@an:x", {{"msgtype", "m.text"}, {"body", "decryption error là lỗi gì?"}}));
    // Checked before the second event, because the counter keeps adding up within the test.
    EXPECT_EQ(reportedFailures_, 0);
    project(messageEvent("$enc", "@an:x", {{"algorithm", "m.megolm.v1.aes-sha2"}}, 1000, "m.room.encrypted"));
    // Asks for at least one report and leaves open how often a single projection reports.
    EXPECT_GT(reportedFailures_, 0);
}

TEST_F(EventProjectionTest, TheTypeCacheKeepsDecryptedEventsOnlyAndDropsTheOldestAtItsBound)
{
    // Projects an encrypted event together with its decrypted form, which is what puts an entry
    // into the type cache.
    const auto decrypted = [this](const std::string& id, const char* msgtype) {
        const Json outer = messageEvent(id, "@an:x", {{"algorithm", "m.megolm.v1.aes-sha2"}}, 1000, "m.room.encrypted");
        project(outer, messageEvent(id, "@an:x", {{"msgtype", msgtype}, {"body", "i"}}));
    };
    project(messageEvent("$clear", "@an:x", {{"msgtype", "m.image"}, {"body", "i"}}));
    EXPECT_EQ(caches_.types.size(), 0) << "a clear event is read again at no cost";
    // Fills the cache exactly to its bound with $old0 up to bound - 1. The next entry, $new, is
    // one too many and pushes out $old0 alone.
    for (int i = 0; i < int(DecryptedEventCaches::bound); ++i)
        decrypted("$old" + std::to_string(i), "m.image");
    decrypted("$new", "m.video");
    EXPECT_EQ(caches_.types.size(), DecryptedEventCaches::bound);
    EXPECT_FALSE(caches_.types.find(QStringLiteral("$old0")));
    // The second oldest entry must remain, which shows that one entry is dropped and not a whole
    // batch.
    EXPECT_TRUE(caches_.types.find(QStringLiteral("$old1")));
    EXPECT_EQ(*caches_.types.find(QStringLiteral("$new")), MessageType::video);
}

TEST_F(EventProjectionTest, OwnMessagesInAnEncryptedRoomCarryTheirSendState)
{
    syncRoom(true);
    auto item = testing::itemOf(messageEvent("$me1", "@me:x", {{"msgtype", "m.text"}, {"body", "đang gửi"}}));
    // The event has an id and a sender, so it is the status alone that makes this an unsent
    // message.
    item.status = platform::matrix::TimelineItem::Status::Failed;
    const TimelineMessage message = eventToMessage(item, context_);
    EXPECT_TRUE(message.isMe);
    // The event itself is clear. It counts as encrypted because it is our own, not yet synced, and
    // in an encrypted room.
    EXPECT_TRUE(message.isEncrypted);
    EXPECT_EQ(message.status, MessageStatus::error);
}

TEST(MessageTextTest, QuoteFallbacksAreRemoved)
{
    // A quote is removed only if an answer follows it: with the second input nothing would remain,
    // so the text stays whole. The space after the mx-reply block is trimmed, and a text of blanks
    // becomes empty.
    const std::pair<const char*, const char*> cases[] = {
        {"> a\n> b\n\nđáp", "đáp"},
        {"> a\n> b", "> a\n> b"},
        {"In reply to <@an:x>\nđáp", "đáp"},
        {"<mx-reply>q</mx-reply> đáp", "đáp"},
        {"<blockquote>q</blockquote>đáp", "đáp"},
        {"  ", ""},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(cleanQuoteFallback(QString::fromUtf8(text)), QString::fromUtf8(expected)) << text;
}

} // namespace
} // namespace tessaly::core
