/*
 * Runs a short-authentication-string verification between our client and a nio peer that stays
 * alive for the whole test. The fixture registers two accounts, and an encrypted room they share
 * lets each side learn the other's device before either one starts. From there the cases differ
 * only in who starts and whether the symbols are declared equal; both sides must show the same
 * emoji and decimals in each case. Our progress depends on syncing, nio's on the commands it is
 * given, so the steps of the two sides alternate in a fixed order.
 */
#include "await_value.h"
#include "devserver_client.h"
#include "e2ee_peer_process.h"
#include "platform/matrix/client_encryption.h"
#include "platform/matrix/matrix_api.h"
#include "platform/matrix/matrix_store.h"
#include "platform/matrix/verification/verification_cancel.h"
#include "test_homeserver.h"
#include "tests/support/await_task.h"
#include "verifying_device.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <ostream>

namespace tessaly::platform::matrix {
namespace {

using nlohmann::json;
using tessaly::testing::awaitTask;
using tessaly::testing::awaitValue;
using tessaly::testing::E2eePeer;
using tessaly::testing::ok;
using tessaly::testing::reaches;
using tessaly::testing::VerifyingDevice;
using State = verification::VerificationState;

constexpr const char* kPassword = "sas-pw-123456";
// Given as initial state, so the room is encrypted from its creation and no member sees it in the
// clear first.
const Json kEncryption = {{"type", "m.room.encryption"}, {"state_key", ""},
                          {"content", {{"algorithm", "m.megolm.v1.aes-sha2"}}}};

struct Case {
    const char* name;
    bool nioStarts; // else we start, without a request either
    bool match;
};

// gtest finds this overload by argument lookup and prints the case's name in messages; without it,
// it would dump the struct's bytes.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

class NioSasInteropTest : public ::testing::TestWithParam<Case> {
protected:
    // A fatal failure here keeps gtest from running the test body, so the body can rely on both
    // user ids being set.
    void SetUp() override
    {
        ASSERT_FALSE(server_.url().isEmpty()) << server_.error().toStdString();
        const std::optional<std::string> nio = tessaly::testing::registerDevserverAccount(server_.url(), nioUser_, kPassword);
        const std::optional<std::string> ours = tessaly::testing::registerDevserverAccount(server_.url(), ourUser_, kPassword);
        ASSERT_TRUE(nio && ours);
        nioUserId_ = *nio;
        ourUserId_ = *ours;
    }

    // Both sides learn the other's device keys through an encrypted room they share.
    void meet(VerifyingDevice& ours, E2eePeer& nio)
    {
        // The peer's key store goes into the fixture's temporary directory, so no keys pass from
        // one test to another.
        const json login = nio.run({{"command", "login"},
                                     {"url", server_.url().toString().toStdString()},
                                     {"user", nioUser_},
                                     {"password", kPassword},
                                     {"store", storeDir_.path().toStdString()}});
        ASSERT_TRUE(ok(login));
        nioDeviceId_ = login.value("device_id", std::string());
        const std::string roomId = awaitValue(
            ours.client().api()->createRoom({{"invite", {nioUserId_}}, {"initial_state", {kEncryption}}}));
        ASSERT_TRUE(ok(nio.run({{"command", "join"}, {"room_id", roomId}})));
        // nio has to know our device before it can start a verification with it. Ours is the
        // account's one device, hence the count of 1.
        ASSERT_TRUE(ok(nio.run({{"command", "await_devices"}, {"user", ourUserId_}, {"count", 1}, {"timeout", 20}})));
        // Preparing the room for a message queries the members' device keys.
        ASSERT_TRUE(ours.syncUntil(
            [&] { return ours.client().database().stateEvent(roomId, "m.room.encryption", "").has_value(); }));
        // The wait above comes first because the encryption event must be in our store before the
        // room can be prepared as an encrypted one.
        awaitTask(ours.client().encryption()->prepareRoom(roomId));
        ASSERT_TRUE(ours.syncUntil([&] { return ours.knowsDevice(nioUserId_, nioDeviceId_); }));
    }

    tessaly::testing::TestHomeserver server_;
    const std::string nioUser_ = tessaly::testing::uniqueLocalpart("nio-sas");
    const std::string ourUser_ = tessaly::testing::uniqueLocalpart("tessa");
    QTemporaryDir storeDir_;
    std::string nioUserId_;
    std::string ourUserId_;
    std::string nioDeviceId_;
};

TEST_P(NioSasInteropTest, SasWithNioWithoutRequest)
{
    const Case& c = GetParam();
    VerifyingDevice ours(server_.url(), ourUser_, kPassword);
    E2eePeer nio;
    meet(ours, nio);
    // An ASSERT inside meet() returns from meet() only, so the test has to stop itself here.
    if (HasFatalFailure())
        return;

    KeyVerification* verification = nullptr;
    if (c.nioStarts) {
        // nio addresses one device by its id, with no request sent ahead; the verification then
        // shows up on our side as incoming during a sync.
        ASSERT_TRUE(ok(nio.run({{"command", "start_sas"}, {"user", ourUserId_}, {"device_id", ours.deviceId()}})));
        ASSERT_TRUE(ours.syncUntil([&] { return ours.incoming() != nullptr; }));
        verification = ours.incoming();
        EXPECT_FALSE(verification->weStarted());
        EXPECT_EQ(verification->otherDeviceId(), nioDeviceId_);
        // An incoming start waits for the user's consent; nothing goes on until accept().
        EXPECT_EQ(verification->state(), State::askAccept);
        awaitTask(verification->accept());
    } else {
        verification = awaitValue(ours.verification().startSas(nioUserId_, nioDeviceId_));
        EXPECT_TRUE(verification->weStarted());
        // The id of our verification is the transaction id, which is how nio finds the same
        // exchange on its side.
        ASSERT_TRUE(ok(nio.run({{"command", "accept_sas"}, {"transaction_id", verification->id()}})));
    }
    const std::string transactionId = verification->id();
    ASSERT_TRUE(reaches(ours, verification, State::askSas));
    const json shown = nio.run({{"command", "sas_shown"}, {"transaction_id", transactionId}, {"timeout", 20}});
    ASSERT_TRUE(ok(shown));

    // nio names a few emoji differently from the protocol's table
    // ("Airplane"); the symbols are what the users compare.
    std::vector<std::string> ourSymbols;
    for (const ShownEmoji& emoji : verification->emoji())
        ourSymbols.push_back(emoji.symbol);
    std::vector<std::string> nioSymbols;
    // nio answers with an array for each emoji, the symbol at index 0.
    for (const json& emoji : shown["emoji"])
        nioSymbols.push_back(emoji.at(0).get<std::string>());
    // The length is checked on its own because two empty lists would also compare equal.
    EXPECT_EQ(ourSymbols.size(), 7U);
    EXPECT_EQ(ourSymbols, nioSymbols);
    ASSERT_TRUE(verification->decimals().has_value());
    EXPECT_EQ(json(*verification->decimals()), shown["decimals"]);

    if (c.match) {
        // Both sides must confirm: ours reaches done only once nio's confirmation has arrived as
        // well, so nio is told first and we sync afterwards.
        ASSERT_TRUE(ok(nio.run({{"command", "confirm_sas"}, {"transaction_id", transactionId}})));
        awaitTask(verification->confirm());
        ASSERT_TRUE(reaches(ours, verification, State::done));
        EXPECT_TRUE(ours.hasVerified(nioUserId_, nioDeviceId_));
        EXPECT_TRUE(ok(nio.run({{"command", "await_verified"}, {"user", ourUserId_},
                                 {"device_id", ours.deviceId()}, {"timeout", 20}})));
    } else {
        // Only our side reports the mismatch. Our state is already error when the task ends, while
        // nio hears of it through the server and must see the same cancel code.
        awaitTask(verification->mismatch());
        EXPECT_EQ(verification->state(), State::error);
        EXPECT_EQ(verification->cancelCode(), verification::cancel_code::mismatchedSas);
        const json cancel = nio.run({{"command", "await_cancel"}, {"transaction_id", transactionId}, {"timeout", 20}});
        ASSERT_TRUE(ok(cancel));
        EXPECT_EQ(cancel.value("code", ""), verification::cancel_code::mismatchedSas);
        EXPECT_FALSE(ours.hasVerified(nioUserId_, nioDeviceId_));
    }
}

// Three of the four combinations run; a mismatch is tried only where nio starts. The case name
// becomes the end of the test's name, so it must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Sides, NioSasInteropTest,
                         ::testing::Values(Case{"nioStartsMatch", true, true}, Case{"nioStartsMismatch", true, false},
                                           Case{"weStartMatch", false, true}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
} // namespace tessaly::platform::matrix
