#include "crypto_machine_test_base.h"

#include "platform/matrix/crypto/memory_crypto_store.h"

#include <cctype>
#include <functional>
#include <optional>
#include <thread>

namespace tessaly::platform::matrix::crypto::testing {
namespace {

const std::string kOtherRoom = "!other:example.org";
const std::string kThirdRoom = "!third:example.org";

// Runs the batch on a thread of its own, as the client's worker does.
void runElsewhere(OlmBatch& batch)
{
    std::thread([&batch] { batch.run(); }).join();
}

// The case's name in letters and digits, as test names take it.
template <class Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info)
{
    std::string name;
    for (const char c : std::string(info.param.name))
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += c;
    return name;
}

struct MeanwhileCase {
    const char* name;
    // What happens on the machine's own thread while the share's batch is out.
    std::function<void(FakeHomeserver& server, CryptoMachine& alice, CryptoMachine& bob)> meanwhile;
};

void PrintTo(const MeanwhileCase& c, std::ostream* out)
{
    *out << c.name;
}

// Alice, Bob and Carol's two devices, through a table of cases.
template <class Case>
class WithCarolTest : public CryptoMachineTest, public ::testing::WithParamInterface<Case> {
protected:
    CryptoMachine& carol = server.signIn(kCarol, "CAROL1");
    CryptoMachine& carolSecond = server.signIn(kCarol, "CAROL2");
};

class OlmBatchTest : public WithCarolTest<MeanwhileCase> {
protected:
    const std::vector<std::string> users{kAlice, kBob, kCarol};
};

TEST_P(OlmBatchTest, SessionsAndTheRoomKeyMadeOnAnotherThreadReachEveryDevice)
{
    alice.updateTrackedUsers(users);
    server.send(alice);
    std::optional<OutgoingRequest> claim = alice.missingSessionsRequest(users);
    ASSERT_TRUE(claim);
    std::optional<OlmBatch> opening = alice.prepareAnswer(claim->requestId, server.answer(alice, *claim));
    ASSERT_TRUE(opening);
    EXPECT_FALSE(alice.hasOlmSession(kBob, "BOB1")) << "sessions land only when the batch is finished";
    runElsewhere(*opening);
    alice.finishAnswer(std::move(*opening));
    for (const auto& [user, device] : {std::pair{kBob, "BOB1"}, {kCarol, "CAROL1"}, {kCarol, "CAROL2"}})
        EXPECT_TRUE(alice.hasOlmSession(user, device)) << device;
    EXPECT_FALSE(alice.missingSessionsRequest(users)) << "the claim is no longer in flight and nothing is missing";

    OlmBatch sharing = alice.prepareRoomKeyShare(kRoom, users, {});
    EXPECT_EQ(sharing.messages.size(), 3u);
    GetParam().meanwhile(server, alice, bob);
    runElsewhere(sharing);
    for (const OutgoingRequest& share : alice.finishRoomKeyShare(std::move(sharing)))
        alice.markRequestAsSent(share.requestId, server.answer(alice, share));
    const Json message = alice.encryptRoomEvent(kRoom, "m.room.message", {{"msgtype", "m.text"}, {"body", "Chào"}});

    for (CryptoMachine* reader : {&bob, &carol, &carolSecond}) {
        server.sync(*reader);
        EXPECT_EQ(bodyOf(decrypt(*reader, message)), "Chào") << reader->deviceId();
    }
    // Nothing is owed again: every device holds the key.
    EXPECT_TRUE(alice.shareRoomKey(kRoom, users, {}).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Meanwhile, OlmBatchTest,
    ::testing::Values(MeanwhileCase{"nothing", [](FakeHomeserver&, CryptoMachine&, CryptoMachine&) {}},
                      // Another room's key goes first through the same sessions; the batch's copies are stale.
                      MeanwhileCase{"another room's key shared first",
                                    [](FakeHomeserver& server, CryptoMachine& alice, CryptoMachine&) {
                                        server.shareRoomKey(alice, kOtherRoom, {kAlice, kBob, kCarol});
                                    }},
                      // Bob's own session with Alice arrives and becomes the one she uses next.
                      MeanwhileCase{"a message of Bob's opens a newer session",
                                    [](FakeHomeserver& server, CryptoMachine& alice, CryptoMachine& bob) {
                                        server.shareRoomKey(bob, kOtherRoom, {kAlice, kBob});
                                        server.sync(alice);
                                    }}),
    caseName<MeanwhileCase>);

struct QueryMeanwhileCase {
    const char* name;
    // What happens on the machine's own thread while the answer's checks are out.
    std::function<void(CryptoMachine& alice, const OutgoingRequest& query)> meanwhile;
    // Whether the answer's devices are kept, and whether Bob is asked about again.
    bool kept;
    bool bobAskedAgain;
    bool bobBlocked;
};

void PrintTo(const QueryMeanwhileCase& c, std::ostream* out)
{
    *out << c.name;
}

using QueryBatchTest = WithCarolTest<QueryMeanwhileCase>;

TEST_P(QueryBatchTest, DeviceKeysCheckedOnAnotherThreadLandAsTheyWouldHere)
{
    // Known from an earlier query, so that a change meanwhile has a device to change.
    server.shareRoomKey(alice, kRoom, {kAlice, kBob});
    // Keys whose signature no longer covers them.
    server.deviceKeys(kCarol, "CAROL2")["algorithms"].push_back("m.forged.v1");
    alice.refreshUsers({kBob, kCarol});
    std::optional<OutgoingRequest> query;
    for (OutgoingRequest& request : alice.outgoingRequests())
        if (request.kind == OutgoingRequest::Kind::keysQuery)
            query = std::move(request);
    ASSERT_TRUE(query);
    std::optional<OlmBatch> checking = alice.prepareAnswer(query->requestId, server.answer(alice, *query));
    ASSERT_TRUE(checking);
    runElsewhere(*checking);
    GetParam().meanwhile(alice, *query);
    alice.finishAnswer(std::move(*checking));

    const std::vector<StoredDevice> carols = alice.devices(kCarol);
    if (GetParam().kept) {
        ASSERT_EQ(carols.size(), 1u) << "the device whose signature fails is refused";
        EXPECT_EQ(carols.front(), *checkedDevice(kCarol, "CAROL1", server.deviceKeys(kCarol, "CAROL1")));
    } else {
        EXPECT_TRUE(carols.empty());
    }
    EXPECT_EQ(alice.needsQuery({kCarol}), !GetParam().kept);
    EXPECT_EQ(alice.needsQuery({kBob}), GetParam().bobAskedAgain);
    ASSERT_EQ(alice.devices(kBob).size(), 1u);
    EXPECT_EQ(alice.devices(kBob).front().blocked, GetParam().bobBlocked);
}

INSTANTIATE_TEST_SUITE_P(
    Meanwhile, QueryBatchTest,
    ::testing::Values(QueryMeanwhileCase{"nothing", [](CryptoMachine&, const OutgoingRequest&) {}, true, false, false},
                      // The answer may predate the change: Bob's devices are asked for again.
                      QueryMeanwhileCase{"a sync says Bob's devices changed",
                                         [](CryptoMachine& alice, const OutgoingRequest&) {
                                             alice.receiveSyncChanges({{}, {kBob}, {}, std::nullopt, std::nullopt});
                                         },
                                         true, true, false},
                      // What the user decided about a device is not undone by the answer.
                      QueryMeanwhileCase{"Bob's device is blocked",
                                         [](CryptoMachine& alice, const OutgoingRequest&) {
                                             alice.setDeviceBlocked(kBob, "BOB1", true);
                                         },
                                         true, false, true},
                      // A request already given up lands nothing; the users are asked for again.
                      QueryMeanwhileCase{"the request is given up",
                                         [](CryptoMachine& alice, const OutgoingRequest& query) {
                                             alice.markRequestFailed(query.requestId);
                                         },
                                         false, true, false}),
    caseName<QueryMeanwhileCase>);

struct InboundMeanwhileCase {
    const char* name;
    // What happens on the machine's own thread while the sync's Olm messages are decrypted elsewhere.
    std::function<void(FakeHomeserver& server, CryptoMachine& alice)> meanwhile;
    // The sessions Alice then holds with Bob's device: his, and one of her own made meanwhile.
    std::size_t bobSessions;
};

void PrintTo(const InboundMeanwhileCase& c, std::ostream* out)
{
    *out << c.name;
}

using InboundBatchTest = WithCarolTest<InboundMeanwhileCase>;

TEST_P(InboundBatchTest, OlmMessagesDecryptedOnAnotherThreadKeepEveryKeyAndOpenEachSessionOnce)
{
    // Four pre-key messages, two of them under Bob's one session.
    const Json fromBob = server.sendText(bob, kRoom, {kAlice, kBob}, "Bob");
    const Json againFromBob = server.sendText(bob, kOtherRoom, {kAlice, kBob}, "Bob lần hai");
    const Json fromCarol = server.sendText(carol, kRoom, {kAlice, kCarol}, "Carol");
    const Json fromCarolSecond = server.sendText(carolSecond, kOtherRoom, {kAlice, kCarol}, "Carol hai");
    const CryptoSyncInput input = server.syncInput(alice);
    OlmBatch batch = alice.prepareSyncChanges(input);
    ASSERT_EQ(batch.inbound.size(), 4u);
    runElsewhere(batch);
    GetParam().meanwhile(server, alice);
    const CryptoSyncOutput output = alice.finishSyncChanges(input, std::move(batch));

    EXPECT_EQ(output.roomKeys.size(), 4u);
    const auto body = [&](const std::string& room, const Json& content, const std::string& sender) {
        return bodyOf(alice.decryptRoomEvent(room, "$" + sessionOf(content), sender, server.now, content));
    };
    EXPECT_EQ(body(kRoom, fromBob, kBob), "Bob");
    EXPECT_EQ(body(kOtherRoom, againFromBob, kBob), "Bob lần hai");
    EXPECT_EQ(body(kRoom, fromCarol, kCarol), "Carol");
    EXPECT_EQ(body(kOtherRoom, fromCarolSecond, kCarol), "Carol hai");
    MemoryCryptoStore& stored = server.memoryStore(alice);
    EXPECT_EQ(stored.olmSessions(bob.curve25519Key()).size(), GetParam().bobSessions);
    EXPECT_EQ(stored.olmSessions(carol.curve25519Key()).size(), 1u);
    EXPECT_EQ(stored.olmSessions(carolSecond.curve25519Key()).size(), 1u);

    // After a restart the stored sessions and account are all there is: a
    // replayed pre-key message opens nothing, a new one under the same session does.
    CryptoMachine& reopened = server.restart(kAlice, "ALICE1");
    const std::size_t failuresBefore = server.logLines.size();
    EXPECT_TRUE(reopened.receiveSyncChanges({{input.toDevice.front()}, {}, {}, std::nullopt, std::nullopt})
                    .roomKeys.empty());
    EXPECT_GT(server.logLines.size(), failuresBefore) << "the replay is refused, not taken again";
    EXPECT_EQ(bodyOf(reopened.decryptRoomEvent(kRoom, "$" + sessionOf(fromCarol), kCarol, server.now, fromCarol)),
              "Carol")
        << "the room key stored as the worker pickled it";
    const Json later = server.sendText(carol, kThirdRoom, {kAlice, kCarol}, "Sau khi mở lại");
    server.sync(reopened);
    EXPECT_EQ(bodyOf(reopened.decryptRoomEvent(kThirdRoom, "$later", kCarol, server.now, later)), "Sau khi mở lại");
}

INSTANTIATE_TEST_SUITE_P(
    Meanwhile, InboundBatchTest,
    ::testing::Values(InboundMeanwhileCase{"nothing", [](FakeHomeserver&, CryptoMachine&) {}, 1},
                      // New one-time keys go up: the account is not the one copied, the sessions are.
                      InboundMeanwhileCase{"Alice's one-time keys are topped up",
                                           [](FakeHomeserver& server, CryptoMachine& alice) {
                                               server.sync(alice);
                                               server.send(alice);
                                           },
                                           1},
                      // Alice's own session with Bob: his messages are decrypted again here.
                      InboundMeanwhileCase{"Alice shares a key with Bob first",
                                           [](FakeHomeserver& server, CryptoMachine& alice) {
                                               server.shareRoomKey(alice, kThirdRoom, {kAlice, kBob});
                                           },
                                           2}),
    caseName<InboundMeanwhileCase>);

struct DroppedCase {
    const char* name;
    // Prepares the batch that is still out when the machine stops.
    std::function<OlmBatch(FakeHomeserver& server, CryptoMachine& alice)> prepare;
    // Whether the machine holds an Olm session with Bob after its restart.
    bool sessionStored;
};

void PrintTo(const DroppedCase& c, std::ostream* out)
{
    *out << c.name;
}

class DroppedOlmBatchTest : public ::testing::TestWithParam<DroppedCase> {};

TEST_P(DroppedOlmBatchTest, ABatchOutWhenTheMachineStopsRunsOnItsOwnAndIsDropped)
{
    FakeHomeserver server;
    CryptoMachine& first = server.signIn(kAlice, "ALICE1", StoreKind::sqlite);
    CryptoMachine& bob = server.signIn(kBob, "BOB1");
    first.updateTrackedUsers({kAlice, kBob});
    server.send(first);
    OlmBatch batch = GetParam().prepare(server, first);

    // The machine and its store close first, as at a sign-out; the batch still runs, then goes unfinished.
    CryptoMachine& alice = server.restart(kAlice, "ALICE1");
    runElsewhere(batch);
    EXPECT_EQ(alice.hasOlmSession(kBob, "BOB1"), GetParam().sessionStored);

    const Json message = server.sendText(alice, kRoom, {kAlice, kBob}, "Sau khi mở lại");
    server.sync(bob);
    EXPECT_EQ(bob.decryptRoomEvent(kRoom, "$after", kAlice, server.now, message).content.at("body"), "Sau khi mở lại");
}

INSTANTIATE_TEST_SUITE_P(
    Batches, DroppedOlmBatchTest,
    ::testing::Values(DroppedCase{"claim",
                                  [](FakeHomeserver& server, CryptoMachine& alice) {
                                      std::optional<OutgoingRequest> claim = alice.missingSessionsRequest({kBob});
                                      return *alice.prepareAnswer(claim->requestId, server.answer(alice, *claim));
                                  },
                                  false},
                      DroppedCase{"share",
                                  [](FakeHomeserver& server, CryptoMachine& alice) {
                                      std::optional<OutgoingRequest> claim = alice.missingSessionsRequest({kBob});
                                      alice.markRequestAsSent(claim->requestId, server.answer(alice, *claim));
                                      return alice.prepareRoomKeyShare(kRoom, {kAlice, kBob}, {});
                                  },
                                  true}),
    [](const ::testing::TestParamInfo<DroppedCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace tessaly::platform::matrix::crypto::testing
