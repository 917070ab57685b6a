#include "core/providers/web_frame_providers.h"

namespace tessaly::core {

const platform::Provider<SelectedRoomHolder> webSelectedRoomProvider{
    QStringLiteral("webSelectedRoomProvider"),
    [](platform::ProviderContainer&) { return std::make_unique<SelectedRoomHolder>(std::nullopt); }};

const platform::Provider<ActiveSectionHolder> webActiveSectionProvider{
    QStringLiteral("webActiveSectionProvider"),
    [](platform::ProviderContainer&) { return std::make_unique<ActiveSectionHolder>(WebNavSection::allChats); }};

void showAllChatsWithoutRoom(platform::ProviderContainer& providers)
{
    providers.read(webSelectedRoomProvider).set(std::nullopt);
    providers.read(webActiveSectionProvider).set(WebNavSection::allChats);
}

} // namespace tessaly::core
