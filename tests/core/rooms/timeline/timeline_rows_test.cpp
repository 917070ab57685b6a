/*
 * Checks which events become timeline rows, how call events fold into rows, and in what order rows
 * appear. The visibility tests run tables of events through isDisplayableEvent() with the
 * fixture's room as context. The call tests need no room: they hand a list of items to
 * projectLoadedCallMessages(), which joins events by call id. The order tests use bare rows from
 * row().
 */
#include "core/rooms/timeline/call_rows.h"
#include "core/rooms/timeline/timeline_visibility.h"
#include "tests/core/rooms/timeline/projection_fixture.h"

namespace tessaly::core {
namespace {

using testing::itemOf;
using testing::Json;
using testing::messageEvent;

class TimelineVisibilityTest : public testing::ProjectionTest {};

TEST_F(TimelineVisibilityTest, OnlyMessagesAndVisibleNoticesBecomeRows)
{
    // Hidden are events that act on another message or are shown elsewhere: reactions, redactions,
    // edits, votes, task updates, call signals and social content. The member event $k repeats its
    // previous content and so reports no change, while $l is a first join and makes a notice. An
    // encrypted event that can't be read still gets a row.
    const std::pair<Json, bool> cases[] = {
        {messageEvent("$a", "@an:x", {{"msgtype", "m.text"}, {"body", "chào"}}), true},
        {messageEvent("$b", "@an:x", {{"m.relates_to", {{"event_id", "$a"}, {"key", "👍"}}}}, 1, "m.reaction"), false},
        {messageEvent("$c", "@an:x", {{"redacts", "$a"}}, 1, "m.room.redaction"), false},
        {messageEvent("$d", "@an:x", {{"name", "Nhóm"}}, 1, "m.room.name"), false},
        {messageEvent("$e", "@an:x", {{"call_id", "c1"}}, 1, "m.call.invite"), false},
        {messageEvent("$f", "@an:x", {{"body", "bài"}}, 1, "app.social.post"), false},
        {messageEvent("$g", "@an:x", {{"msgtype", "m.text"}, {"body", "x"}, {"im.veska.social.comment", Json::object()}}),
         false},
        {messageEvent("$h", "@an:x", {{"msgtype", "m.text"}, {"body", "* sửa"},
                                      {"m.relates_to", {{"rel_type", "m.replace"}, {"event_id", "$a"}}}}),
         false},
        {messageEvent("$i", "@an:x", {{"msgtype", "m.text"}, {"body", "🗳️"}, {"type", "poll_vote"}}), false},
        {messageEvent("$j", "@an:x", {{"msgtype", "m.text"}, {"body", "📋 [TASK_UPDATE]: {}"}}), false},
        {testing::memberEvent("$k", "@an:x", {{"membership", "join"}, {"displayname", "An"}},
                              {{"prev_content", {{"membership", "join"}, {"displayname", "An"}}}}),
         false},
        {testing::memberEvent("$l", "@cu:x", {{"membership", "join"}, {"displayname", "Cú"}}), true},
        {messageEvent("$m", "@an:x", {{"algorithm", "m.megolm.v1.aes-sha2"}}, 1, "m.room.encryption"), true},
        {messageEvent("$n", "@an:x", {{"body", "mèo"}}, 1, "m.sticker"), true},
        {messageEvent("$o", "@an:x", {{"algorithm", "m.megolm.v1.aes-sha2"}}, 1, "m.room.encrypted"), true},
    };
    for (const auto& [event, shown] : cases)
        EXPECT_EQ(isDisplayableEvent(itemOf(event), context_), shown) << event.dump();
}

TEST_F(TimelineVisibilityTest, AnEncryptedReactionShowsNothingWhetherReadRemovedOrUnreadable)
{
    // The ciphertext stays sealed in these cases; what is known of the content comes from the
    // decrypted event passed beside it, if there is one.
    const Json sealed = {{"algorithm", "m.megolm.v1.aes-sha2"}, {"ciphertext", "AwgA"}, {"session_id", "s1"}};
    const auto encrypted = [&](const std::string& id, Json relation) {
        Json content = sealed;
        if (!relation.is_null())
            content["m.relates_to"] = std::move(relation);
        return messageEvent(id, "@an:x", std::move(content), 1, "m.room.encrypted");
    };
    // This relation stands in the clear next to the ciphertext, so a reaction can be recognised
    // without its key.
    const Json annotation = {{"rel_type", "m.annotation"}, {"event_id", "$a"}, {"key", "👍"}};
    // Mimics a failed decryption: the type stays m.room.encrypted and the content gains a msgtype
    // and an error text. That text must not turn a reaction into a visible message.
    const auto unreadable = [](Json event) {
        Json marked = event;
        marked["content"]["msgtype"] = "m.bad.encrypted";
        marked["content"]["body"] = "** Unable to decrypt: missing key **";
        return marked;
    };
    // A redaction strips the content down to what is kept. For the removed reaction that is the
    // bare rel_type, which must be enough to hide it; with nothing kept, the event shows as a
    // removed message.
    const auto redacted = [](Json event, Json kept) {
        event["content"] = std::move(kept);
        event["unsigned"] = {{"redacted_because", {{"event_id", "$red"}, {"type", "m.room.redaction"}}}};
        return event;
    };
    const struct {
        const char* name;
        Json event;
        Json decrypted;
        bool shown;
    } cases[] = {
        {"a reaction not yet read", encrypted("$r1", annotation), nullptr, false},
        {"an unreadable reaction", encrypted("$r2", annotation), unreadable(encrypted("$r2", annotation)), false},
        {"a removed reaction", redacted(encrypted("$r3", nullptr), {{"m.relates_to", {{"rel_type", "m.annotation"}}}}),
         nullptr, false},
        {"an unreadable message", encrypted("$m1", nullptr), unreadable(encrypted("$m1", nullptr)), true},
        {"a removed message", redacted(encrypted("$m2", nullptr), Json::object()), nullptr, true},
        {"a message that names a reaction's relation outside",
         encrypted("$m3", annotation), messageEvent("$m3", "@an:x", {{"msgtype", "m.text"}, {"body", "chào"}}), true},
    };
    // In the last case the outer relation says reaction but the decrypted content is a text
    // message, and the decrypted content wins.
    for (const auto& c : cases)
        EXPECT_EQ(isDisplayableEvent(itemOf(c.event, c.decrypted), context_), c.shown) << c.name;
}

// The extra fields are merged over the defaults, so passing a call_id moves the event to another
// call.
Json callEvent(const std::string& id, const std::string& type, const std::string& sender, long long ts,
               Json extra = Json::object())
{
    Json content{{"call_id", "call1"}, {"version", "1"}};
    content.update(extra);
    return messageEvent(id, sender, content, ts, type);
}

TEST(CallRowsTest, ACallBecomesOneRowWithItsOutcome)
{
    std::vector<platform::matrix::TimelineItem> items;
    // The first call is answered and hung up; its offer has an audio and a video line, which makes
    // it a video call. The second is never answered and ends by timeout, so it is missed. The text
    // message between them must not make a row.
    for (const Json& event : {callEvent("$inv", "m.call.invite", "@me:x", 1000, {{"offer", {{"sdp", "m=audio 9 RTP\nm=video 9 RTP"}}}}),
                              callEvent("$ans", "m.call.answer", "@an:x", 2000),
                              callEvent("$hang", "m.call.hangup", "@an:x", 3000, {{"reason", "user_hangup"}}),
                              messageEvent("$msg", "@an:x", {{"msgtype", "m.text"}, {"body", "chào"}}),
                              callEvent("$missed", "m.call.invite", "@an:x", 4000, {{"call_id", "call2"}}),
                              callEvent("$missedEnd", "m.call.hangup", "@an:x", 5000,
                                        {{"call_id", "call2"}, {"reason", "invite_timeout"}})})
        items.push_back(itemOf(event));
    const auto rows = projectLoadedCallMessages(QStringLiteral("!room:x"), items, testing::kOwnId, QStringLiteral("@an:x"));
    ASSERT_EQ(rows.size(), 2u);
    // The row takes its id and time from the invite, at 1000, and not from the hangup at 3000, so
    // it keeps its place as the call goes on.
    EXPECT_EQ(rows[0].id, QStringLiteral("$inv"));
    EXPECT_EQ(rows[0].eventId, QStringLiteral("$inv"));
    EXPECT_EQ(rows[0].type, MessageType::call);
    EXPECT_EQ(rows[0].body, QStringLiteral("Đã kết thúc"));
    EXPECT_TRUE(rows[0].isMe);
    ASSERT_TRUE(rows[0].callHistory);
    EXPECT_EQ(rows[0].callHistory->isVideo, true);
    EXPECT_EQ(rows[0].timestamp, QDateTime::fromMSecsSinceEpoch(1000));
    EXPECT_EQ(rows[1].body, QStringLiteral("Cuộc gọi nhỡ"));
    EXPECT_FALSE(rows[1].isMe);
    EXPECT_EQ(rows[1].senderId, QStringLiteral("@an:x"));
    // The projection has no member state to look names up in, so the name stays empty.
    EXPECT_TRUE(rows[1].senderName.isEmpty());
}

TEST(CallRowsTest, AnAnsweredCallCarriesTheLengthItsHangupReports)
{
    struct Case {
        const char* name;
        Json hangup;
        bool answered;
        std::optional<qint64> durationMs;
    };
    // Up to and including 100000 the number is read as seconds, above it as milliseconds: 95 gives
    // 95000 ms, while 150000 stays 150000. Fractions are rounded to whole seconds first, so 95.6
    // gives 96000 and not 95600. Zero, negative numbers, text and calls without an answer give no
    // length at all.
    const Case cases[] = {
        {"seconds", {{"duration", 95}}, true, 95000},
        {"milliseconds above 100000", {{"duration", 150000}}, true, 150000},
        {"exactly 100000 is seconds", {{"duration", 100000}}, true, 100000000},
        {"rounded", {{"duration", 95.6}}, true, 96000},
        {"the other field", {{"call_duration", 12}}, true, 12000},
        {"zero", {{"duration", 0}}, true, std::nullopt},
        {"negative", {{"duration", -5}}, true, std::nullopt},
        {"text", {{"duration", "95"}}, true, std::nullopt},
        {"never answered", {{"duration", 95}}, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json hangup = c.hangup;
        hangup["reason"] = "user_hangup";
        // The offer has an audio line and no video line, so the kind is known and isVideo is
        // false, not empty.
        std::vector<platform::matrix::TimelineItem> items{
            itemOf(callEvent("$inv", "m.call.invite", "@me:x", 1000, {{"offer", {{"sdp", "v=0\r\nm=audio 9 RTP\r\n"}}}}))};
        if (c.answered)
            items.push_back(itemOf(callEvent("$ans", "m.call.answer", "@an:x", 2000)));
        items.push_back(itemOf(callEvent("$hang", "m.call.hangup", "@an:x", 3000, hangup)));
        const auto rows = projectLoadedCallMessages(QStringLiteral("!room:x"), items, testing::kOwnId, QStringLiteral("@an:x"));
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].callHistory->isVideo, false);
        EXPECT_EQ(rows[0].callHistory->duration, c.durationMs ? std::optional(std::chrono::milliseconds(*c.durationMs)) : std::nullopt);
    }
}

TEST(CallRowsTest, AnInviteWhoseOfferTellsNoMediaIsOfUnknownKind)
{
    // The invite carries no offer, so whether it was a video call can't be told. The field stays
    // empty, and code that reads it has to handle three cases.
    const auto rows = projectLoadedCallMessages(QStringLiteral("!room:x"),
                                                {itemOf(callEvent("$inv", "m.call.invite", "@an:x", 1000))},
                                                testing::kOwnId, QStringLiteral("@an:x"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_FALSE(rows[0].callHistory->isVideo.has_value());
}

TimelineMessage row(const char* id, qint64 ms, MessageStatus status = MessageStatus::synced)
{
    TimelineMessage message;
    message.id = message.eventId = QString::fromLatin1(id);
    message.timestamp = QDateTime::fromMSecsSinceEpoch(ms);
    message.status = status;
    return message;
}

TEST(TimelineOrderTest, MessagesInFlightFirstThenNewestFirstKeepingTies)
{
    // $sending has an early time of 2 and still goes first because of its status. The two rows at
    // 5 keep their input order, which calls for a stable sort; otherwise equal rows could swap
    // places between emissions.
    const std::vector<TimelineMessage> input{row("$old", 1), row("$tieA", 5), row("$sending", 2, MessageStatus::sending),
                                             row("$tieB", 5), row("$new", 9)};
    QStringList order;
    for (const TimelineMessage& message : sortTimelineNewestFirst(input))
        order.append(message.id);
    EXPECT_EQ(order, (QStringList{"$sending", "$new", "$tieA", "$tieB", "$old"}));
    EXPECT_EQ(input[0].id, QStringLiteral("$old"));
}

TEST(TimelineOrderTest, OnlyServerEventsThatArrivedCanBeRepliedTo)
{
    // A reply needs an event id that others can resolve: it must begin with "$", contain no space,
    // and belong to a row that is sent or synced. A row still sending or failed is refused even if
    // its id looks right.
    EXPECT_TRUE(canReplyTo(row("$abc", 1)));
    EXPECT_TRUE(canReplyTo(row("$abc", 1, MessageStatus::sent)));
    EXPECT_FALSE(canReplyTo(row("$abc", 1, MessageStatus::sending)));
    EXPECT_FALSE(canReplyTo(row("$abc", 1, MessageStatus::error)));
    EXPECT_FALSE(canReplyTo(row("txn-1", 1)));
    EXPECT_FALSE(canReplyTo(row("$a b", 1)));
}

} // namespace
} // namespace tessaly::core
