#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly::platform::matrix::verification {

// One message to send to the other party, as it goes on the wire.
struct VerificationMessage {
    std::string eventType;
    nlohmann::ordered_json content;
};
using VerificationMessages = std::vector<VerificationMessage>;

// Which verification a received message belongs to, in the protocol's terms.
struct VerificationEnvelope {
    std::string eventType; // m.key.verification.*
    std::string transactionId;
};

// A to-device verification message names its transaction; nothing for other events.
std::optional<VerificationEnvelope> toDeviceEnvelope(std::string_view type, const nlohmann::ordered_json& content);
// In a room the request is an m.room.message whose event id is the
// transaction id; later events refer to it with an m.reference relation.
std::optional<VerificationEnvelope> roomEnvelope(std::string_view type, const nlohmann::ordered_json& content,
                                                 const std::string& eventId);

// How the messages of one verification travel. The flow builds contents in
// the protocol's terms; the transport adds the transaction id or the
// reference to the request, so commitments and MACs cover what is sent.
class VerificationTransport {
public:
    static VerificationTransport toDevice(std::string transactionId);
    // The request event id is empty until the request was sent.
    static VerificationTransport room(std::string roomId, std::string requestEventId = {});

    bool inRoom() const { return !roomId_.empty(); }
    const std::string& roomId() const { return roomId_; }
    const std::string& transactionId() const { return transactionId_; }

    // The request of the requester; in a room it is addressed to `toUser`
    // and its time is the event's own.
    VerificationMessage request(const std::string& fromDevice, const std::vector<std::string>& methods,
                                const std::string& toUser, long long now) const;
    VerificationMessage wrap(std::string_view eventType, nlohmann::ordered_json content) const;
    // Nothing when the message is no verification message of this transport.
    std::optional<VerificationEnvelope> open(std::string_view type, const nlohmann::ordered_json& content) const;

private:
    VerificationTransport(std::string roomId, std::string transactionId);

    std::string roomId_;
    std::string transactionId_;
};

} // namespace tessaly::platform::matrix::verification
