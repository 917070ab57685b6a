/*
 * Holds the desktop frame's two pieces of shared state, the selected room and the active section,
 * and translates sections to and from their names. Both lookups walk the same table, so a name
 * that one returns is understood by the other.
 */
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
    // Both holders go back to the values their providers start with, the room first, so listeners
    // of the section find no room selected.
    providers.read(webSelectedRoomProvider).set(std::nullopt);
    providers.read(webActiveSectionProvider).set(WebNavSection::allChats);
}

} // namespace tessaly::core

namespace tessaly::core {
namespace {

struct NamedSection {
    WebNavSection section;
    const char16_t* name;
};

// A new WebNavSection needs a row here; without one its name comes out empty and no text leads to
// it.
constexpr NamedSection kSectionNames[] = {
    {WebNavSection::allChats, u"allChats"},       {WebNavSection::directMessages, u"directMessages"},
    {WebNavSection::groups, u"groups"},           {WebNavSection::feed, u"feed"},
    {WebNavSection::aiAssistant, u"aiAssistant"}, {WebNavSection::contacts, u"contacts"},
    {WebNavSection::discover, u"discover"},       {WebNavSection::profile, u"profile"},
    {WebNavSection::settings, u"settings"},
};

} // namespace

QString webNavSectionName(WebNavSection section)
{
    for (const auto& named : kSectionNames)
        if (named.section == section)
            return QString::fromUtf16(named.name);
    return {};
}

std::optional<WebNavSection> webNavSectionFromName(const QString& name)
{
    // The match is exact and case-sensitive: "feed" gives the feed section, "Feed" gives none.
    for (const auto& named : kSectionNames)
        if (name == QString::fromUtf16(named.name))
            return named.section;
    return std::nullopt;
}

bool isChatSection(WebNavSection section)
{
    return section == WebNavSection::allChats || section == WebNavSection::directMessages ||
           section == WebNavSection::groups;
}

} // namespace tessaly::core
