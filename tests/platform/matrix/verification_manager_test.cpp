/*
 * Tests the VerificationManager of four devices in one process, without a server or a real clock.
 * A RecordingSender collects what a manager sends, and the fixture's pump carries it to the other
 * managers until nothing is left. FakeKeys supplies the device keys and notes what the manager
 * marks as verified or follows. The sides share one clock variable, so a test moves time by adding
 * to it. Tests about forged senders, repeats or odd timing bypass pump and call receiveToDevice or
 * receiveRoomEvent directly.
 */
#include "platform/matrix/crypto/crypto_machine.h"
#include "platform/matrix/verification/verification_cancel.h"
#include "platform/matrix/verification_keys.h"
#include "platform/matrix/verification_manager.h"
#include "platform/matrix/verification_sender.h"
#include "tests/support/await_task.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <utility>

namespace tessaly::platform::matrix {
namespace {

using tessaly::testing::awaitTask;
using Json = nlohmann::ordered_json;
using State = verification::VerificationState;

// In milliseconds, the unit of the timestamps in requests and events.
constexpr long long kMinute = 60 * 1000;
constexpr const char* kDmRoom = "!dm:example.org";

// One outgoing message of either kind. To-device messages fill userId and devices, room events
// fill roomId and eventId. The other pair stays empty, and deliver tells the two kinds apart by
// roomId.
struct Sent {
    std::string userId;
    std::vector<std::string> devices;
    std::string roomId;
    std::string eventId;
    std::string type;
    Json content;
};

// Keeps what goes out; the test hands it to the other side.
class RecordingSender : public VerificationSender {
public:
    explicit RecordingSender(std::string name) : name_(std::move(name)) {}

    // Takes its arguments by value, as a coroutine keeps such copies in its frame, while a
    // reference could dangle after a suspension.
    QCoro::Task<void> sendToDevices(std::string userId, std::vector<std::string> deviceIds, std::string type,
                                    Json content) override
    {
        sent.push_back({std::move(userId), std::move(deviceIds), {}, {}, std::move(type), std::move(content)});
        co_return;
    }

    QCoro::Task<std::string> sendToRoom(std::string roomId, std::string type, Json content) override
    {
        // Built from the device id and the number of messages held right now: the first event of
        // ALICE1 is $ALICE10. The count starts over once takeSent() has emptied the list.
        std::string eventId = "$" + name_ + std::to_string(sent.size());
        // eventId is copied and not moved, since the hook and the return below still need it.
        sent.push_back({{}, {}, std::move(roomId), eventId, std::move(type), std::move(content)});
        if (beforeRoomAnswer)
            beforeRoomAnswer(eventId);
        co_return eventId;
    }

    std::vector<Sent> sent;
    // Runs while the server has the event but its answer is still on the way.
    std::function<void(const std::string& eventId)> beforeRoomAnswer;

private:
    std::string name_;
};

// Device keys that a test can edit, with a record of what the manager reports back through
// markVerified and follow.
class FakeKeys : public VerificationKeys {
public:
    // The map is sorted by user and device, so the ids come out in order: ALICE1, ALICE2, ALICE3.
    // The asking device is among them, and leaving it out of a request is up to the manager.
    std::vector<std::string> deviceIds(const std::string& userId) const override
    {
        std::vector<std::string> out;
        for (const auto& [device, key] : keys)
            if (device.first == userId)
                out.push_back(device.second);
        return out;
    }
    // An unknown device gives an empty string and no exception.
    std::string ed25519Key(const std::string& userId, const std::string& deviceId) const override
    {
        const auto it = keys.find({userId, deviceId});
        return it == keys.end() ? std::string() : it->second;
    }
    void markVerified(const std::string& userId, const std::string& deviceId) override
    {
        verified.insert({userId, deviceId});
    }
    void follow(const std::string& userId) override { followed.insert(userId); }

    std::map<std::pair<std::string, std::string>, std::string> keys;
    std::set<std::pair<std::string, std::string>> verified;
    std::set<std::string> followed;
};

// One device: its identity, its manager and the two doubles the manager works with. The signal
// handlers hold this and the clock lambda holds now by reference, so a Side must stay where it was
// built and now must outlive it.
struct Side {
    Side(VerificationIdentity identity, const long long& now)
        : us(identity)
        , sender(std::make_shared<RecordingSender>(identity.deviceId))
        , keys(std::make_shared<FakeKeys>())
        , manager(identity, sender, keys, [&now] { return now; })
    {
        QObject::connect(&manager, &VerificationManager::requestReceived, &manager,
                         [this](KeyVerification* verification) { incoming = verification; });
        QObject::connect(&manager, &VerificationManager::verified, &manager,
                         [this](const std::string& userId, const std::string& deviceId,
                                const std::vector<std::string>&) { verifiedSignals.push_back(userId + "|" + deviceId); });
    }

    // Leaves an empty list behind, so what is sent while the returned messages are being delivered
    // is collected for a later round.
    std::vector<Sent> takeSent() { return std::exchange(sender->sent, {}); }

    VerificationIdentity us;
    std::shared_ptr<RecordingSender> sender;
    std::shared_ptr<FakeKeys> keys;
    // Declared after sender and keys: members are built in the order of declaration, and the
    // manager is given both.
    VerificationManager manager;
    KeyVerification* incoming = nullptr;
    // One entry of the form user|device for each signal, so a signal sent twice would show.
    std::vector<std::string> verifiedSignals;
};

// Device keys of 32 bytes, as QR codes need them.
const VerificationIdentity kAlice{"@alice:example.org", "ALICE1", "YWxpY2UgZmlyc3QgZGV2aWNlIGtleSwgMzIgYnl0ZXM"};
const VerificationIdentity kAliceSecond{"@alice:example.org", "ALICE2", "YWxpY2Ugc2Vjb25kIGRldmljZSBrZXksIDMyIGJ5dGU"};
const VerificationIdentity kAliceThird{"@alice:example.org", "ALICE3", "YWxpY2UgdGhpcmQgZGV2aWNlIGtleSwgMzIgYnl0ZXM"};
const VerificationIdentity kBob{"@bob:example.org", "BOB1", "Ym9iJ3MgZGV2aWNlIGtleSwgdGhpcnR5LXR3byBiISE"};
const std::string kAliceMaster = "YWxpY2UncyBtYXN0ZXIga2V5LCAzMiBieXRlcyBsb24";

// Alice's devices and Bob; what one sends reaches the others as the
// homeserver would deliver it.
class VerificationManagerTest : public ::testing::Test {
protected:
    VerificationManagerTest()
    {
        // Gives all four sides the keys of all four devices, their own included.
        for (Side* side : {&alice, &second, &third, &bob})
            for (const VerificationIdentity& other : {kAlice, kAliceSecond, kAliceThird, kBob})
                side->keys->keys[{other.userId, other.deviceId}] = other.ed25519Key;
    }

    // Delivers until nobody has anything left to send.
    void pump()
    {
        // Delivering a message can make its receiver send at once. So after any round that moved
        // something another one follows, and the loop ends with a round in which no side had
        // anything. A request and its answer thus take a single call.
        for (bool moved = true; moved;) {
            moved = false;
            for (Side* from : {&alice, &second, &third, &bob}) {
                for (const Sent& sent : from->takeSent()) {
                    moved = true;
                    deliver(*from, sent);
                }
            }
        }
    }

    void deliver(const Side& from, const Sent& sent)
    {
        // A room event reaches all four sides, the sender too, just as a sync returns one's own
        // events. It is up to the managers to ignore echoes and what is meant for others.
        if (!sent.roomId.empty()) {
            StoredEvent event{sent.eventId, sent.type, from.us.userId, now, std::nullopt, sent.content, std::nullopt};
            for (Side* to : {&alice, &second, &third, &bob})
                to->manager.receiveRoomEvent(sent.roomId, event);
            return;
        }
        for (Side* to : {&alice, &second, &third, &bob}) {
            // Both user and device have to match, as a device id means something only together
            // with its user.
            const bool addressed = to->us.userId == sent.userId &&
                                   std::find(sent.devices.begin(), sent.devices.end(), to->us.deviceId) !=
                                       sent.devices.end();
            if (addressed)
                to->manager.receiveToDevice({from.us.userId, sent.type, sent.content});
        }
    }

    // The sides keep a reference to this as their clock, so it is declared before them and
    // destroyed after them.
    long long now = 1'700'000'000'000;
    Side alice{kAlice, now};
    Side second{kAliceSecond, now};
    Side third{kAliceThird, now};
    Side bob{kBob, now};
};

TEST_F(VerificationManagerTest, RequestToAllOwnDevicesGoesOnWithTheFirstToAnswer)
{
    KeyVerification* ours = awaitTask(alice.manager.requestOwnDevices());
    // A copy, not takeSent(): the request has to stay in the list for pump to deliver.
    const std::vector<Sent> request = alice.sender->sent;
    ASSERT_EQ(request.size(), 1U);
    EXPECT_EQ(request[0].devices, (std::vector<std::string>{"ALICE2", "ALICE3"}));
    pump();
    ASSERT_NE(second.incoming, nullptr);
    ASSERT_NE(third.incoming, nullptr);

    // ALICE2 answers first. That binds the request to it, and ALICE3 is told by a cancel with the
    // code accepted.
    awaitTask(second.incoming->accept());
    pump();
    EXPECT_EQ(ours->state(), State::askChoice);
    EXPECT_EQ(ours->otherDeviceId(), "ALICE2");
    EXPECT_EQ(third.incoming->state(), State::error);
    EXPECT_EQ(third.incoming->cancelCode(), verification::cancel_code::accepted);
    // The late device's answer is not taken.
    awaitTask(third.incoming->accept());
    pump();
    EXPECT_EQ(ours->otherDeviceId(), "ALICE2");

    awaitTask(ours->startSas());
    pump();
    ASSERT_EQ(ours->state(), State::askSas);
    EXPECT_EQ(ours->emoji(), second.incoming->emoji());
    awaitTask(ours->confirm());
    awaitTask(second.incoming->confirm());
    pump();
    EXPECT_EQ(ours->state(), State::done);
    EXPECT_EQ(second.incoming->state(), State::done);
    // Compares the whole set, so marking ALICE3 as well would fail the test.
    EXPECT_EQ(alice.keys->verified, (std::set<std::pair<std::string, std::string>>{{kAlice.userId, "ALICE2"}}));
    EXPECT_EQ(alice.verifiedSignals, std::vector<std::string>{kAlice.userId + "|ALICE2"});
    EXPECT_EQ(second.verifiedSignals, std::vector<std::string>{kAlice.userId + "|ALICE1"});
}

TEST_F(VerificationManagerTest, UnansweredRequestToAllDevicesIsCancelledOnceOnEach)
{
    KeyVerification* ours = awaitTask(alice.manager.requestOwnDevices());
    // Delivers the request, so that both other devices have an incoming verification to be
    // cancelled.
    pump();
    awaitTask(ours->cancel());
    const std::vector<Sent> cancels = alice.takeSent();
    // A single message that lists both devices, not one message for each.
    ASSERT_EQ(cancels.size(), 1U);
    EXPECT_EQ(cancels[0].type, "m.key.verification.cancel");
    EXPECT_EQ(cancels[0].devices, (std::vector<std::string>{"ALICE2", "ALICE3"}));
    // takeSent() has removed the cancel from the list, so pump would no longer find it and it is
    // delivered by hand.
    deliver(alice, cancels[0]);
    EXPECT_EQ(second.incoming->cancelCode(), verification::cancel_code::user);
    EXPECT_EQ(third.incoming->cancelCode(), verification::cancel_code::user);
}

TEST_F(VerificationManagerTest, RequestToOneDeviceOrNone)
{
    KeyVerification* ours = awaitTask(alice.manager.requestOwnDevices("ALICE3"));
    EXPECT_EQ(ours->otherDeviceId(), "ALICE3");
    EXPECT_EQ(alice.sender->sent.at(0).devices, std::vector<std::string>{"ALICE3"});
    // ALICE1 is the asking device itself and UNKNOWN is in no key list; neither can be asked.
    EXPECT_THROW(awaitTask(alice.manager.requestOwnDevices("ALICE1")), std::invalid_argument);
    EXPECT_THROW(awaitTask(alice.manager.requestOwnDevices("UNKNOWN")), std::invalid_argument);
    // Without any known device a request to all has nobody to go to, which is refused in the same
    // way.
    alice.keys->keys.clear();
    EXPECT_THROW(awaitTask(alice.manager.requestOwnDevices()), std::invalid_argument);
}

TEST_F(VerificationManagerTest, AQuietCancelEndsTheRequestWithoutTellingThePeer)
{
    KeyVerification* ours = awaitTask(alice.manager.requestOwnDevices("ALICE2"));
    // Throws the request away, so the last check sees just what the cancel itself sends.
    alice.takeSent();
    ours->cancelQuietly();
    EXPECT_EQ(ours->state(), State::error);
    EXPECT_EQ(ours->cancelCode(), "m.user");
    EXPECT_TRUE(alice.takeSent().empty());
}

// Messages of a verification that come from anyone but the other party are dropped.
TEST_F(VerificationManagerTest, DropsMessagesFromOthersThanTheOtherParty)
{
    awaitTask(alice.manager.requestOwnDevices("ALICE2"));
    pump();
    KeyVerification* theirs = second.incoming;
    ASSERT_NE(theirs, nullptr);
    awaitTask(theirs->accept());
    // Taken out of the list so that the test can alter and replay it before the genuine message
    // arrives.
    const std::vector<Sent> ready = second.takeSent();
    ASSERT_EQ(ready.size(), 1U);
    // Both sides know the verification by the same id.
    KeyVerification* ours = alice.manager.find(theirs->id());
    ASSERT_NE(ours, nullptr);

    // Bob replays the ready; our third device sends it under its own name.
    alice.manager.receiveToDevice({kBob.userId, ready[0].type, ready[0].content});
    // A to-device message comes with the sending user only, and the device is read from
    // from_device. Here the user is right, so the message has to be dropped for naming a device
    // that wasn't asked.
    Json fromThird = ready[0].content;
    fromThird["from_device"] = "ALICE3";
    alice.manager.receiveToDevice({kAlice.userId, ready[0].type, fromThird});
    EXPECT_EQ(ours->state(), State::waitingAccept);
    // Nothing is sent in reply, not even a cancel; otherwise an outsider's message could end the
    // verification.
    EXPECT_TRUE(alice.sender->sent.empty());

    // The genuine answer still counts, so the dropped ones have left the state untouched.
    alice.manager.receiveToDevice({kAlice.userId, ready[0].type, ready[0].content});
    EXPECT_EQ(ours->state(), State::askChoice);
}

struct RequestAgeCase {
    const char* name;
    // Negative for a request dated ahead of our clock.
    long long ageMs; // how long before now the request was made
    bool taken;
};

void PrintTo(const RequestAgeCase& c, std::ostream* out)
{
    *out << c.name;
}

// WithParamInterface adds the parameter alone; TestWithParam would bring in a second Test base
// beside that of the fixture.
class VerificationRequestAge : public VerificationManagerTest,
                               public ::testing::WithParamInterface<RequestAgeCase> {};

TEST_P(VerificationRequestAge, OnlyRecentRequestsAreShown)
{
    // For overTenMinutesAgo this is 1700000000000 - 600001 = 1699999399999; a negative age gives a
    // time after now.
    const long long made = now - GetParam().ageMs;
    const Json toDevice{{"from_device", "ALICE1"},
                        {"methods", Json::array({"m.sas.v1"})},
                        {"timestamp", made},
                        {"transaction_id", "t-age"}};
    second.manager.receiveToDevice({kAlice.userId, "m.key.verification.request", toDevice});
    EXPECT_EQ(second.incoming != nullptr, GetParam().taken);

    // Has no timestamp in its content. The age of a room request is judged by the time of the
    // event, the fourth value of the StoredEvent below.
    const Json inRoom{{"msgtype", "m.key.verification.request"},
                      {"body", "verify"},
                      {"from_device", "BOB1"},
                      {"methods", Json::array({"m.sas.v1"})},
                      {"to", kAlice.userId}};
    alice.manager.receiveRoomEvent(kDmRoom, {"$age", "m.room.message", kBob.userId, made, std::nullopt, inRoom, {}});
    EXPECT_EQ(alice.incoming != nullptr, GetParam().taken);
}

// Both limits still belong to the accepted range: 600000 ms old is taken and 600001 is not, 300000
// ms ahead is taken and 300001 is not.
INSTANTIATE_TEST_SUITE_P(Ages, VerificationRequestAge,
                         ::testing::Values(RequestAgeCase{"justNow", 0, true},
                                           RequestAgeCase{"tenMinutesAgo", 10 * kMinute, true},
                                           RequestAgeCase{"overTenMinutesAgo", 10 * kMinute + 1, false},
                                           RequestAgeCase{"fiveMinutesAhead", -5 * kMinute, true},
                                           RequestAgeCase{"overFiveMinutesAhead", -5 * kMinute - 1, false}),
                         [](const ::testing::TestParamInfo<RequestAgeCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(VerificationManagerTest, RoomVerificationIgnoresEchoesOtherAddresseesAndRepeats)
{
    KeyVerification* ours = awaitTask(alice.manager.requestInRoom(kDmRoom, kBob.userId));
    // A request in a room makes the manager follow the other user through its VerificationKeys.
    EXPECT_TRUE(alice.keys->followed.count(kBob.userId));
    const std::vector<Sent> request = alice.takeSent();
    ASSERT_EQ(request.size(), 1U);
    // In a room the id of the verification is the event id of the request.
    EXPECT_EQ(request[0].eventId, ours->id());
    const StoredEvent requestEvent{request[0].eventId, request[0].type, kAlice.userId, now, std::nullopt,
                                   request[0].content, std::nullopt};

    // Our own echo starts nothing; neither does a request to someone else.
    alice.manager.receiveRoomEvent(kDmRoom, requestEvent);
    second.manager.receiveRoomEvent(kDmRoom, requestEvent);
    EXPECT_EQ(alice.incoming, nullptr);
    EXPECT_EQ(second.incoming, nullptr);
    StoredEvent toCarol = requestEvent;
    // Gets an id of its own, so the genuine request below is not mistaken for a repeat of this
    // one.
    toCarol.eventId = "$to-carol";
    toCarol.content["to"] = "@carol:example.org";
    bob.manager.receiveRoomEvent(kDmRoom, toCarol);
    EXPECT_EQ(bob.incoming, nullptr);

    bob.manager.receiveRoomEvent(kDmRoom, requestEvent);
    ASSERT_NE(bob.incoming, nullptr);
    EXPECT_EQ(bob.incoming->roomId(), kDmRoom);
    awaitTask(bob.incoming->accept());
    const std::vector<Sent> ready = bob.takeSent();
    ASSERT_EQ(ready.size(), 1U);
    const StoredEvent readyEvent{ready[0].eventId, ready[0].type, kBob.userId, now, std::nullopt, ready[0].content,
                                 std::nullopt};
    // The relation names the right request, but the event comes from another room and must not
    // count.
    alice.manager.receiveRoomEvent("!other:example.org", readyEvent);
    EXPECT_EQ(ours->state(), State::waitingAccept);
    alice.manager.receiveRoomEvent(kDmRoom, readyEvent);
    EXPECT_EQ(ours->state(), State::askChoice);
    // The same event again, after a gap in sync, changes nothing.
    alice.manager.receiveRoomEvent(kDmRoom, readyEvent);
    EXPECT_EQ(ours->state(), State::askChoice);
    // The repeated ready has not drawn a cancel or any other message either.
    EXPECT_TRUE(alice.sender->sent.empty());
}

// Bob asks Alice in a room; her second device answers, so the first one drops it.
TEST_F(VerificationManagerTest, RoomRequestAnsweredByAnotherOfOurDevicesEndsQuietly)
{
    awaitTask(bob.manager.requestInRoom(kDmRoom, kAlice.userId));
    // Both of Alice's devices see the room, so the request comes in on each.
    pump();
    ASSERT_NE(alice.incoming, nullptr);
    ASSERT_NE(second.incoming, nullptr);
    awaitTask(second.incoming->accept());
    pump();
    EXPECT_EQ(second.incoming->state(), State::askChoice);
    EXPECT_EQ(alice.incoming->state(), State::error);
    EXPECT_EQ(alice.incoming->cancelCode(), verification::cancel_code::accepted);
    EXPECT_TRUE(alice.sender->sent.empty());
    // Events in a room reach everybody, so a cancel from Alice's first device would have ended
    // this side too. Bob still has the choice open.
    EXPECT_EQ(bob.manager.find(second.incoming->id())->state(), State::askChoice);
}

TEST_F(VerificationManagerTest, RoomAnswerThatArrivesBeforeOurSendReturnedIsKept)
{
    // Answers from inside sendToRoom, before the manager has been given the event id that the
    // ready refers to. The answer must be held back and applied once the send returns, or the
    // request would wait for an answer that has already passed.
    alice.sender->beforeRoomAnswer = [this](const std::string& eventId) {
        const Json ready{{"from_device", kBob.deviceId},
                         {"methods", Json::array({"m.sas.v1"})},
                         {"m.relates_to", {{"rel_type", "m.reference"}, {"event_id", eventId}}}};
        alice.manager.receiveRoomEvent(
            kDmRoom, {"$early-ready", "m.key.verification.ready", kBob.userId, now, std::nullopt, ready, std::nullopt});
    };
    KeyVerification* ours = awaitTask(alice.manager.requestInRoom(kDmRoom, kBob.userId));
    // Reached without pump: the early answer was taken up within the request itself.
    EXPECT_EQ(ours->state(), State::askChoice);
    EXPECT_EQ(ours->otherDeviceId(), kBob.deviceId);
}

// With master keys to show, both offer QR. The new device shows its code;
// the device that trusts our master key scans it and so verifies the new one.
TEST_F(VerificationManagerTest, OwnDevicesVerifyByQrCodeWhenBothOfferIt)
{
    for (Side* side : {&alice, &second}) {
        // Both sides know the same master key, but only alice vouches for it. The keys are set
        // before the request, since they decide which methods are offered.
        const bool trusts = side == &alice;
        side->manager.setMasterKeys([trusts](const std::string&) {
            return std::optional<verification::MasterKeys>({kAliceMaster, trusts, {}});
        });
    }
    KeyVerification* ours = awaitTask(alice.manager.requestOwnDevices("ALICE2"));
    // SAS plus the three QR methods: show, scan and reciprocate.
    EXPECT_EQ(alice.sender->sent.at(0).content["methods"].size(), 4U);
    pump();
    awaitTask(second.incoming->accept());
    pump();
    ASSERT_EQ(ours->state(), State::askChoice);
    const auto code = second.incoming->qrCode();
    ASSERT_TRUE(code.has_value());

    // The scan satisfies the scanning side alone. The device that showed the code waits in
    // confirmQRScan until its user agrees, and only then do both get to done.
    awaitTask(ours->scanQrCode(*code));
    pump();
    EXPECT_EQ(ours->state(), State::showQRSuccess);
    ASSERT_EQ(second.incoming->state(), State::confirmQRScan);
    awaitTask(second.incoming->confirmQrScan());
    pump();
    EXPECT_EQ(ours->state(), State::done);
    EXPECT_EQ(second.incoming->state(), State::done);
    EXPECT_TRUE(alice.keys->verified.count({kAlice.userId, "ALICE2"}));
    EXPECT_EQ(alice.verifiedSignals, std::vector<std::string>{kAlice.userId + "|ALICE2"});
}

TEST_F(VerificationManagerTest, TimesOutOnTheClockAndForgetsEndedVerifications)
{
    KeyVerification* ours = awaitTask(alice.manager.requestOwnDevices("ALICE2"));
    // Copied now, because the id is still needed after the manager has dropped the verification.
    const std::string id = ours->id();
    pump();
    // Exactly ten minutes already counts as timed out, whereas a request that arrives at exactly
    // that age is still shown.
    now += 10 * kMinute;
    alice.manager.checkTimeouts();
    EXPECT_EQ(ours->state(), State::error);
    EXPECT_EQ(ours->cancelCode(), verification::cancel_code::timeout);
    pump();
    EXPECT_EQ(second.incoming->cancelCode(), verification::cancel_code::timeout);

    // The ended verification can still be found 600000 ms after its end and is gone at 600001.
    // checkTimeouts does the removal too, so it has to be called after each step of the clock.
    now += 10 * kMinute;
    alice.manager.checkTimeouts();
    EXPECT_NE(alice.manager.find(id), nullptr);
    now += 1;
    alice.manager.checkTimeouts();
    EXPECT_EQ(alice.manager.find(id), nullptr);
}

} // namespace
} // namespace tessaly::platform::matrix
