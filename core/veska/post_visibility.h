#pragma once

#include <QString>

#include <optional>

namespace tessaly::core {

enum class PostVisibility { PUBLIC, FOLLOWERS, PRIVATE, CLOSE_FRIENDS, ONLY_ME };

// The value's name, which is also its JSON text.
QString postVisibilityName(PostVisibility visibility);

// Exact, case-sensitive name match; PUBLIC for any other text.
PostVisibility postVisibilityFromJson(const QString& text);

// Reads the visibility text of the social Matrix event format.
PostVisibility postVisibilityFromPureMatrix(const std::optional<QString>& text);

} // namespace tessaly::core
