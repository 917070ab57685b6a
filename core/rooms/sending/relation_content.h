#pragma once

#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

namespace tessaly::platform::matrix {
struct StoredEvent;
}

namespace tessaly::core {

// The rich-reply form of a text's content: the relation to the target and the
// quoted fallbacks of its sender and text in front of both bodies.
nlohmann::ordered_json replyContent(nlohmann::ordered_json content, const platform::matrix::StoredEvent& target,
                                    const QString& roomId);
// An m.replace edit of eventId carrying the new content.
nlohmann::ordered_json editContent(const nlohmann::ordered_json& newContent, const QString& eventId);
// A reply in the thread of rootId to target (the root when none); it falls
// back to a reply to the root for clients without threads.
nlohmann::ordered_json threadReplyContent(nlohmann::ordered_json content, const QString& rootId,
                                          const std::optional<QString>& target = std::nullopt);

} // namespace tessaly::core
