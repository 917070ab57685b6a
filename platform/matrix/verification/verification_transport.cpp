/*
 * Translates between the contents of a verification and the two ways they travel. Incoming
 * messages pass through toDeviceEnvelope or roomEnvelope, which yield the event type and
 * transaction id, or nothing if the message does not fit. Outgoing ones pass through request or
 * wrap, which add the id in the form the transport needs. The room id alone decides the mode, and
 * a room transport needs the request's event id before wrap can refer to it.
 */
#include "platform/matrix/verification/verification_transport.h"

#include "platform/matrix/crypto/json_fields.h"
#include "platform/matrix/verification/verification_events.h"

#include <utility>

namespace tessaly::platform::matrix::verification {
namespace {

using Json = nlohmann::ordered_json;

constexpr std::string_view kReference = "m.reference";

bool isVerificationType(std::string_view type)
{
    // A room request arrives as an m.room.message, so an event that bears the request type itself
    // is turned away here; isRoomRequest recognises the real form.
    return type.starts_with(event::prefix) && type != event::request;
}

bool isRoomRequest(std::string_view type, const Json& content)
{
    return type == event::roomMessage && crypto::textOf(content, "msgtype") == event::request;
}

} // namespace

std::optional<VerificationEnvelope> toDeviceEnvelope(std::string_view type, const Json& content)
{
    if (!type.starts_with(event::prefix))
        return std::nullopt;
    const std::string transactionId = crypto::textOf(content, "transaction_id");
    if (transactionId.empty())
        return std::nullopt;
    return VerificationEnvelope{std::string(type), transactionId};
}

std::optional<VerificationEnvelope> roomEnvelope(std::string_view type, const Json& content,
                                                 const std::string& eventId)
{
    if (isRoomRequest(type, content)) {
        // This id becomes the transaction id, so without it no later event could be matched to the
        // request.
        if (eventId.empty())
            return std::nullopt;
        return VerificationEnvelope{std::string(event::request), eventId};
    }
    if (!isVerificationType(type))
        return std::nullopt;
    const Json& relation = crypto::objectOf(content, "m.relates_to");
    const std::string requestId = crypto::textOf(relation, "event_id");
    // Both parts must fit: rel_type m.reference with event_id "$r1" gives transaction id "$r1",
    // while another rel_type or an absent event_id gives nothing.
    if (crypto::textOf(relation, "rel_type") != kReference || requestId.empty())
        return std::nullopt;
    return VerificationEnvelope{std::string(type), requestId};
}

VerificationTransport::VerificationTransport(std::string roomId, std::string transactionId)
    : roomId_(std::move(roomId))
    , transactionId_(std::move(transactionId))
{
}

VerificationTransport VerificationTransport::toDevice(std::string transactionId)
{
    // The empty room id is what makes inRoom() false.
    return {{}, std::move(transactionId)};
}

VerificationTransport VerificationTransport::room(std::string roomId, std::string requestEventId)
{
    return {std::move(roomId), std::move(requestEventId)};
}

VerificationMessage VerificationTransport::request(const std::string& fromDevice,
                                                   const std::vector<std::string>& methods, const std::string& toUser,
                                                   long long now) const
{
    // The room form below does not go through wrap: it has no earlier event to refer to, since its
    // own event id becomes the transaction id.
    if (!inRoom())
        return wrap(event::request, {{"from_device", fromDevice}, {"methods", methods}, {"timestamp", now}});
    // The body is what clients without verification in rooms show instead.
    return {std::string(event::roomMessage),
            {{"msgtype", event::request},
             {"body", "A device verification was requested; this client cannot show it."},
             {"from_device", fromDevice},
             {"methods", methods},
             {"to", toUser}}};
}

VerificationMessage VerificationTransport::wrap(std::string_view eventType, Json content) const
{
    if (inRoom())
        content["m.relates_to"] = {{"rel_type", kReference}, {"event_id", transactionId_}};
    else
        content["transaction_id"] = transactionId_;
    return {std::string(eventType), std::move(content)};
}

std::optional<VerificationEnvelope> VerificationTransport::open(std::string_view type, const Json& content) const
{
    // A room request is given our own transactionId_ as its event id, so while that is still empty
    // a request opens to nothing.
    return inRoom() ? roomEnvelope(type, content, transactionId_) : toDeviceEnvelope(type, content);
}

} // namespace tessaly::platform::matrix::verification
