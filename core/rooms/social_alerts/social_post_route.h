#pragma once

#include <QString>
#include <optional>

namespace tessaly::core {

// The in-app route of a post, its comment and room; "/feed" without a post.
QString buildPostRoute(const std::optional<QString>& postId, const std::optional<QString>& commentId = std::nullopt,
                       const std::optional<QString>& targetRoomId = std::nullopt);
// A text encoded as one component of a route.
QString routeComponent(const QString& text);

} // namespace tessaly::core
