#include "core/rooms/people/presence/presence_presentation.h"

namespace tessaly::core {

std::optional<PresencePresentation> presentationFromPresence(const std::string& presence,
                                                             std::optional<long long> lastActiveAgoMs)
{
    if (presence == "online")
        return PresencePresentation{PresenceKind::online, std::nullopt, std::nullopt};
    if (presence == "unavailable")
        return PresencePresentation{PresenceKind::away, std::nullopt, std::nullopt};
    if (presence != "offline")
        return std::nullopt;
    std::optional<QDateTime> lastActive;
    if (lastActiveAgoMs)
        lastActive = QDateTime::currentDateTime().addMSecs(-*lastActiveAgoMs);
    return PresencePresentation{PresenceKind::offline, lastActive, std::nullopt};
}

} // namespace tessaly::core
