#pragma once

#include "core/utils/json_fields.h"
#include "platform/matrix/timeline.h"

#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

// Readers of event members that treat a member of an unexpected JSON type as
// absent, so that one malformed event never fails a room's projection.
namespace tessaly::core::event_fields {

using Json = nlohmann::ordered_json;

// The decrypted event when the client has one, else the event as received.
inline const platform::matrix::StoredEvent& effectiveEvent(const platform::matrix::TimelineItem& item)
{
    return item.decrypted ? *item.decrypted : item.event;
}

// The event as received, with the decrypted type and content where it could be read.
inline platform::matrix::StoredEvent readableEvent(const platform::matrix::TimelineItem& item)
{
    platform::matrix::StoredEvent event = item.event;
    if (item.decrypted && item.decrypted->type != "m.bad.encrypted") {
        event.type = item.decrypted->type;
        event.content = item.decrypted->content;
    }
    return event;
}

// Decryption found the session's key on a device of another sender.
inline bool senderMismatched(const platform::matrix::TimelineItem& item)
{
    return item.decrypted && item.decrypted->senderTrust == platform::matrix::crypto::SenderTrust::senderMismatch;
}

inline bool isRedacted(const platform::matrix::TimelineItem& item)
{
    return item.event.unsignedData.is_object() && item.event.unsignedData.contains("redacted_because");
}

using json_fields::objectMember;
using json_fields::stringMember;

// The relation of the decrypted content, else of the event as received,
// where an encrypted event keeps it in the clear.
inline const Json& relatesTo(const platform::matrix::TimelineItem& item)
{
    const Json& decrypted = objectMember(effectiveEvent(item).content, "m.relates_to");
    return decrypted.is_object() ? decrypted : objectMember(item.event.content, "m.relates_to");
}

inline QString text(const std::string& value)
{
    return QString::fromStdString(value);
}

} // namespace tessaly::core::event_fields
