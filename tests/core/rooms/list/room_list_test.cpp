/*
 * Checks the parts that keep the room list current: push rule state, validity of cached records,
 * choice of the last event, preview text, merging of direct chats, bundled emissions, queued heals
 * and the detection of social and face directory rooms. Tests on stored rooms use a fixture that
 * joins a new room per call, while the others work on plain values. Asynchronous tests turn the
 * event loop with runUntil, and the heal test controls both the clock and the end of each heal, so
 * its 180 seconds pass without waiting.
 */
#include "core/social/matrix_social_service.h"
#include "core/rooms/face_directory_room.h"
#include "core/rooms/list/direct_chat_merge.h"
#include "core/rooms/list/room_info_cache_validity.h"
#include "core/rooms/list/room_last_events.h"
#include "core/rooms/list/room_list_state.h"
#include "core/rooms/list/room_preview.h"
#include "core/matrix/room_push_rule_state.h"
#include "tests/core/rooms/stored_room_fixture.h"
#include "tests/core/run_until.h"
#include "tests/support/next_signal.h"

#include <gtest/gtest.h>

namespace tessaly::core {
namespace {

using testing::Json;
using testing::roomEvent;
using testing::textEvent;

// Wraps events as the state section of a room without a timeline. Callers with a single event
// write Json::array, because braces round one Json value can mean either a copy of it or an array
// of one.
Json stateOnly(Json events)
{
    return Json{{"state", {{"events", std::move(events)}}}};
}

TEST(RoomPushRuleStateTest, OverridesSilenceRoomRulesLeaveMentions)
{
    const std::string room = "!r:x";
    // An empty action list silences as "dont_notify" does. This rule applies to the room through
    // its id alone, without conditions.
    const Json mute{{"rule_id", room}, {"enabled", true}, {"actions", Json::array()}};
    // Here the rule id says nothing about the room; the event_match condition on room_id does.
    // There is no enabled key either, and the rule still counts as switched on.
    const Json byCondition{{"rule_id", "other"},
                           {"actions", {"dont_notify"}},
                           {"conditions", {{{"kind", "event_match"}, {"key", "room_id"}, {"pattern", room}}}}};
    const Json disabled{{"rule_id", room}, {"enabled", false}, {"actions", Json::array()}};
    const Json mentions{{"rule_id", room}, {"actions", {"dont_notify"}}};
    const Json loud{{"rule_id", room}, {"actions", {"notify"}}};
    // The kind of rule decides, not only its actions: "dont_notify" gives dontNotify under
    // override but mentionsOnly under room, where mentions still come through. Disabled rules and
    // rules for another room leave the default, notify.
    const struct {
        const char* name;
        Json global;
        RoomPushRuleState state;
    } cases[] = {
        {"no rules", Json::object(), RoomPushRuleState::notify},
        {"an override named after the room", {{"override", {mute}}}, RoomPushRuleState::dontNotify},
        {"an override matching the room id", {{"override", {byCondition}}}, RoomPushRuleState::dontNotify},
        {"a disabled override", {{"override", {disabled}}}, RoomPushRuleState::notify},
        {"a room rule that does not notify", {{"room", {mentions}}}, RoomPushRuleState::mentionsOnly},
        {"a room rule that notifies", {{"room", {loud}}}, RoomPushRuleState::notify},
        {"another room's rule", {{"override", {Json{{"rule_id", "!b:x"}, {"actions", Json::array()}}}}},
         RoomPushRuleState::notify},
    };
    for (const auto& c : cases)
        EXPECT_EQ(roomPushRuleState(Json{{"global", c.global}}, room), c.state) << c.name;
}

class StoredRoomsTest : public ::testing::Test {
protected:
    // Counts up before use, so the rooms are "!r1:x", "!r2:x" and so on. Tests may therefore reuse
    // event ids from one join to the next without the rooms sharing data.
    platform::matrix::Room join(Json room, Json accountData = Json::array())
    {
        return rooms_.join("!r" + std::to_string(++count_) + ":x", std::move(room), std::move(accountData));
    }

    testing::StoredRooms rooms_;
    int count_ = 0;
};

TEST_F(StoredRoomsTest, ARecordIsRebuiltWhenTheRoomShowsSomethingElse)
{
    const Json base = Json::array({roomEvent("$c", "m.room.create", "@me:x", 1, Json::object(), ""),
                                   roomEvent("$n", "m.room.name", "@me:x", 2, {{"name", "Kế hoạch"}}, ""),
                                   roomEvent("$t", "m.room.topic", "@me:x", 3, {{"topic", "Quý 3"}}, "")});
    const auto messageAt = [](long long ms, const char* body) {
        TimelineMessage message;
        message.body = QString::fromUtf8(body);
        message.timestamp = QDateTime::fromMSecsSinceEpoch(ms);
        return message;
    };
    // At 50 this is newer than the stored message at 10, so the record no longer describes the
    // latest message.
    const std::vector<TimelineMessage> newer{messageAt(50, "mới")};
    // Has the same time, 10, as the stored message and as the decrypted variant below. Only the
    // body then decides whether the notice in the record is out of date.
    const std::vector<TimelineMessage> stillFailing{messageAt(10, "** Unable to decrypt: missing key **")};
    const std::vector<TimelineMessage> decrypted{messageAt(10, "bí mật")};
    // Keyed by event id; "$1" is the room's last event, so this text belongs to the message the
    // record previews.
    const QHash<QString, QString> decryptedBodies{{QStringLiteral("$1"), QStringLiteral("bí mật")}};
    const Json message = textEvent("$1", "@me:x", 10, "chào");

    const struct {
        const char* name;
        // A case makes either the finished record differ from the room, as if the room had moved
        // on, or the sources differ from those it was built with. A changed favourite order in the
        // sources is the one difference that leaves the record valid without concerning an
        // undecryptable message.
        std::function<void(RoomInfo&, RoomInfoSources&)> change;
        bool valid;
    } cases[] = {
        {"nothing changed", [](RoomInfo&, RoomInfoSources&) {}, true},
        {"another unread count", [](RoomInfo& info, RoomInfoSources&) { info.unreadCount = 3; }, false},
        {"another unread state", [](RoomInfo& info, RoomInfoSources&) { info.isUnread = true; }, false},
        {"a favourite order written here", [](RoomInfo&, RoomInfoSources& s) { s.favouriteOrder = 0.5; }, true},
        {"another membership", [](RoomInfo& info, RoomInfoSources&) { info.membership = QStringLiteral("invite"); }, false},
        {"another last event", [](RoomInfo& info, RoomInfoSources&) { info.lastEventId = QStringLiteral("$0"); }, false},
        {"a newer projected message", [&](RoomInfo&, RoomInfoSources& s) { s.cachedMessages = &newer; }, false},
        {"another name", [](RoomInfo& info, RoomInfoSources&) { info.name = QStringLiteral("Cũ"); }, false},
        {"another topic", [](RoomInfo& info, RoomInfoSources&) { info.topic = QStringLiteral("Quý 2"); }, false},
        {"muted since", [](RoomInfo&, RoomInfoSources& s) { s.isMuted = true; }, false},
        {"undecryptable and still failing",
         [&](RoomInfo& info, RoomInfoSources& s) {
             // A message that still fails to decrypt would only produce the same notice again.
             // Treating the record as invalid here would rebuild it on every check with no gain.
             info.lastMessage = QStringLiteral("🔒 Tin nhắn chưa thể giải mã");
             s.cachedMessages = &stillFailing;
         },
         true},
        {"undecryptable and projected decrypted",
         [&](RoomInfo& info, RoomInfoSources& s) {
             // Now the projected message carries readable text, so the notice can be replaced and
             // the record has to be rebuilt.
             info.lastMessage = QStringLiteral("🔒 Tin nhắn chưa thể giải mã");
             s.cachedMessages = &decrypted;
         },
         false},
        {"undecryptable and decrypted since",
         [&](RoomInfo& info, RoomInfoSources& s) {
             // The text arrives by the other route, the map of decrypted bodies, and has the same
             // effect without any cached message.
             info.lastMessage = QStringLiteral("🔒 Tin nhắn chưa thể giải mã");
             s.decryptedBodies = &decryptedBodies;
         },
         false},
    };
    for (const auto& c : cases) {
        const auto room = join(Json{{"state", {{"events", base}}}, {"timeline", {{"events", {message}}}}});
        RoomInfoSources sources;
        sources.ownUserId = QStringLiteral("@me:x");
        sources.lastEvent = bestLastEvent(room.latestEvents(5));
        RoomInfo info = RoomInfo::fromRoom(room, sources);
        // Asserted before the change, so a false result further down is due to the case itself and
        // not to a record that never matched its room.
        ASSERT_TRUE(isRoomInfoCacheValid(room, info, sources)) << "a fresh record is valid";
        c.change(info, sources);
        EXPECT_EQ(isRoomInfoCacheValid(room, info, sources), c.valid) << c.name;
    }
}

TEST_F(StoredRoomsTest, PollVotesReactionsAndOlderEditsNeverBecomeTheLastEvent)
{
    const auto room = join(stateOnly(Json::array({roomEvent("$c", "m.room.create", "@me:x", 1, Json::object(), "")})));
    const auto parsed = [](const Json& raw) { return platform::matrix::parseEvent(raw); };
    // The event in place, at 10. The candidates below are all newer, so those that are passed over
    // are passed over for what they are.
    const auto current = parsed(textEvent("$1", "@an:x", 10, "chào"));
    const auto vote = parsed(roomEvent("$v", "m.room.message", "@an:x", 20,
                                       {{"msgtype", "m.text"},
                                        {"body", R"(🗳️ [POLL_VOTE]: {"type":"poll_vote","poll_id":"p"})"},
                                        {"type", "poll_vote"}}));
    const auto reaction = parsed(roomEvent("$r", "m.reaction", "@an:x", 21,
                                           {{"m.relates_to", {{"rel_type", "m.annotation"}, {"event_id", "$1"}}}}));
    // Edits "$0", which is not the current last event "$1". Its text belongs to an older message
    // and must not appear as the newest one.
    const auto oldEdit = parsed(roomEvent(
        "$e", "m.room.message", "@an:x", 22,
        {{"body", "* x"}, {"m.new_content", {{"body", "x"}}}, {"m.relates_to", {{"rel_type", "m.replace"}, {"event_id", "$0"}}}}));
    const auto social = parsed(roomEvent("$s", "app.social.post", "@an:x", 23, Json::object()));
    const auto reply = parsed(textEvent("$2", "@an:x", 30, "mới"));

    // No result means that the current event stays. The order of the candidates, newest first
    // here, does not make up for their being unfit.
    EXPECT_FALSE(bestLastEvent({social, oldEdit, reaction, vote}, current)) << "nothing here previews the room";
    // The reply at 30 is chosen from between two candidates that cannot preview the room.
    const auto best = bestLastEvent({social, reply, reaction}, current);
    ASSERT_TRUE(best);
    EXPECT_EQ(best->eventId, "$2");
    EXPECT_TRUE(replacesLastEvent(current, *best));
    EXPECT_FALSE(replacesLastEvent(*best, current)) << "an older event never replaces a newer one";
    (void)room;
}

// Fills only what the merge test needs to rank rooms: membership, unread count and activity. The
// peer is not stored in the record; the test supplies it through a lookup.
RoomInfo directChat(const char* id, const char* membership, int unread, long long activity)
{
    RoomInfo info;
    info.roomId = QString::fromUtf8(id);
    info.isDirectChat = true;
    info.membership = QString::fromUtf8(membership);
    info.unreadCount = unread;
    info.lastActivityTime = QDateTime::fromMSecsSinceEpoch(activity);
    return info;
}

TEST(RoomPreviewTest, AFormattedBodyPreviewsAsTextWithoutTagsEscapedOrNot)
{
    platform::matrix::StoredEvent event;
    event.type = "m.room.message";
    // The formatted body holds real tags and an escaped img tag. The real ones go, with the line
    // break leaving a space, but decoding the entities then yields "<img ...>" as text, which has
    // to go as well. What remains of the formatted body is "An & Bình", and the plain body "x" is
    // not used.
    event.content = {{"msgtype", "m.text"},
                     {"body", "x"},
                     {"format", "org.matrix.custom.html"},
                     {"formatted_body", "<b>An</b><br>&lt;img src=&quot;http://127.0.0.1:9/x&quot;&gt;&amp; Bình"}};
    EXPECT_EQ(eventPlainText(event), QStringLiteral("An & Bình"));
}

TEST(DirectChatMergeTest, EachPeerIsListedOnceByTheBestOfItsRooms)
{
    RoomInfo group;
    group.roomId = QStringLiteral("!group");
    // Each peer tests one rule of the ranking. For @an the joined room beats an invitation with
    // more unread messages and later activity. For @binh one unread message at 20 beats a read
    // room at 80. For @chi activity at 40 beats 30. For @dung everything is equal and the first in
    // the list stays.
    const QHash<QString, QString> peers{{"!invite", "@an"},   {"!joined", "@an"}, {"!quiet", "@binh"},
                                        {"!unread", "@binh"}, {"!older", "@chi"}, {"!later", "@chi"},
                                        {"!first", "@dung"},  {"!second", "@dung"}};
    const std::vector<RoomInfo> rooms{directChat("!invite", "invite", 5, 90), directChat("!joined", "join", 0, 10),
                                      group,
                                      directChat("!quiet", "join", 0, 80),   directChat("!unread", "join", 1, 20),
                                      directChat("!older", "join", 0, 30),   directChat("!later", "join", 0, 40),
                                      directChat("!first", "join", 0, 50),   directChat("!second", "join", 0, 50),
                                      directChat("!nopeer", "join", 0, 60)};
    const auto merged = mergeDirectChats(rooms, [&](const RoomInfo& info) -> std::optional<QString> {
        // QHash::value would return an empty string for a missing room, which could pass for a
        // peer shared by all such rooms. An empty optional says that there is no peer, and the
        // room is kept by itself.
        if (!peers.contains(info.roomId))
            return std::nullopt;
        return peers.value(info.roomId);
    });
    QStringList ids;
    for (const RoomInfo& room : merged)
        ids << room.roomId;
    // The rooms without a peer come first, in their input order, even though "!nopeer" was last in
    // the input. Then follows one room per peer, in the order in which the peers first appeared.
    EXPECT_EQ(ids, (QStringList{"!group", "!nopeer", "!joined", "!unread", "!later", "!first"}));
}

TEST(RoomListStateTest, ABurstOfRequestsGivesOneEmissionAndCancellingDropsIt)
{
    int emissions = 0;
    // The first callback heals a room and is not needed here, so it finishes at once. The second
    // counts the emissions.
    RoomListState state([](QString) -> QCoro::Task<void> { co_return; }, [&emissions] { ++emissions; });
    for (int i = 0; i < 10; ++i)
        state.requestEmission();
    // Still pending after ten requests: the emission comes from the event loop, not from within
    // requestEmission(), and that is what lets a burst become one.
    EXPECT_TRUE(state.emissionPending());
    EXPECT_TRUE(testing::runUntil([&] { return emissions > 0; }, std::chrono::seconds(2)));
    EXPECT_EQ(emissions, 1);
    EXPECT_FALSE(state.emissionPending());

    state.requestEmission();
    state.cancelEmission();
    EXPECT_FALSE(state.emissionPending()) << "a cancelled emission never fires";
}

TEST(RoomListStateTest, ALocalFavouriteOrderShowsUntilTheServerCarriesIt)
{
    RoomListState state([](QString) -> QCoro::Task<void> { co_return; }, [] {});
    const QString room = QStringLiteral("!r");
    // The override is what the user has just chosen locally, before the server has confirmed it.
    // The calls below share this state and have to run in this order, because a matching server
    // value removes the override.
    state.favouriteOrderOverrides.insert(room, 0.25);
    // The untagged room gets no order, but the override is not dropped by this call; the next one
    // still returns it.
    EXPECT_EQ(state.effectiveFavouriteOrder(room, false, std::nullopt), std::nullopt) << "no tag, no order";
    EXPECT_EQ(state.effectiveFavouriteOrder(room, true, std::nullopt), 0.25);
    EXPECT_EQ(state.effectiveFavouriteOrder(room, true, 0.5), 0.25) << "the server has not caught up";
    EXPECT_TRUE(state.favouriteOrderOverrides.contains(room));
    // The server's value differs from the local 0.25 by only 0.0000000001, which counts as a
    // match, so rounding on the way does not keep the override alive. The server's own value is
    // returned, and 0.7 then shows through at once.
    EXPECT_EQ(state.effectiveFavouriteOrder(room, true, 0.2500000001), 0.2500000001);
    EXPECT_FALSE(state.favouriteOrderOverrides.contains(room)) << "confirmed, the local order goes";
    EXPECT_EQ(state.effectiveFavouriteOrder(room, true, 0.7), 0.7);
}

// A heal that ends when the test says so.
struct HeldHeals {
    // Room ids in the order their heals began. Entry i belongs to gate i, since run() appends to
    // both lists before it can suspend.
    QStringList started;
    // Shared with the suspended coroutine, so a gate exists as long as either the list or the heal
    // still needs it.
    std::vector<std::shared_ptr<testing::OnceGate>> gates;

    // Takes the id by value because the coroutine outlives the call that starts it; a reference
    // could dangle after the first suspension.
    QCoro::Task<void> run(QString roomId)
    {
        started << roomId;
        auto gate = std::make_shared<testing::OnceGate>();
        gates.push_back(gate);
        co_await qCoro(gate.get(), &testing::OnceGate::opened);
    }
    // The index is the position in the order of starting, not of scheduling: a room that is queued
    // has no gate yet.
    void finish(int index) { gates[index]->open(); }
};

TEST(RoomLastEventHealTest, TwoRunAtATimeUnreadFirstAndARoomAtMostOnceIn180Seconds)
{
    HeldHeals heals;
    QDateTime now = QDateTime::fromMSecsSinceEpoch(1'000'000);
    // The clock is a callback that reads the local variable, so moving now forward is all it takes
    // to let time pass for the heal queue.
    RoomLastEventHeal heal([&heals](QString roomId) { return heals.run(std::move(roomId)); }, [&now] { return now; });
    for (const char* room : {"!a", "!b", "!c"})
        heal.schedule(QString::fromUtf8(room), false);
    heal.schedule(QStringLiteral("!unread"), true);
    // Already queued from the loop above. Asking again must not queue it a second time, which the
    // count of four starts further down confirms.
    heal.schedule(QStringLiteral("!c"), true);
    ASSERT_TRUE(testing::runUntil([&] { return heals.started.size() == 2; }));
    // The first two rooms take both slots as they come. The unread flag does not interrupt them;
    // it orders only the rooms that wait.
    EXPECT_EQ(heals.started, (QStringList{"!a", "!b"}));
    EXPECT_EQ(heal.running(), 2);

    // Ends the heal of "!a" and frees one slot. "!unread" gets it, although "!c" was scheduled
    // earlier.
    heals.finish(0);
    ASSERT_TRUE(testing::runUntil([&] { return heals.started.size() == 3; }));
    EXPECT_EQ(heals.started.last(), QStringLiteral("!unread")) << "unread rooms go first";
    EXPECT_FALSE(heal.isQueued(QStringLiteral("!a")));

    heal.schedule(QStringLiteral("!a"), false);
    // "!a" is asked for right after its heal and again 179 seconds later, both inside the limit of
    // 180, so neither request may lead to a start.
    now = now.addSecs(179);
    heal.schedule(QStringLiteral("!a"), false);
    // Gates 1 and 2 belong to "!b" and "!unread". With both slots free only "!c" starts, as the
    // fourth; a repeated "!a" would have shown up here.
    for (int i = 1; i < 3; ++i)
        heals.finish(i);
    ASSERT_TRUE(testing::runUntil([&] { return heals.started.size() == 4; }));
    EXPECT_EQ(heals.started.last(), QStringLiteral("!c"));
    heals.finish(3);
    ASSERT_TRUE(testing::runUntil([&] { return heal.running() == 0; }));
    EXPECT_EQ(heals.started.count(QStringLiteral("!a")), 1) << "asked again within 180 s";

    // 179 and 2 seconds make 181 since the heal of "!a", just past the limit, so this request
    // starts a second one.
    now = now.addSecs(2);
    heal.schedule(QStringLiteral("!a"), false);
    ASSERT_TRUE(testing::runUntil([&] { return heals.started.size() == 5; }));
    EXPECT_EQ(heals.started.count(QStringLiteral("!a")), 2);
    heals.finish(4);
    // Waits until no heal is running, so no coroutine is still suspended on a gate when the local
    // objects it refers to are destroyed.
    ASSERT_TRUE(testing::runUntil([&] { return heal.running() == 0; }));
}

// Names, topics and aliases are set by any member with the right; they must
// not hide a chat from the list.
TEST_F(StoredRoomsTest, SocialAndFaceDirectoryRoomsAreToldByCreationTypeAndStateOnly)
{
    // A null type leaves the key out entirely, as in an ordinary room, so that only the other
    // evidence in a case can classify it.
    const auto create = [](const char* type) {
        Json content{{"creator", "@me:x"}};
        if (type)
            content["type"] = type;
        return roomEvent("$c", "m.room.create", "@me:x", 1, content, "");
    };
    // The name, topic and alias all read like a social or face directory room, but the creation
    // event has no type. All three checks have to say no, or a member could make an ordinary chat
    // vanish from the list by renaming it.
    const Json lookalike = Json::array(
        {create(nullptr), roomEvent("$n", "m.room.name", "@an:x", 2, {{"name", "Bảng tin Veska Social"}}, ""),
         roomEvent("$t", "m.room.topic", "@an:x", 3, {{"topic", "im.veska.social.feed"}}, ""),
         roomEvent("$a", "m.room.canonical_alias", "@an:x", 4, {{"alias", "#veska_face_directory_v2_social_page_:x"}}, "")});
    const auto named = join(stateOnly(lookalike));
    EXPECT_FALSE(MatrixSocialService::isSocialRoom(named));
    EXPECT_FALSE(MatrixSocialService::isSocialPageRoom(named));
    EXPECT_FALSE(isFaceDirectoryRoom(named));

    EXPECT_TRUE(MatrixSocialService::isSocialRoom(join(stateOnly(Json::array({create("app.social.feed")})))));
    // With no creation type, the partition state is enough here because its sender, @me:x, is also
    // the creator of the room.
    EXPECT_TRUE(MatrixSocialService::isSocialRoom(
        join(stateOnly({create(nullptr), roomEvent("$p", "app.social.partition", "@me:x", 2, {{"partition", "feed"}}, "")}))));
    // The tag comes from the account's own data rather than from the room state, so other members
    // have no part in it.
    const Json tagged{{"state", {{"events", {create(nullptr)}}}},
                      {"account_data", {{"events", {{{"type", "m.tag"}, {"content", {{"tags", {{"app.social.space", Json::object()}}}}}}}}}}};
    EXPECT_TRUE(MatrixSocialService::isSocialRoom(join(tagged)));
    EXPECT_TRUE(MatrixSocialService::isSocialPageRoom(join(stateOnly(Json::array({create("app.social.page")})))));
    EXPECT_TRUE(MatrixSocialService::isSocialPageRoom(join(stateOnly(
        {create(nullptr), roomEvent("$g", "app.social.page.config", "@me:x", 2, {{"is_standalone_page", true}}, "")}))));
    EXPECT_TRUE(isFaceDirectoryRoom(join(stateOnly(Json::array({create("im.veska.face_directory")})))));
}

// Any member with the power may set the partition, the peer of a direct chat
// too; it tells a social room only when the room's creator or this account set it.
TEST_F(StoredRoomsTest, TheSocialPartitionCountsOnlyFromTheCreatorOrTheAccount)
{
    // Tells the store which account is signed in. The case of @me:x depends on it, since that user
    // did not create the room.
    rooms_.store().storeClientRecord({{"user_id", "@me:x"}});
    // The room is created by @an:x throughout and only the sender of the partition changes: the
    // creator, the account, and a third user who is neither and whose partition is ignored.
    const struct {
        const char* sender;
        bool counts;
    } cases[] = {{"@an:x", true}, {"@me:x", true}, {"@binh:x", false}};
    for (const auto& c : cases) {
        // The value "page" makes the room both a social room and a social page, so one event
        // answers both checks below with the same result.
        const auto room = join(stateOnly({roomEvent("$c", "m.room.create", "@an:x", 1, {{"creator", "@an:x"}}, ""),
                                          roomEvent("$p", "app.social.partition", c.sender, 2, {{"partition", "page"}}, "")}));
        EXPECT_EQ(MatrixSocialService::isSocialRoom(room), c.counts) << c.sender;
        EXPECT_EQ(MatrixSocialService::isSocialPageRoom(room), c.counts) << c.sender;
    }
}

} // namespace
} // namespace tessaly::core
