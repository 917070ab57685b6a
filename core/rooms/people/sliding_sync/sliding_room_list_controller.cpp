/*
 * Loads the server's room list page by page and merges the rooms the client does not know into its
 * own list. Both load methods go through loadRange, which publishes a loading state and then
 * either the longer list or an error. The total comes with a page, so loadNextPage does nothing
 * until loadInitial has succeeded.
 */
#include "core/rooms/people/sliding_sync/sliding_room_list_controller.h"

#include <QHash>
#include <QPointer>
#include <algorithm>

namespace tessaly::core {
namespace {

const QString kSyncingName = QStringLiteral("Đang đồng bộ cuộc trò chuyện");

bool pinnedAbovePlaceholders(const RoomInfo& room, bool unreadFirst)
{
    const bool unread = room.unreadCount > 0 || room.highlightCount > 0 || room.isUnread;
    return room.membership == QStringLiteral("invite") || room.isFavourite || (unreadFirst && unread);
}

} // namespace

std::vector<SlidingRoomListItem> sdkRoomListItems(const std::vector<RoomInfo>& rooms)
{
    std::vector<SlidingRoomListItem> items;
    items.reserve(rooms.size());
    for (const RoomInfo& room : rooms)
        items.emplace_back(SdkSlidingRoomListItem(room));
    return items;
}

SlidingRoomListController::SlidingRoomListController(FetchRange fetchRange) : fetchRange_(std::move(fetchRange)) {}

QCoro::Task<void> SlidingRoomListController::loadInitial()
{
    return loadRange(0, pageSize - 1);
}

QCoro::Task<void> SlidingRoomListController::loadNextPage()
{
    if (!hasMore() || state_.isLoading)
        co_return;
    // The last index is inclusive and stops at the end of the list: from 100 with 120 rooms in
    // total, it is 119.
    const int last = std::min(nextStart_ + pageSize - 1, state_.totalCount - 1);
    co_await loadRange(nextStart_, last);
}

QCoro::Task<void> SlidingRoomListController::loadRange(int first, int last)
{
    // Each start is requested once at most, so a repeated loadInitial does nothing.
    if (disposed_ || state_.hasError || state_.isLoading || requestedStarts_.contains(first))
        co_return;
    requestedStarts_.insert(first);
    replace({state_.items, state_.totalCount, true, false});
    // The controller may be destroyed during the fetch, so self is tested before any member is
    // touched. The function is copied to outlive the controller as well.
    QPointer<SlidingRoomListController> self(this);
    const FetchRange fetch = fetchRange_;
    const SlidingSyncResult result = co_await fetch(first, last);
    if (!self || disposed_)
        co_return;
    if (result.status != SlidingSyncStatus::ok || !result.response) {
        replace({state_.items, state_.totalCount, false, true});
        co_return;
    }
    std::vector<SlidingRoomPlaceholder> items = state_.items;
    // Rooms can change places between two requests and turn up again on a later page; the first
    // position is kept.
    QSet<QString> kept;
    for (const auto& item : items)
        kept.insert(item.roomId);
    for (const QString& roomId : result.response->roomIds) {
        if (kept.contains(roomId))
            continue;
        kept.insert(roomId);
        const SlidingSyncRoom room = result.response->rooms.value(roomId);
        items.push_back({roomId, room.name.value_or(kSyncingName), room.notificationCount});
    }
    // Moves on by the range asked for, not by the rooms added, and before replace, whose signal
    // may lead a listener straight to loadNextPage.
    nextStart_ = last + 1;
    replace({std::move(items), result.response->count, false, false});
}

void SlidingRoomListController::replace(SlidingRoomListState next)
{
    state_ = std::move(next);
    if (!disposed_)
        Q_EMIT changed();
}

std::vector<SlidingRoomListItem> SlidingRoomListController::mergeSdkRooms(
    const std::vector<RoomInfo>& sdkRooms, const std::function<bool(const QString&)>& isKnownToClient,
    bool unreadFirst) const
{
    // After a failed load the placeholders are left out, even those from earlier pages.
    if (state_.hasError)
        return sdkRoomListItems(sdkRooms);
    std::vector<SlidingRoomListItem> merged;
    QSet<QString> sdkIds;
    for (const RoomInfo& room : sdkRooms)
        sdkIds.insert(room.roomId);
    // Placeholders grouped under the last listed room the client has ("" before any).
    QHash<QString, std::vector<SlidingRoomPlaceholder>> groups;
    QString anchor;
    // If the server lists x, A, y, B and the client has A and B, x is leading and y belongs to A.
    // A room the client knows but sdkRooms lacks is skipped and does not become the anchor.
    for (const SlidingRoomPlaceholder& placeholder : state_.items) {
        if (sdkIds.contains(placeholder.roomId))
            anchor = placeholder.roomId;
        else if (!isKnownToClient(placeholder.roomId))
            groups[anchor].push_back(placeholder);
    }
    const std::vector<SlidingRoomPlaceholder> leading = groups.value(QString());
    bool leadingPlaced = leading.empty();
    const auto placeLeading = [&] {
        merged.insert(merged.end(), leading.begin(), leading.end());
        leadingPlaced = true;
    };
    for (const RoomInfo& room : sdkRooms) {
        // Leading placeholders go before the first room that is not pinned: with favourite F and
        // plain A, a leading x gives F, x, A.
        if (!leadingPlaced && !pinnedAbovePlaceholders(room, unreadFirst))
            placeLeading();
        merged.emplace_back(SdkSlidingRoomListItem(room));
        const auto group = groups.value(room.roomId);
        merged.insert(merged.end(), group.begin(), group.end());
    }
    // Reached with placeholders left when every room is pinned or there are no rooms; they then go
    // last.
    if (!leadingPlaced)
        placeLeading();
    return merged;
}

} // namespace tessaly::core
