#pragma once

#include "platform/state/observable.h"
#include "platform/state/provider_container.h"

#include <QString>
#include <optional>

namespace tessaly::core {

// The sections of the desktop navigation rail.
enum class WebNavSection { allChats, directMessages, groups, feed, aiAssistant, contacts, discover, profile, settings };

using SelectedRoomHolder = platform::ObservableValue<std::optional<QString>>;
using ActiveSectionHolder = platform::ObservableValue<WebNavSection>;

// The room selected in the desktop frame, or none.
extern const platform::Provider<SelectedRoomHolder> webSelectedRoomProvider;
// The section the desktop frame shows.
extern const platform::Provider<ActiveSectionHolder> webActiveSectionProvider;

// Where a fresh sign-in or registration lands: all chats, no room selected.
void showAllChatsWithoutRoom(platform::ProviderContainer& providers);

} // namespace tessaly::core

namespace tessaly::core {

// The sections as the views name them ("allChats", "feed", ...).
QString webNavSectionName(WebNavSection section);
// None for a text that names no section.
std::optional<WebNavSection> webNavSectionFromName(const QString& name);
// The sections whose content is the chat dashboard.
bool isChatSection(WebNavSection section);

} // namespace tessaly::core
