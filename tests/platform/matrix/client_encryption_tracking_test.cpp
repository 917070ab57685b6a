/*
 * Checks whose devices the client encryption decides to follow, given the rooms already stored and
 * one further sync. Each case is built from small JSON helpers, parsed as a sync and applied to a
 * MatrixStore; a ClientEncryption is then started on that store and may be shown the next sync.
 * The users found in its crypto store are compared with the expected list. The HTTP server never
 * answers, so the outcome cannot depend on fetched keys.
 */
#include "platform/http/http_client.h"
#include "platform/matrix/client_encryption.h"
#include "platform/matrix/crypto/memory_crypto_store.h"
#include "platform/matrix/matrix_store.h"
#include "stub_http_server.h"

#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace tessaly::platform::matrix {
namespace {

// Content of the state event that makes a room encrypted; rooms in the cases without this event
// are clear.
const Json kMegolmEncryption = {{"algorithm", "m.megolm.v1.aes-sha2"}};

// The event id is built from type and state key, so two events for the same pair would share one
// id.
Json trackingState(const std::string& type, const std::string& stateKey, Json content)
{
    return Json{{"event_id", "$" + type + stateKey}, {"type", type}, {"state_key", stateKey},
                {"sender", "@ann:ex.org"}, {"origin_server_ts", 1}, {"content", std::move(content)}};
}

Json trackingMember(const std::string& userId, const char* membership = "join")
{
    return trackingState("m.room.member", userId, {{"membership", membership}});
}

// A room section of a sync: its state, and the events of its timeline.
Json trackingRoom(Json state, Json timeline = Json::array())
{
    // Both sections must be arrays. A single event is therefore passed through Json::array, as
    // braces around one value may be taken for the value itself.
    return Json{{"state", {{"events", std::move(state)}}}, {"timeline", {{"events", std::move(timeline)}}}};
}

Json trackingSync(Json joined, Json left = Json::object())
{
    return Json{{"next_batch", "n"}, {"rooms", {{"join", std::move(joined)}, {"leave", std::move(left)}}}};
}

struct TrackingCase {
    const char* name;
    // What the store holds as the encryption starts.
    Json stored;
    // The sync that comes next, if any.
    std::optional<Json> next;
    // In sorted order and without the client's own user, to match the list the test builds.
    std::vector<std::string> tracked;
};

// Found by GoogleTest through its name and argument types; failures then show the case name
// instead of a dump of the parameter.
void PrintTo(const TrackingCase& c, std::ostream* out)
{
    *out << c.name;
}

class ClientEncryptionTrackingTest : public ::testing::TestWithParam<TrackingCase> {
protected:
    // Requests stay unanswered: only what the encryption decided to follow matters here.
    testing::StubHttpServer server_{[](const testing::StubRequest&) { return std::nullopt; }};
    http::HttpClient http_;
    // Holds the database file and removes it afterwards. Each case gets its own fixture, so no
    // case sees the rooms of another.
    QTemporaryDir dir_;
};

TEST_P(ClientEncryptionTrackingTest, TheMembersOfJoinedEncryptedRoomsAreFollowed)
{
    const TrackingCase& c = GetParam();
    MatrixStore store(dir_.filePath("a.db").toStdString());
    // Must come before the encryption is constructed, because the first case has no further sync
    // and relies on what is stored by then.
    store.applySync(SyncChanges::parse(c.stored));

    crypto::CryptoMachineOptions options;
    options.userId = "@me:ex.org";
    options.deviceId = "MYDEVICE";
    options.pickleKey = crypto::PickleKey("pickle key of the test");
    ClientEncryption encryption(std::make_shared<MatrixApi>(http_, server_.url()), store,
                                std::make_unique<crypto::MemoryCryptoStore>(), std::move(options));
    if (c.next) {
        // As the sync loop does: the encryption sees the sync before the store holds it.
        const SyncChanges next = SyncChanges::parse(*c.next);
        encryption.receiveSync(next);
        store.applySync(next);
    }

    std::vector<std::string> tracked;
    for (const crypto::TrackedUser& user : encryption.cryptoStore().trackedUsers())
        if (user.userId != "@me:ex.org") {
            tracked.push_back(user.userId);
            // New users must be marked outdated so that their keys get queried. No query has been
            // answered here, so nothing can have cleared the mark.
            EXPECT_TRUE(user.outdated) << user.userId << " waits for no keys/query";
        }
    // The order in which the crypto store lists users is not part of what is tested.
    std::sort(tracked.begin(), tracked.end());
    EXPECT_EQ(tracked, c.tracked);
}

// In "start", joined and invited members of the encrypted room count; a member who left, the clear
// room and the room we left add nobody. In "join", @ann comes from the state and @bob from the
// timeline of the same sync. In "encryptionTurnedOn", the sync brings only the encryption event,
// so the members have to come from the store. In "clearRoom", a new member of an unencrypted room
// is not followed. The case names become test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Rooms, ClientEncryptionTrackingTest,
    ::testing::Values(
        TrackingCase{"start",
                     trackingSync({{"!secret:ex.org", trackingRoom({trackingState("m.room.encryption", "", kMegolmEncryption),
                                                        trackingMember("@ann:ex.org"), trackingMember("@bob:ex.org", "invite"),
                                                        trackingMember("@gone:ex.org", "leave")})},
                             {"!clear:ex.org", trackingRoom(Json::array({trackingMember("@cy:ex.org")}))}},
                            {{"!left:ex.org",
                              trackingRoom({trackingState("m.room.encryption", "", kMegolmEncryption), trackingMember("@dee:ex.org")})}}),
                     std::nullopt,
                     {"@ann:ex.org", "@bob:ex.org"}},
        TrackingCase{"join",
                     trackingSync(Json::object()),
                     trackingSync({{"!new:ex.org",
                              trackingRoom({trackingState("m.room.encryption", "", kMegolmEncryption), trackingMember("@ann:ex.org")},
                                     Json::array({trackingMember("@bob:ex.org")}))}}),
                     {"@ann:ex.org", "@bob:ex.org"}},
        TrackingCase{"encryptionTurnedOn",
                     trackingSync({{"!room:ex.org", trackingRoom({trackingMember("@ann:ex.org"), trackingMember("@bob:ex.org", "invite")})}}),
                     trackingSync({{"!room:ex.org", trackingRoom(Json::array(), Json::array({trackingState("m.room.encryption", "", kMegolmEncryption)}))}}),
                     {"@ann:ex.org", "@bob:ex.org"}},
        TrackingCase{"clearRoom",
                     trackingSync({{"!room:ex.org", trackingRoom(Json::array({trackingMember("@ann:ex.org")}))}}),
                     trackingSync({{"!room:ex.org", trackingRoom(Json::array(), Json::array({trackingMember("@bob:ex.org")}))}}),
                     {}}),
    [](const ::testing::TestParamInfo<TrackingCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace tessaly::platform::matrix
