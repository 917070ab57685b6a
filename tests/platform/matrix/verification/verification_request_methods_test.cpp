/*
 * Lets Alice and Bob verify each other in one process: a Flow hands what one side returns to the
 * other and keeps the messages in sent. The tests follow the QR path to its end on both transports
 * and check that SAS still works when QR was on offer. They also look at a peer that offers SAS
 * alone, and at a code taken from a second Flow, which must end both sides with the same cancel
 * code.
 */
#include "platform/matrix/verification/verification_request.h"

#include "verification_flow.h"

#include <gtest/gtest.h>

#include <string>

namespace tessaly::platform::matrix::verification {
namespace {

using namespace testing;
using Json = nlohmann::ordered_json;
using State = VerificationState;

// The parameter goes to Flow as its first argument: true runs over a room, false over to-device
// messages.
class QrAfterReady : public ::testing::TestWithParam<bool> {};

// After ready the request hosts the QR method next to SAS: Bob shows his
// code, Alice scans it, Bob confirms that he saw her scan.
TEST_P(QrAfterReady, ScanningTheOtherCodeEndsDoneOnBothSides)
{
    Flow flow(GetParam(), kBobKey, true);
    flow.exchangeUntilReady();
    ASSERT_EQ(flow.alice.state(), State::askChoice);
    const auto code = flow.bob.qrCode();
    ASSERT_TRUE(code.has_value());

    flow.send(flow.alice, flow.alice.scanQrCode(*code));
    EXPECT_EQ(flow.alice.state(), State::showQRSuccess);
    ASSERT_EQ(flow.bob.state(), State::confirmQRScan);
    // Bob stops offering his code once it has been scanned, while he is still being asked to
    // confirm.
    EXPECT_FALSE(flow.bob.qrCode().has_value());
    flow.send(flow.bob, flow.bob.confirmQrScan());

    EXPECT_EQ(flow.alice.state(), State::done);
    EXPECT_EQ(flow.bob.state(), State::done);
    EXPECT_FALSE(flow.alice.verifiedKeys().empty());
    EXPECT_FALSE(flow.bob.verifiedKeys().empty());
    // Each message after the request names the flow the way its transport does.
    for (const VerificationMessage& message : flow.sent) {
        // The room request is itself the event that later ones refer to, so it carries neither a
        // relation nor a transaction id.
        if (message.eventType == "m.room.message")
            continue;
        EXPECT_EQ(message.content.contains("m.relates_to"), GetParam()) << message.eventType;
        EXPECT_EQ(message.content.contains("transaction_id"), !GetParam()) << message.eventType;
    }
}

INSTANTIATE_TEST_SUITE_P(Transports, QrAfterReady, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
    return std::string(info.param ? "room" : "toDevice");
});

TEST(VerificationRequestMethods, SasStillRunsWhenQrWasOffered)
{
    Flow flow(false, kBobKey, true);
    flow.exchangeUntilSas();
    ASSERT_EQ(flow.alice.state(), State::askSas);
    // With the SAS under way the QR code is gone, although both sides had offered it.
    EXPECT_FALSE(flow.alice.qrCode().has_value());
    flow.confirmBoth();
    EXPECT_EQ(flow.alice.state(), State::done);
    EXPECT_EQ(flow.alice.verifiedKeys(), std::vector<std::string>{"ed25519:BOBDEV"});
}

TEST(VerificationRequestMethods, NoQrWhenTheOtherSideOffersOnlySas)
{
    Flow flow(false, kBobKey, true);
    VerificationMessage request = flow.request();
    // Changes the message and not Alice's object, so Bob sees an offer of SAS alone while Alice
    // keeps her full list.
    request.content["methods"] = Json::array({"m.sas.v1"});
    flow.send(flow.alice, {request});
    flow.send(flow.bob, flow.bob.accept());
    ASSERT_EQ(flow.bob.state(), State::askChoice);
    EXPECT_FALSE(flow.bob.qrCode().has_value());
    // An empty result means nothing goes out, not even a cancel, though the three bytes are no
    // valid code.
    EXPECT_TRUE(flow.bob.scanQrCode(std::vector<std::uint8_t>{1, 2, 3}).empty());
    ASSERT_TRUE(flow.alice.qrCode().has_value());
}

TEST(VerificationRequestMethods, ACodeOfAnotherTransactionCancelsWithKeyMismatch)
{
    Flow flow(true, kBobKey, true);
    // Runs beside the first flow just to supply a well-formed code that belongs to another
    // transaction.
    Flow other(false, kBobKey, true);
    flow.exchangeUntilReady();
    other.exchangeUntilReady();
    const auto foreign = other.bob.qrCode();
    ASSERT_TRUE(foreign.has_value());

    flow.send(flow.alice, flow.alice.scanQrCode(*foreign));
    EXPECT_EQ(flow.alice.state(), State::error);
    EXPECT_EQ(flow.alice.cancelCode(), "m.key_mismatch");
    EXPECT_EQ(flow.bob.cancelCode(), "m.key_mismatch");
}

} // namespace
} // namespace tessaly::platform::matrix::verification
