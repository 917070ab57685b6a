#pragma once

#include "core/rooms/list/room_info.h"

#include <QString>
#include <QVariantMap>
#include <vector>

namespace tessaly::features::contacts {

// One row of a tab's list for the views: its kind and its fields.
QVariantMap row(QStringView kind, QVariantMap fields);

// The joined group rooms whose folded title holds the folded, untrimmed
// query, in room-list order.
std::vector<core::RoomInfo> filterGroupRooms(const std::vector<core::RoomInfo>& rooms, const QString& query);
// The joined direct rooms, filtered the same way.
std::vector<core::RoomInfo> filterDirectRooms(const std::vector<core::RoomInfo>& rooms, const QString& query);

// "loading", "data" or "error".
template <class AsyncValue>
QString asyncStatus(const AsyncValue& value)
{
    return value.hasData() ? QStringLiteral("data") : value.hasError() ? QStringLiteral("error") : QStringLiteral("loading");
}

} // namespace tessaly::features::contacts
