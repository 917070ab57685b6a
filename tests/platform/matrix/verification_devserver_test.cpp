/*
 * Runs SAS between complete clients against a test homeserver, either between two devices of one
 * user or between two users in a plain or encrypted room. What one client sends reaches the other
 * through a sync, so the steps wait with syncUntil or reaches before they build on it. The two
 * routes differ in how the request is made and meet again at the accept; match then decides
 * whether both confirm or one reports a mismatch. Between own devices a third one listens and has
 * to learn that another device answered.
 */
#include "devserver_client.h"
#include "platform/matrix/matrix_api.h"
#include "platform/matrix/matrix_store.h"
#include "platform/matrix/verification/verification_cancel.h"
#include "test_homeserver.h"
#include "tests/support/await_task.h"
#include "verifying_device.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>

namespace tessaly::platform::matrix {
namespace {

using tessaly::testing::awaitTask;
using tessaly::testing::reaches;
using tessaly::testing::VerifyingDevice;
using State = verification::VerificationState;

constexpr const char* kVerifyPassword = "verify-pw-123456";

struct VerifyCase {
    const char* name;
    bool inRoom; // two users in a room, else two devices of one user
    bool match;  // the users see the same SAS, else one reports a mismatch
    // Read in the room route alone; own devices talk without a room.
    bool encrypted = false;
};

// Goes into the initial state of the new room, so the room is encrypted from its creation on.
const Json kVerifyEncryption = {{"type", "m.room.encryption"}, {"state_key", ""},
                          {"content", {{"algorithm", "m.megolm.v1.aes-sha2"}}}};

// gtest finds this overload by the type of its argument and prints the name instead of the bytes
// of the struct.
void PrintTo(const VerifyCase& c, std::ostream* out)
{
    *out << c.name;
}

class VerificationDevserverTest : public ::testing::TestWithParam<VerifyCase> {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp also keeps gtest from running the test body, which could do
        // nothing without a server.
        ASSERT_FALSE(server_.url().isEmpty()) << server_.error().toStdString();
        for (const std::string& user : {tessa_, bao_})
            ASSERT_TRUE(tessaly::testing::registerDevserverAccount(server_.url(), user, kVerifyPassword));
    }

    // Each call makes another device, so two calls with the same user give two devices of one
    // account.
    std::unique_ptr<VerifyingDevice> device(const std::string& user)
    {
        return std::make_unique<VerifyingDevice>(server_.url(), user, kVerifyPassword);
    }

    tessaly::testing::TestHomeserver server_;
    const std::string tessa_ = tessaly::testing::uniqueLocalpart("tessa");
    const std::string bao_ = tessaly::testing::uniqueLocalpart("bao");
};

TEST_P(VerificationDevserverTest, SasBetweenTwoOfOurClients)
{
    const VerifyCase& c = GetParam();
    auto asking = device(tessa_);
    auto answering = device(c.inRoom ? bao_ : tessa_);
    // A third device of ours also hears a request to all our devices, and
    // is told when another one answered.
    std::unique_ptr<VerifyingDevice> bystander = c.inRoom ? nullptr : device(tessa_);

    KeyVerification* ours = nullptr;
    if (c.inRoom) {
        Json create{{"is_direct", true}, {"invite", {answering->userId()}}};
        if (c.encrypted)
            create["initial_state"] = Json::array({kVerifyEncryption});
        const std::string roomId = awaitTask(asking->client().api()->createRoom(std::move(create)));
        awaitTask(answering->client().api()->join(roomId));
        // Both know the room is encrypted before anything goes into it.
        for (VerifyingDevice* side : {asking.get(), answering.get()})
            ASSERT_TRUE(side->syncUntil([&] {
                // Comparing with c.encrypted serves both kinds of room. An encrypted room waits
                // until the state event is stored; in a plain one the missing event already equals
                // false, and the wait is for the room alone.
                return side->client().database().stateEvent(roomId, "m.room.encryption", "").has_value() == c.encrypted &&
                       side->client().database().room(roomId).has_value();
            }));
        ours = awaitTask(asking->verification().requestInRoom(roomId, answering->userId()));
        EXPECT_EQ(ours->roomId(), roomId);
        ASSERT_TRUE(answering->syncUntil([&] { return answering->incoming() != nullptr; }));
        // The store keeps events as they came from the server, so a request sent encrypted shows
        // up here as m.room.encrypted.
        const std::vector<StoredEvent> events = answering->client().database().timeline(roomId, 50);
        const bool sealed = std::any_of(events.begin(), events.end(), [](const StoredEvent& event) {
            return event.type == "m.room.encrypted";
        });
        EXPECT_EQ(sealed, c.encrypted);
    } else {
        // A request to all own devices goes to those already known, so both others must have
        // turned up in the device list first.
        ASSERT_TRUE(asking->syncUntil([&] {
            return asking->knowsDevice(asking->userId(), answering->deviceId()) &&
                   asking->knowsDevice(asking->userId(), bystander->deviceId());
        }));
        ours = awaitTask(asking->verification().requestOwnDevices());
    }
    ASSERT_NE(ours, nullptr);
    EXPECT_TRUE(ours->weStarted());
    EXPECT_EQ(ours->state(), State::waitingAccept);

    ASSERT_TRUE(answering->syncUntil([&] { return answering->incoming() != nullptr; }));
    KeyVerification* theirs = answering->incoming();
    EXPECT_EQ(theirs->id(), ours->id());
    EXPECT_FALSE(theirs->weStarted());
    EXPECT_EQ(theirs->otherUserId(), asking->userId());
    EXPECT_EQ(theirs->otherDeviceId(), asking->deviceId());
    EXPECT_EQ(theirs->state(), State::askAccept);
    awaitTask(theirs->accept());

    ASSERT_TRUE(reaches(*asking, ours, State::askChoice));
    // Which device this is was open while the request was out to both; the first answer settles
    // it.
    EXPECT_EQ(ours->otherDeviceId(), answering->deviceId());
    awaitTask(ours->startSas());
    ASSERT_TRUE(reaches(*answering, theirs, State::askSas));
    ASSERT_TRUE(reaches(*asking, ours, State::askSas));
    // SAS emoji are seven in number, six bits each from 42 bits. Checking the size first also
    // keeps two empty lists from passing as equal.
    ASSERT_EQ(ours->emoji().size(), 7U);
    EXPECT_EQ(ours->emoji(), theirs->emoji());
    EXPECT_FALSE(ours->emoji().front().symbol.empty());
    EXPECT_EQ(ours->decimals(), theirs->decimals());

    if (c.match) {
        // No wait is needed between the two confirms; done is reached when each side has also
        // heard from the other.
        awaitTask(ours->confirm());
        awaitTask(theirs->confirm());
        ASSERT_TRUE(reaches(*asking, ours, State::done));
        ASSERT_TRUE(reaches(*answering, theirs, State::done));
        EXPECT_TRUE(asking->hasVerified(answering->userId(), answering->deviceId()));
        EXPECT_TRUE(answering->hasVerified(asking->userId(), asking->deviceId()));
        ASSERT_EQ(asking->verified().size(), 1U);
        EXPECT_EQ(asking->verified()[0].deviceId, answering->deviceId());
        // Just the device key is expected here, as the test sets up no cross-signing for these
        // accounts.
        EXPECT_EQ(asking->verified()[0].keyIds, std::vector<std::string>{"ed25519:" + answering->deviceId()});
    } else {
        // One report is enough: this side ends at once, the other when the cancel arrives, both
        // with the same code.
        awaitTask(theirs->mismatch());
        ASSERT_TRUE(reaches(*asking, ours, State::error));
        EXPECT_EQ(theirs->state(), State::error);
        EXPECT_EQ(ours->cancelCode(), verification::cancel_code::mismatchedSas);
        EXPECT_EQ(theirs->cancelCode(), verification::cancel_code::mismatchedSas);
        EXPECT_FALSE(asking->hasVerified(answering->userId(), answering->deviceId()));
        EXPECT_TRUE(asking->verified().empty());
    }
    // The bystander never answers, so it ends with the code accepted whether the SAS of the other
    // two matched or not.
    if (bystander) {
        ASSERT_TRUE(bystander->syncUntil([&] {
            return bystander->incoming() && bystander->incoming()->state() == State::error;
        }));
        EXPECT_EQ(bystander->incoming()->cancelCode(), verification::cancel_code::accepted);
    }
}

INSTANTIATE_TEST_SUITE_P(Routes, VerificationDevserverTest,
                         ::testing::Values(VerifyCase{"ownDevicesMatch", false, true},
                                           VerifyCase{"ownDevicesMismatch", false, false},
                                           VerifyCase{"roomMatch", true, true}, VerifyCase{"roomMismatch", true, false},
                                           VerifyCase{"encryptedRoomMatch", true, true, true}),
                         [](const ::testing::TestParamInfo<VerifyCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace tessaly::platform::matrix
