/*
 * Pins down how verification messages look on the two transports and how they are read back. In a
 * room the request is an ordinary message and later events point to it by a relation; between
 * devices a transaction id names the flow. roomEnvelope and toDeviceEnvelope go the other way and
 * turn an event into a type and an id, or into nothing. The last test runs a SAS flow in a room to
 * show that the commitment covers the relation too.
 */
#include "platform/matrix/verification/verification_transport.h"

#include "platform/matrix/verification/sas_strings.h"
#include "verification_flow.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tessaly::platform::matrix::verification {
namespace {

using namespace testing;
using Json = nlohmann::ordered_json;

// Takes the place of the transaction id in a room: the reference names the event id of the
// request.
const Json kReference = {{"rel_type", "m.reference"}, {"event_id", kRequestEvent}};

TEST(VerificationTransport, RoomRequestIsAMessageToTheUserAndLaterEventsReferToIt)
{
    // Built without an event id, because the server assigns one only when it takes the request.
    const VerificationTransport unsent = VerificationTransport::room(kRoom);
    const VerificationMessage request = unsent.request(kAlice.deviceId, {"m.sas.v1"}, kBob.userId, 1234);
    EXPECT_EQ(request.eventType, "m.room.message");
    EXPECT_EQ(request.content.value("msgtype", ""), "m.key.verification.request");
    EXPECT_EQ(request.content.value("to", ""), kBob.userId);
    EXPECT_EQ(request.content.value("from_device", ""), kAlice.deviceId);
    EXPECT_EQ(request.content["methods"], Json::array({"m.sas.v1"}));
    // The body is what clients that don't know verification show to the user, so it must not be
    // empty.
    EXPECT_FALSE(request.content.value("body", "").empty());
    EXPECT_FALSE(request.content.contains("m.relates_to"));
    EXPECT_FALSE(request.content.contains("transaction_id"));

    const VerificationTransport sent = VerificationTransport::room(kRoom, kRequestEvent);
    const VerificationMessage ready = sent.wrap("m.key.verification.ready", {{"from_device", kBob.deviceId}});
    EXPECT_EQ(ready.eventType, "m.key.verification.ready");
    EXPECT_EQ(ready.content["m.relates_to"], kReference);
    EXPECT_FALSE(ready.content.contains("transaction_id"));
}

TEST(VerificationTransport, ToDeviceMessagesCarryTheTransactionId)
{
    const VerificationTransport transport = VerificationTransport::toDevice(kTransaction);
    const VerificationMessage request = transport.request(kAlice.deviceId, {"m.sas.v1"}, kBob.userId, 1234);
    EXPECT_EQ(request.eventType, "m.key.verification.request");
    EXPECT_EQ(request.content.value("transaction_id", ""), kTransaction);
    EXPECT_EQ(request.content.value("timestamp", 0LL), 1234);
    EXPECT_FALSE(request.content.contains("to"));
    // wrap adds the id even when the content it is given is empty.
    EXPECT_EQ(transport.wrap("m.key.verification.key", {}).content.value("transaction_id", ""), kTransaction);
}

// One event to read and the outcome; an empty expected means that the event belongs to no
// verification.
struct EnvelopeCase {
    const char* name;
    bool inRoom;
    const char* type;
    Json content;
    std::optional<VerificationEnvelope> expected;
};

class VerificationEnvelopeRead : public ::testing::TestWithParam<EnvelopeCase> {};

TEST_P(VerificationEnvelopeRead, NamesTheVerificationOrNothing)
{
    const EnvelopeCase& c = GetParam();
    const std::optional<VerificationEnvelope> read =
        c.inRoom ? roomEnvelope(c.type, c.content, kRequestEvent) : toDeviceEnvelope(c.type, c.content);
    // Has to be an ASSERT: the comparisons below dereference expected, which is known to be set
    // only if both agree here.
    ASSERT_EQ(read.has_value(), c.expected.has_value());
    if (read) {
        EXPECT_EQ(read->eventType, c.expected->eventType);
        EXPECT_EQ(read->transactionId, c.expected->transactionId);
    }
}

// The id of a room request is the event's own id, while a later room event takes it from an
// m.reference relation. So in a room a thread relation, a bare transaction_id or the to-device
// request type give nothing, even where an id could be found in the content.
INSTANTIATE_TEST_SUITE_P(
    Events, VerificationEnvelopeRead,
    ::testing::Values(
        EnvelopeCase{"toDeviceStart", false, "m.key.verification.start", {{"transaction_id", "t1"}},
                     VerificationEnvelope{"m.key.verification.start", "t1"}},
        EnvelopeCase{"toDeviceWithoutId", false, "m.key.verification.key", Json::object(), std::nullopt},
        EnvelopeCase{"toDeviceOtherType", false, "m.room_key", {{"transaction_id", "t1"}}, std::nullopt},
        EnvelopeCase{"roomRequest", true, "m.room.message", {{"msgtype", "m.key.verification.request"}},
                     VerificationEnvelope{"m.key.verification.request", kRequestEvent}},
        EnvelopeCase{"roomText", true, "m.room.message", {{"msgtype", "m.text"}}, std::nullopt},
        EnvelopeCase{"roomReady", true, "m.key.verification.ready", {{"m.relates_to", kReference}},
                     VerificationEnvelope{"m.key.verification.ready", kRequestEvent}},
        EnvelopeCase{"roomThreadRelation", true, "m.key.verification.ready",
                     {{"m.relates_to", {{"rel_type", "m.thread"}, {"event_id", kRequestEvent}}}}, std::nullopt},
        EnvelopeCase{"roomTransactionIdOnly", true, "m.key.verification.mac", {{"transaction_id", "t1"}},
                     std::nullopt},
        EnvelopeCase{"roomRequestType", true, "m.key.verification.request", {{"m.relates_to", kReference}},
                     std::nullopt}),
    [](const ::testing::TestParamInfo<EnvelopeCase>& info) { return std::string(info.param.name); });

// The accept commits to the start as it went into the room, relation included.
TEST(VerificationTransport, RoomCommitmentCoversTheStartAsSent)
{
    Flow flow(true);
    flow.exchangeUntilSas();
    // Returns a copy of the first event of that type and dereferences the result unchecked, so the
    // type must have been sent.
    const auto find = [&](const char* type) {
        return *std::find_if(flow.sent.begin(), flow.sent.end(),
                             [&](const VerificationMessage& message) { return message.eventType == type; });
    };
    const VerificationMessage start = find("m.key.verification.start");
    const VerificationMessage accept = find("m.key.verification.accept");
    // Both sides send a key event, and the side that sent the start goes first. Searching from the
    // back therefore finds Bob's key, the one his accept committed to.
    const auto bobKey = std::find_if(flow.sent.rbegin(), flow.sent.rend(), [](const VerificationMessage& message) {
        return message.eventType == "m.key.verification.key";
    });
    ASSERT_EQ(start.content["m.relates_to"], kReference);
    const std::string key = bobKey->content.value("key", "");
    // The same start without its relation must give another commitment. This shows that the
    // relation is hashed as well, so both sides have to use the content exactly as it went into
    // the room.
    Json bare = start.content;
    bare.erase("m.relates_to");
    EXPECT_EQ(accept.content.value("commitment", ""), sasCommitment(key, start.content));
    EXPECT_NE(accept.content.value("commitment", ""), sasCommitment(key, bare));
    EXPECT_EQ(flow.alice.state(), VerificationState::askSas);
}

} // namespace
} // namespace tessaly::platform::matrix::verification
