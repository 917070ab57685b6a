#pragma once

#include "core/rooms/alerts/message_alert_sources.h"

#include <nlohmann/json.hpp>

namespace tessaly::core {

// Posts, comments, stories and likes of the social network, by type or by
// their legacy payload keys.
bool isDirectSocialPayload(const std::string& type, const nlohmann::ordered_json& content);

struct SocialCandidate {
    bool social = false;
    // The readable copy of an encrypted event, read to tell; kept either way.
    std::optional<platform::matrix::StoredEvent> readable;
};

// Whether an event of the room belongs to the social network's alerts. Only
// group rooms are looked into: their encrypted events and their reactions
// to posts and comments.
QCoro::Task<SocialCandidate> classifySocialEvent(MessageAlertSources& sources, QString roomId,
                                                 std::optional<AlertRoom> room, platform::matrix::StoredEvent event);

} // namespace tessaly::core
