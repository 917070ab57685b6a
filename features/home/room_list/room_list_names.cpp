/*
 * Translates filters and sections to the names the views use and back, by position in two tables.
 */
#include "features/home/room_list/room_list_names.h"

#include <array>

namespace tessaly::features::home {
namespace {

// The order must follow the enumerators, since positions are cast both ways and lookups by
// enumerator are not range-checked.
constexpr std::array<const char*, 6> kFilterNames{"all", "unread", "direct", "groups", "pinned", "invites"};
constexpr std::array<const char*, 9> kSectionNames{"allChats", "directMessages", "groups",  "feed",    "aiAssistant",
                                                   "contacts", "discover",       "profile", "settings"};

// Matches exactly, case included. The same word may sit elsewhere in the other table: "groups" is
// 3 among filters and 2 among sections.
template <class Enum, size_t N>
std::optional<Enum> named(const std::array<const char*, N>& names, const QString& name)
{
    for (size_t i = 0; i < N; ++i)
        if (name == QLatin1String(names[i]))
            return static_cast<Enum>(i);
    return std::nullopt;
}

} // namespace

QString nameOf(QuickRoomFilter filter)
{
    return QString::fromLatin1(kFilterNames[static_cast<size_t>(filter)]);
}

std::optional<QuickRoomFilter> quickRoomFilterNamed(const QString& name)
{
    return named<QuickRoomFilter>(kFilterNames, name);
}

QString nameOf(core::WebNavSection section)
{
    return QString::fromLatin1(kSectionNames[static_cast<size_t>(section)]);
}

std::optional<core::WebNavSection> webNavSectionNamed(const QString& name)
{
    return named<core::WebNavSection>(kSectionNames, name);
}

} // namespace tessaly::features::home
