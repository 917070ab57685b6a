#pragma once

#include "core/rooms/timeline/timeline_message.h"
#include "features/chat/composer/composer_draft_session.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tessaly::core {
class MatrixService;
}

namespace tessaly::features::chat {

// A draft session for a view's composer over the process's draft store, or
// none without a signed-in client with a user id and a homeserver. The
// session stays current while the view is mounted on the same room, in the
// same login session with the same client. A restored reply target is given
// back as its message when the view has it and it may be replied to;
// otherwise the stored reply is dropped and the callback gets none.
std::unique_ptr<ComposerDraftSession> bindComposerDraft(
    TextEditingController& controller, std::function<bool()> isMounted, std::function<bool()> isSameRoom,
    std::function<std::vector<core::TimelineMessage>()> currentMessages,
    std::function<void(std::optional<core::TimelineMessage>)> onReplyRestored, const QString& roomId,
    core::MatrixService& matrixService, const std::optional<QString>& threadRootId = std::nullopt);

// A thread composer's quote of a message that may be replied to, kept in its
// draft too; false, with nothing changed, for any other message or none.
bool quoteInDraft(ComposerDraftSession* draft, const std::optional<core::TimelineMessage>& message,
                  std::optional<core::TimelineMessage>& quote);
// The quote goes, from the draft too; whether there was one.
bool unquoteInDraft(ComposerDraftSession* draft, std::optional<core::TimelineMessage>& quote);

} // namespace tessaly::features::chat
