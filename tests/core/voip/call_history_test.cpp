/*
 * Checks how Matrix call events become call history records, in two stages. The
 * CallHistoryEventTest cases cover what is read from one event: its length, kind, reason and call
 * id. The CallHistoryProjectionTest cases pass lists of events to projectCallHistory(), which
 * removes duplicates, groups by call id and derives one record per call. Both go through
 * eventOf(), so the projection is tested on events parsed from JSON and not on hand-filled ones.
 */
#include "core/voip/call_history.h"

#include <gtest/gtest.h>
#include <limits>

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;
using std::chrono::milliseconds;
using std::chrono::seconds;

const QString kMe = QStringLiteral("@me:hs");
const QString kPeer = QStringLiteral("@peer:hs");
// Neither side of the default direct room: a stranger there, and another member in the group room
// rows.
const QString kOther = QStringLiteral("@other:hs");
const QString kRoom = QStringLiteral("!room:hs");

const char* kVoiceSdp = "v=0\r\nm=audio 9 UDP/TLS/RTP/SAVPF 111\r\n";
const char* kVideoSdp = "v=0\r\nm=audio 9 UDP/TLS/RTP/SAVPF 111\r\nm=video 9 UDP/TLS/RTP/SAVPF 96\r\n";

// An event in shorthand. The fields are filled by position and the last three have defaults, so a
// row can stop after the time; a new field belongs at the end or the tables shift.
struct Ev {
    const char* id;
    const char* type; // "invite", "answer", "hangup", "reject", "candidates", ...
    QString sender;
    qint64 ts;
    Json extra = Json::object();
    bool redacted = false;
    const char* callId = "c1";
};

// Builds the JSON content and parses it as a received event, adding the "m.call." prefix to the
// short type. An empty callId is still written to the content, which is how the tests make an
// event without a usable call id.
CallHistoryEvent eventOf(const Ev& e)
{
    Json content{{"call_id", e.callId}, {"version", "1"}};
    // An extra written as {} in a row is a null Json, on which update() would throw, so it is
    // merged only when it is an object.
    if (e.extra.is_object())
        content.update(e.extra);
    return CallHistoryEvent::fromMatrix(content, QString::fromLatin1(e.id), e.redacted, kRoom, e.sender,
                                        QDateTime::fromMSecsSinceEpoch(e.ts),
                                        QStringLiteral("m.call.") + QString::fromLatin1(e.type));
}

// Keeps the events in the order given, which matters for duplicates and for the order of the
// records. The defaults describe a direct room between me and the peer; a null peer stands for a
// group room.
std::vector<ProjectedCallHistory> project(const std::vector<Ev>& events, std::optional<QString> me = kMe,
                                          std::optional<QString> peer = kPeer)
{
    std::vector<CallHistoryEvent> built;
    for (const Ev& e : events)
        built.push_back(eventOf(e));
    return projectCallHistory(built, me, peer);
}

Json offer(const char* sdp)
{
    return {{"offer", {{"type", "offer"}, {"sdp", sdp}}}};
}
// Takes extra by value, so adding the reason leaves the caller's object alone.
Json hangup(const char* reason, Json extra = Json::object())
{
    extra["reason"] = reason;
    return extra;
}

TEST(CallHistoryEventTest, AReportedLengthIsSecondsUpTo100000ThenMillisecondsAndOnlyWhenPositive)
{
    // The unit depends on the size: 100'000 is still seconds, while 150'000 is milliseconds, so
    // 150 seconds. A fraction is rounded, 95.6 to 96. Strings, non-finite numbers and values too
    // large for a time, such as 1e300, give no length.
    const struct {
        const char* key;
        Json value;
        std::optional<milliseconds> expected;
    } cases[] = {
        {"duration", Json(95), seconds(95)},
        {"duration", Json(150'000), milliseconds(150'000)},
        {"duration", Json(100'000), seconds(100'000)},
        {"duration", Json(95.6), seconds(96)},
        {"call_duration", Json(12), seconds(12)},
        {"duration", Json(0), std::nullopt},
        {"duration", Json(-3), std::nullopt},
        {"duration", Json("95"), std::nullopt},
        {"duration", Json(1e300), std::nullopt},
        {"duration", Json(std::numeric_limits<double>::infinity()), std::nullopt},
        {"duration", Json(std::numeric_limits<double>::quiet_NaN()), std::nullopt},
    };
    for (const auto& c : cases) {
        // dump() writes infinity and NaN as null, so those two rows both show up as
        // "duration=null" in a failure.
        SCOPED_TRACE(std::string(c.key) + "=" + c.value.dump());
        EXPECT_EQ(eventOf({"$h", "hangup", kPeer, 1, {{c.key, c.value}}}).duration, c.expected);
    }
    // A null "duration" gives way to "call_duration"; a redacted event reports nothing.
    EXPECT_EQ(eventOf({"$h", "hangup", kPeer, 1, {{"duration", nullptr}, {"call_duration", 7}}}).duration, seconds(7));
    // The content still holds a call id, a reason and a length here; the redacted flag alone hides
    // them.
    const CallHistoryEvent redacted = eventOf({"$h", "hangup", kPeer, 1, hangup("user_hangup", {{"duration", 7}}), true});
    EXPECT_FALSE(redacted.duration || redacted.callId || redacted.reason);
}

TEST(CallHistoryEventTest, AnInvitesKindFollowsItsFirstMediaSectionsAtLineStarts)
{
    // There are three results: video, voice, and nothing when no media section is recognised. Port
    // 0 turns a section off unless that same section is bundle-only. In the second bundle row the
    // attribute follows the audio line, so it does not revive the video section and the call is
    // voice.
    const struct {
        const char* sdp;
        std::optional<bool> isVideo;
    } cases[] = {
        {kVideoSdp, true},
        {kVoiceSdp, false},
        {"m=video 9 RTP\nm=audio 9 RTP", true},
        // A disabled first video section is a voice call.
        {"v=0\r\nm=audio 9 RTP\r\nm=video 0 RTP\r\n", false},
        {"v=0\r\nm=video 0 RTP\r\nm=video 9 RTP\r\n", false},
        {"v=0\r\nm=video 10 RTP\r\n", true},
        // A max-bundle offer: the video section rides on the first one's port.
        {"v=0\r\nm=audio 9 RTP\r\na=mid:0\r\nm=video 0 RTP\r\na=bundle-only\r\na=mid:1\r\n", true},
        {"v=0\r\nm=video 0 RTP\r\na=mid:1\r\nm=audio 9 RTP\r\na=bundle-only\r\n", false},
        // Only a name at a line start followed by white space counts.
        {"v=0 m=video 9\r\nm=audio 9 RTP\r\n", false},
        {"v=0\r\nm=videox 9\r\n", std::nullopt},
        {"v=0\r\nM=VIDEO 9\r\n", std::nullopt},
        {"v=0\r\nm=video", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sdp);
        EXPECT_EQ(eventOf({"$i", "invite", kPeer, 1, offer(c.sdp)}).isVideo, c.isVideo);
    }
    // EXPECT_FALSE on an optional checks that it is empty, not that it holds false. An offer that
    // is a string instead of an object gives no kind.
    EXPECT_FALSE(eventOf({"$i", "invite", kPeer, 1, {{"offer", "m=video 9"}}}).isVideo);
    // The same offer makes an invite a video call, but on an answer it is not read.
    EXPECT_FALSE(eventOf({"$a", "answer", kPeer, 1, offer(kVideoSdp)}).isVideo);
}

TEST(CallHistoryEventTest, OnlyTheReasonsTheOutcomeReadsAreKept)
{
    for (const char* reason :
         {"user_hangup", "invite_timeout", "ice_failed", "ice_timeout", "user_media_failed", "unknown_error"})
        EXPECT_EQ(eventOf({"$h", "hangup", kPeer, 1, hangup(reason)}).reason, QString::fromLatin1(reason));
    // A dropped reason leaves the event as if it had none, which after an answer makes the outcome
    // unknown. A reject does not depend on this: with "user_busy" it still counts as rejected.
    EXPECT_FALSE(eventOf({"$h", "hangup", kPeer, 1, hangup("user_busy")}).reason);
    EXPECT_FALSE(eventOf({"$h", "hangup", kPeer, 1, {{"reason", 3}}}).reason);
    // An empty call id becomes no id, so the projection cannot assign the event to a call.
    EXPECT_FALSE(eventOf({"$h", "hangup", kPeer, 1, {}, false, ""}).callId);
}

// One row of the outcome table. The expected duration defaults to none, so a row that leaves it
// out also checks that no length is reported. A null me means that the current user is unknown.
struct Outcome {
    const char* name;
    std::vector<Ev> events;
    CallHistoryDirection direction;
    CallHistoryOutcome outcome;
    std::optional<milliseconds> duration = std::nullopt;
    std::optional<QString> me = kMe;
    std::optional<QString> peer = kPeer;
};

// The first trusted hangup or reject after the invite decides the outcome, together with whether a
// valid answer came before it. The same "user_hangup" from me on my own call is ended after the
// peer's answer and canceled without one. "invite_timeout" is missed for an incoming call and
// unanswered for an outgoing one, hence unknown when the direction is.
TEST(CallHistoryProjectionTest, OneCallsDirectionOutcomeAndLength)
{
    using D = CallHistoryDirection;
    using O = CallHistoryOutcome;
    // The invites are at 100, the answers at 200 and most endings at 300. Rows that need an event
    // older than the invite use 50, because time and not list position decides.
    const Ev myInvite{"$i", "invite", kMe, 100, offer(kVideoSdp)};
    const Ev peerInvite{"$i", "invite", kPeer, 100, offer(kVoiceSdp)};
    const Ev peerAnswer{"$a", "answer", kPeer, 200};
    const Ev myAnswer{"$a", "answer", kMe, 200};
    const Outcome cases[] = {
        {"ended, seconds", {myInvite, peerAnswer, {"$h", "hangup", kPeer, 300, hangup("user_hangup", {{"duration", 95}})}},
         D::outgoing, O::ended, seconds(95)},
        {"ended by me, milliseconds",
         {myInvite, peerAnswer, {"$h", "hangup", kMe, 300, hangup("user_hangup", {{"duration", 150'000}})}},
         D::outgoing, O::ended, seconds(150)},
        {"ended without a usable length",
         {myInvite, peerAnswer, {"$h", "hangup", kMe, 300, hangup("user_hangup", {{"duration", "95"}})}}, D::outgoing,
         O::ended},
        {"connected, hangup without reason", {myInvite, peerAnswer, {"$h", "hangup", kPeer, 300}}, D::outgoing,
         O::unknown},
        {"missed", {peerInvite, {"$h", "hangup", kPeer, 300, hangup("invite_timeout")}}, D::incoming, O::missed},
        {"unanswered", {myInvite, {"$h", "hangup", kMe, 300, hangup("invite_timeout")}}, D::outgoing, O::unanswered},
        {"timed out without a current user", {peerInvite, {"$h", "hangup", kPeer, 300, hangup("invite_timeout")}},
         D::unknown, O::unknown, std::nullopt, std::nullopt},
        {"canceled", {myInvite, {"$h", "hangup", kMe, 300, hangup("user_hangup")}}, D::outgoing, O::canceled},
        {"the callee's hangup before an answer", {myInvite, {"$h", "hangup", kPeer, 300, hangup("user_hangup")}},
         D::outgoing, O::unknown},
        {"rejected, busy", {myInvite, {"$r", "reject", kPeer, 300, {{"reason", "user_busy"}}}}, D::outgoing,
         O::rejected},
        {"rejected after an answer", {peerInvite, myAnswer, {"$r", "reject", kMe, 300}}, D::incoming, O::rejected},
        {"interrupted after an answer",
         {myInvite, peerAnswer, {"$h", "hangup", kPeer, 300, hangup("ice_failed", {{"duration", 40}})}}, D::outgoing,
         O::interrupted, seconds(40)},
        {"interrupted without an answer", {myInvite, {"$h", "hangup", kMe, 300, hangup("ice_timeout", {{"duration", 40}})}},
         D::outgoing, O::interrupted},
        {"my answer failed for want of a microphone",
         {peerInvite, {"$h", "hangup", kMe, 300, hangup("user_media_failed")}}, D::incoming, O::failed},
        {"the callee's engine refused my offer", {myInvite, {"$h", "hangup", kPeer, 300, hangup("unknown_error")}},
         D::outgoing, O::failed},
        {"an answer before the invite",
         {myInvite, {"$a", "answer", kPeer, 50}, {"$h", "hangup", kPeer, 300, hangup("user_hangup", {{"duration", 9}})}},
         D::outgoing, O::unknown},
        {"a terminal event older than the invite", {myInvite, {"$h", "hangup", kPeer, 50, hangup("user_hangup")}},
         D::outgoing, O::unknown},
        {"the caller's own answer never counts",
         {myInvite, {"$a", "answer", kMe, 200}, {"$h", "hangup", kMe, 300, hangup("user_hangup")}}, D::outgoing,
         O::canceled},
        {"a stranger's hangup is not trusted",
         {myInvite, peerAnswer, {"$x", "hangup", kOther, 250, hangup("ice_failed")},
          {"$h", "hangup", kPeer, 300, hangup("user_hangup")}},
         D::outgoing, O::ended},
        {"the earliest trusted terminal event decides",
         {myInvite, peerAnswer, {"$h2", "hangup", kPeer, 400, hangup("ice_failed")},
          {"$h1", "hangup", kMe, 300, hangup("user_hangup")}},
         D::outgoing, O::ended},
        {"equal times: the smaller event id is earlier",
         {myInvite, peerAnswer, {"$hb", "hangup", kPeer, 300, hangup("ice_failed")},
          {"$ha", "hangup", kMe, 300, hangup("user_hangup")}},
         D::outgoing, O::ended},
        {"only a hangup", {{"$h", "hangup", kPeer, 300, hangup("ice_failed")}}, D::unknown, O::interrupted},
        {"only a reject", {{"$r", "reject", kPeer, 300}}, D::unknown, O::rejected},
        {"only an answer and a hangup", {peerAnswer, {"$h", "hangup", kPeer, 300, hangup("user_hangup")}}, D::unknown,
         O::ended},
        {"group room: my answer to someone else's call counts",
         {{"$i", "invite", kOther, 100}, myAnswer, {"$h", "hangup", kOther, 300, hangup("user_hangup")}}, D::incoming,
         O::ended, std::nullopt, kMe, std::nullopt},
        {"group room: a third member's answer does not",
         {{"$i", "invite", kOther, 100}, {"$a", "answer", kPeer, 200},
          {"$h", "hangup", kOther, 300, hangup("user_hangup")}},
         D::incoming, O::canceled, std::nullopt, kMe, std::nullopt},
        {"group room: a third member's hangup does not count",
         {{"$i", "invite", kOther, 100}, {"$h", "hangup", kPeer, 300, hangup("invite_timeout")}}, D::incoming,
         O::unknown, std::nullopt, kMe, std::nullopt},
        {"group room, my call: the answerer's hangup counts",
         {myInvite, {"$a", "answer", kOther, 200}, {"$h", "hangup", kOther, 300, hangup("user_hangup")}}, D::outgoing,
         O::ended, std::nullopt, kMe, std::nullopt},
        {"direct room where neither called: no answer counts",
         {{"$i", "invite", kOther, 100}, myAnswer, {"$h", "hangup", kMe, 300, hangup("user_hangup")}}, D::incoming,
         O::unknown},
    };
    for (const Outcome& c : cases) {
        SCOPED_TRACE(c.name);
        const auto records = project(c.events, c.me, c.peer);
        // ASSERT protects the reads of records[0] below. It leaves the whole test, so the rows
        // after a failing one are not run.
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].direction, c.direction);
        EXPECT_EQ(records[0].outcome, c.outcome);
        EXPECT_EQ(records[0].duration, c.duration);
    }
}

TEST(CallHistoryProjectionTest, TheRecordTakesItsAnchorFromTheEarliestInviteElseTheEarliestEvent)
{
    // The events are out of time order on purpose. The invite at 100 is listed last, yet it
    // supplies the id, time, caller and kind; the video invite at 150 must not turn the call into
    // a video call.
    const auto withInvite = project({{"$a", "answer", kMe, 200},
                                     {"$i2", "invite", kMe, 150, offer(kVideoSdp)},
                                     {"$i1", "invite", kPeer, 100, offer(kVoiceSdp)}});
    ASSERT_EQ(withInvite.size(), 1u);
    EXPECT_EQ(withInvite[0].eventId, QStringLiteral("$i1"));
    EXPECT_EQ(withInvite[0].timestamp, QDateTime::fromMSecsSinceEpoch(100));
    EXPECT_EQ(withInvite[0].callerId, kPeer);
    // Compares with a present false: the kind is known to be voice. Without an invite, as further
    // down, it is empty.
    EXPECT_EQ(withInvite[0].isVideo, false);
    EXPECT_EQ(withInvite[0].roomId, kRoom);

    // The answer at 200 is listed second but is older than the hangup at 300, so it becomes the
    // anchor.
    const auto withoutInvite = project({{"$h", "hangup", kPeer, 300}, {"$a", "answer", kPeer, 200}});
    ASSERT_EQ(withoutInvite.size(), 1u);
    EXPECT_EQ(withoutInvite[0].eventId, QStringLiteral("$a"));
    // The answer's sender is known, but it is not taken for the caller: caller and kind come from
    // an invite.
    EXPECT_FALSE(withoutInvite[0].callerId || withoutInvite[0].isVideo);
}

TEST(CallHistoryProjectionTest, EventsAreDeduplicatedAndGroupedInTheirFirstOrder)
{
    // The first copy redacted: the event stays redacted, so the call has no answer.
    const auto redactedFirst = project({{"$i", "invite", kMe, 100},
                                        {"$a", "answer", kPeer, 200, {}, true},
                                        {"$a", "answer", kPeer, 200},
                                        {"$h", "hangup", kMe, 300, hangup("user_hangup")}});
    ASSERT_EQ(redactedFirst.size(), 1u);
    // Had the later copy restored the answer, the same hangup would have given ended.
    EXPECT_EQ(redactedFirst[0].outcome, CallHistoryOutcome::canceled);
    // The last unredacted copy wins, in the place of the first copy.
    const auto replaced = project({{"$h", "hangup", kMe, 300, hangup("user_hangup")},
                                   {"$i2", "invite", kMe, 100, {}, false, "c2"},
                                   {"$i", "invite", kMe, 100},
                                   {"$h", "hangup", kMe, 300, hangup("invite_timeout")}});
    ASSERT_EQ(replaced.size(), 2u);
    // The first copy of "$h" opens the list, so its call comes before "c2" although the invite
    // "$i" is listed after "$i2".
    EXPECT_EQ(replaced[0].eventId, QStringLiteral("$i"));
    // The outcome comes from the last copy, "invite_timeout"; the first copy's "user_hangup" would
    // have given canceled.
    EXPECT_EQ(replaced[0].outcome, CallHistoryOutcome::unanswered);
    EXPECT_EQ(replaced[1].eventId, QStringLiteral("$i2"));

    // Candidates, negotiations and answer selections alone give nothing.
    EXPECT_TRUE(project({{"$c", "candidates", kPeer, 100}, {"$n", "negotiate", kPeer, 200},
                         {"$s", "select_answer", kMe, 300}, {"$x", "invite", kPeer, 50, {}, false, ""}})
                    .empty());

    // Two calls are interleaved. The hangup belongs to "a" and must not end "b", which has no
    // final event and stays unknown. The records follow the order in which each call first
    // appears.
    const auto two = project({{"$i1", "invite", kPeer, 100, {}, false, "a"},
                              {"$i2", "invite", kMe, 200, {}, false, "b"},
                              {"$h1", "hangup", kPeer, 300, hangup("invite_timeout"), false, "a"}});
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].outcome, CallHistoryOutcome::missed);
    EXPECT_EQ(two[1].eventId, QStringLiteral("$i2"));
    EXPECT_EQ(two[1].outcome, CallHistoryOutcome::unknown);
}

} // namespace
} // namespace tessaly::core
