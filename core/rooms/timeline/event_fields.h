#pragma once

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

inline bool isRedacted(const platform::matrix::TimelineItem& item)
{
    return item.event.unsignedData.is_object() && item.event.unsignedData.contains("redacted_because");
}

inline const Json& objectMember(const Json& object, const char* key)
{
    static const Json none;
    if (!object.is_object())
        return none;
    const auto it = object.find(key);
    return it != object.end() && it->is_object() ? *it : none;
}

inline std::optional<QString> stringMember(const Json& object, const char* key)
{
    if (!object.is_object())
        return std::nullopt;
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

inline QString text(const std::string& value)
{
    return QString::fromStdString(value);
}

} // namespace tessaly::core::event_fields
