/*
 * Connects two verification requests in memory so that a test can play both users. Steps on either
 * side return messages, and send delivers them to the opposite side along with the replies they
 * cause, until nothing is left to deliver. Each message can be altered by the tamper hook and is
 * then recorded. Both sides share one clock, which stands still unless a test moves it, so
 * timeouts need no waiting. Tests that need a later stage use the exchange helpers, which must run
 * in protocol order: request and accept, start, then confirm.
 */
#pragma once

#include "platform/matrix/verification/verification_request.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tessaly::platform::matrix::verification::testing {

// In milliseconds, the unit of Flow's clock.
inline constexpr long long kMinute = 60 * 1000;
inline constexpr const char* kTransaction = "txn-1";
inline constexpr const char* kRoom = "!dm:example.org";
inline constexpr const char* kRequestEvent = "$request-event";
inline const SasDevice kAlice{"@alice:example.org", "ALICEDEV"};
inline const SasDevice kBob{"@bob:example.org", "BOBDEV"};
inline const std::string kAliceKey = "YWxpY2UncyBlZDI1NTE5IGtleSwgMzIgYnl0ZXMgbG8";
inline const std::string kBobKey = "Ym9iJ3MgZWQyNTUxOSBrZXksIDMyIGJ5dGVzIGxvbmc";
inline const std::string kAliceMaster = "YWxpY2UncyBtYXN0ZXIga2V5LCAzMiBieXRlcyBsb24";
inline const std::string kBobMaster = "Ym9iJ3MgbWFzdGVyIGtleSwgMzIgYnl0ZXMsIHNlZSE";
inline const std::vector<std::string> kSasOnly{"m.sas.v1"};
inline const std::vector<std::string> kSasAndQr{"m.sas.v1", "m.qr_code.show.v1", "m.qr_code.scan.v1",
                                                "m.reciprocate.v1"};

using Tamper = std::function<void(VerificationMessage&)>;

// Changes the messages of one event type in transit.
inline Tamper onType(std::string eventType, std::function<void(nlohmann::ordered_json&)> change)
{
    // The captures own their copies, so the returned function can outlive the arguments.
    return [eventType = std::move(eventType), change = std::move(change)](VerificationMessage& message) {
        if (message.eventType == eventType)
            change(message.content);
    };
}

// Alice requests, Bob responds; messages pass between them until none is
// left. Both travel to-device, or both in one room; with QR both offer the
// QR methods too.
struct Flow {
    // Members are initialised in declaration order, and both requests are built from methods and
    // transport, so those two must stay declared first. The setups capture this, so a Flow must
    // stay where it was created: in a copy, the callbacks would still read the old object.
    // bobKeyForAlice lets a test give Alice a wrong key for Bob.
    explicit Flow(bool inRoom = false, std::string bobKeyForAlice = kBobKey, bool withQr = false)
        : methods(withQr ? kSasAndQr : kSasOnly)
        , transport(inRoom ? VerificationTransport::room(kRoom, kRequestEvent)
                           : VerificationTransport::toDevice(kTransaction))
        , alice(VerificationRequest::outgoing(
              qr(setup(kAlice, kAliceKey, kBob, std::move(bobKeyForAlice), inRoom), kAliceMaster, kBobMaster)))
        , bob(VerificationRequest::incoming(
              qr(setup(kBob, kBobKey, kAlice, kAliceKey, false), kBobMaster, kAliceMaster)))
    {
    }

    VerificationRequestSetup qr(VerificationRequestSetup setup, const std::string& ours, const std::string& theirs)
    {
        // More than one method means the QR list was chosen; otherwise the setup passes through
        // without QR keys.
        if (methods.size() > 1)
            setup.qr = MasterKeys{ours, true, theirs};
        return setup;
    }

    // Alice does not know which device of Bob's (or in the room, which
    // device at all) will answer.
    VerificationRequestSetup setup(const SasDevice& us, const std::string& ourKey, const SasDevice& them,
                                   std::string theirKey, bool deviceUnknown)
    {
        // The callbacks for clock and master keys read Flow's members at each call, so later
        // changes to now, aliceMasters or bobMasters take effect. The device key callback ignores
        // the device id it is asked for and returns the one fixed key.
        return {.us = us,
                .ourKey = ourKey,
                .theirUserId = them.userId,
                .theirDeviceId = deviceUnknown ? std::string() : them.deviceId,
                .transport = transport,
                .methods = methods,
                .clock = [this] { return now; },
                .theirDeviceKey = [key = std::move(theirKey)](const std::string&) { return key; },
                .masterKeys = [this, who = us.userId] { return who == kAlice.userId ? aliceMasters : bobMasters; }};
    }

    VerificationMessage request() const
    {
        // Made from the transport and not by Alice's object, so a test can alter it before
        // sending; it carries the current time.
        return transport.request(kAlice.deviceId, methods, kBob.userId, now);
    }

    // from must be this Flow's alice or bob, since the receiver is found by comparing addresses.
    // The call returns once neither side has a reply left.
    void send(VerificationRequest& from, VerificationMessages messages)
    {
        const auto other = [this](const VerificationRequest* side) { return side == &alice ? &bob : &alice; };
        std::deque<std::pair<VerificationRequest*, VerificationMessage>> queue;
        for (VerificationMessage& message : messages)
            queue.emplace_back(other(&from), std::move(message));
        // New replies join at the back, so messages arrive in the order they were sent, even when
        // one receive returns several.
        while (!queue.empty()) {
            // The pair is moved out before pop_front destroys the element.
            auto [to, message] = std::move(queue.front());
            queue.pop_front();
            // Altered before it is recorded, so sent holds what the receiver actually saw.
            tamper(message);
            sent.push_back(message);
            for (VerificationMessage& reply : to->receive(message.eventType, message.content))
                queue.emplace_back(other(to), std::move(reply));
        }
    }

    void exchangeUntilReady()
    {
        send(alice, {request()});
        send(bob, bob.accept());
    }

    void exchangeUntilSas()
    {
        exchangeUntilReady();
        send(alice, alice.startSas());
    }

    // Alice goes first, so her MAC reaches Bob before he has confirmed.
    void confirmBoth()
    {
        send(alice, alice.confirm());
        send(bob, bob.confirm());
    }

    // Cross-signing as each side knows it; none unless a test sets it.
    std::optional<MasterKeys> aliceMasters;
    std::optional<MasterKeys> bobMasters;
    // An arbitrary fixed start, which makes runs repeatable.
    long long now = 1'700'000'000'000;
    // Does nothing, but must not be empty, because send calls it for each message.
    Tamper tamper = [](VerificationMessage&) {};
    std::vector<std::string> methods;
    VerificationTransport transport;
    VerificationRequest alice;
    VerificationRequest bob;
    std::vector<VerificationMessage> sent;
};

} // namespace tessaly::platform::matrix::verification::testing
