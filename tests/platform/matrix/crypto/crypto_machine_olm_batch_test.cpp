#include "crypto_machine_test_base.h"

#include <cctype>
#include <functional>
#include <optional>
#include <thread>

namespace tessaly::platform::matrix::crypto::testing {
namespace {

const std::string kOtherRoom = "!other:example.org";

// Runs the batch on a thread of its own, as the client's worker does.
void runElsewhere(OlmBatch& batch)
{
    std::thread([&batch] { batch.run(); }).join();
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

class OlmBatchTest : public CryptoMachineTest, public ::testing::WithParamInterface<MeanwhileCase> {
protected:
    CryptoMachine& carol = server.signIn(kCarol, "CAROL1");
    CryptoMachine& carolSecond = server.signIn(kCarol, "CAROL2");
    const std::vector<std::string> users{kAlice, kBob, kCarol};
};

TEST_P(OlmBatchTest, SessionsAndTheRoomKeyMadeOnAnotherThreadReachEveryDevice)
{
    alice.updateTrackedUsers(users);
    server.send(alice);
    std::optional<OutgoingRequest> claim = alice.missingSessionsRequest(users);
    ASSERT_TRUE(claim);
    std::optional<OlmBatch> opening = alice.prepareClaimAnswer(claim->requestId, server.answer(alice, *claim));
    ASSERT_TRUE(opening);
    EXPECT_FALSE(alice.hasOlmSession(kBob, "BOB1")) << "sessions land only when the batch is finished";
    runElsewhere(*opening);
    alice.finishClaimAnswer(std::move(*opening));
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
    [](const ::testing::TestParamInfo<MeanwhileCase>& info) {
        std::string name;
        for (const char c : std::string(info.param.name))
            if (std::isalnum(static_cast<unsigned char>(c)))
                name += c;
        return name;
    });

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
                                      return *alice.prepareClaimAnswer(claim->requestId, server.answer(alice, *claim));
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
