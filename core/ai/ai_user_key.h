#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace tessaly::core {

// Who is signed in: the full Matrix user id, or none.
using CurrentAIUser = std::function<std::optional<QString>()>;

// The user id of the session core's current client; none without a client
// or before sign-in.
std::optional<QString> signedInMatrixUserId();

// The per-user part of the AI storage keys: the user id with every ":" made
// "_" and every "@" removed, or "anonymous" without one. Not injective:
// "@a:b.c:8448" and "@a_b.c:8448" share a part.
QString aiUserKey(const std::optional<QString>& userId);

} // namespace tessaly::core
