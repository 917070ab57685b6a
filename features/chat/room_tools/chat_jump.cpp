/*
 * Passes a jump request on by storing a target in the shared chatJumpToEventProvider; nothing is
 * scrolled or opened here.
 */
#include "features/chat/room_tools/chat_jump.h"

#include "core/providers/session_providers.h"
#include "platform/state/view_providers.h"

namespace tessaly::features::chat {

void ChatJump::request(const QString& roomId, const QString& eventId, const QString& threadRootId,
                       const QString& searchText)
{
    platform::ProviderContainer* providers = platform::viewProviders();
    // Without a provider container, a room id or an event id the request is dropped, and the
    // caller gets no sign of it.
    if (!providers || roomId.isEmpty() || eventId.isEmpty())
        return;
    providers->read(core::chatJumpToEventProvider)
        .set(core::JumpToEventTarget{
            .roomId = roomId,
            .eventId = eventId,
            .threadRootId = threadRootId.isEmpty() ? std::nullopt : std::optional<QString>(threadRootId),
            .searchText = searchText.isEmpty() ? std::nullopt : std::optional<QString>(searchText)});
}

} // namespace tessaly::features::chat
