#pragma once

#include "core/rooms/sender_identity.h"
#include "core/rooms/timeline/message_enums.h"
#include "platform/matrix/sync_changes.h"

#include <QString>
#include <optional>
#include <vector>

namespace tessaly::core {

// The one test that tells a message body from a decryption-failure text.
bool isUndecryptedText(const QString& text);

// Previous member contents that servers and stores leave out, rebuilt from
// the loaded events (newest first) and the newly arrived ones (oldest first).
InferredPrevContent inferMissingMembershipPrevContent(const std::vector<platform::matrix::StoredEvent>& newestFirst,
                                                      const std::vector<platform::matrix::StoredEvent>& incomingOldestFirst = {});

// The texts of non-message events and membership changes; ownUserId names
// "Bạn". An empty text means nothing visible changed.
QString eventDescription(const platform::matrix::StoredEvent& event, const std::optional<nlohmann::ordered_json>& inferredPrev,
                         const QString& ownUserId, const platform::matrix::Room* room = nullptr);
QString formatMembershipChange(const platform::matrix::StoredEvent& event,
                               const std::optional<nlohmann::ordered_json>& inferredPrev, const QString& ownUserId,
                               const platform::matrix::Room* room = nullptr);
// The banner text of a member who joined; none for one who was in the room
// already (a name or picture change) and for any other event.
std::optional<QString> membershipNotificationBody(const platform::matrix::StoredEvent& event,
                                                  const std::optional<nlohmann::ordered_json>& inferredPrev,
                                                  const QString& ownUserId, const platform::matrix::Room* room = nullptr);
SystemNoticeKind membershipNoticeKind(const platform::matrix::StoredEvent& event,
                                      const std::optional<nlohmann::ordered_json>& inferredPrev);

} // namespace tessaly::core
