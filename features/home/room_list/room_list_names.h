#pragma once

#include "core/providers/web_frame_providers.h"
#include "features/home/room_list/quick_room_filter.h"

#include <QString>
#include <optional>

namespace tessaly::features::home {

// The names the views use for filters and sections: "unread", "directMessages".
QString nameOf(QuickRoomFilter filter);
std::optional<QuickRoomFilter> quickRoomFilterNamed(const QString& name);
QString nameOf(core::WebNavSection section);
std::optional<core::WebNavSection> webNavSectionNamed(const QString& name);

} // namespace tessaly::features::home
