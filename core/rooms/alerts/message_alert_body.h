#pragma once

#include "platform/matrix/sync_changes.h"

#include <QString>
#include <functional>
#include <optional>

namespace tessaly::core {

// The alert text of a message: a media kind's text, else its readable body
// made fit for a notification, else "🔒 Tin nhắn bảo mật".
// looked: the event as the client reads it (decrypted when it could be);
// projectedBody: the body the room's shown messages hold for it.
QString messageAlertBody(const platform::matrix::StoredEvent& synced,
                         const std::optional<platform::matrix::StoredEvent>& looked,
                         const std::function<std::optional<QString>()>& projectedBody);

// An alert text under the mark of a message that came unencrypted into an
// encrypted room.
QString markedAsNotEncrypted(const QString& text);

// Poll votes, poll closes and task updates travel as texts and never alert,
// whether the sync carried them in the clear or the client decrypted them.
bool isRelayMessage(const platform::matrix::StoredEvent& synced,
                    const std::optional<platform::matrix::StoredEvent>& looked);

} // namespace tessaly::core
