#pragma once

#include "core/rooms/list/room_info.h"
#include "core/rooms/people/sliding_sync/sliding_sync_service.h"

#include <QCoroTask>
#include <QObject>
#include <QSet>
#include <functional>
#include <variant>
#include <vector>

namespace tessaly::core {

// A room the client knows, shown from its RoomInfo.
struct SdkSlidingRoomListItem {
    QString roomId;
    RoomInfo roomInfo;

    explicit SdkSlidingRoomListItem(RoomInfo info) : roomId(info.roomId), roomInfo(std::move(info)) {}
    bool operator==(const SdkSlidingRoomListItem&) const = default;
};

// A room sliding sync reported before the client knows it.
struct SlidingRoomPlaceholder {
    QString roomId;
    QString displayName;
    int notificationCount = 0;
    bool operator==(const SlidingRoomPlaceholder&) const = default;
};

using SlidingRoomListItem = std::variant<SdkSlidingRoomListItem, SlidingRoomPlaceholder>;

// The rooms alone, in their order.
std::vector<SlidingRoomListItem> sdkRoomListItems(const std::vector<RoomInfo>& rooms);

struct SlidingRoomListState {
    // Placeholders in server order.
    std::vector<SlidingRoomPlaceholder> items;
    int totalCount = 0;
    bool isLoading = false;
    // Set by any load whose result was not ok; final for the controller.
    bool hasError = false;
    bool operator==(const SlidingRoomListState&) const = default;
};

// Pages the room list in from sliding sync and places the rooms the client
// does not know yet among the client's own rooms.
class SlidingRoomListController : public QObject {
    Q_OBJECT
public:
    // First and last index of a page, inclusive.
    using FetchRange = std::function<QCoro::Task<SlidingSyncResult>(int first, int last)>;

    static constexpr int pageSize = 50;

    explicit SlidingRoomListController(FetchRange fetchRange);

    const SlidingRoomListState& state() const { return state_; }
    // False for good once a page failed.
    bool hasMore() const { return !state_.hasError && nextStart_ < state_.totalCount; }
    QCoro::Task<void> loadInitial();
    // The page after the last one loaded; nothing while one loads or when none is left.
    QCoro::Task<void> loadNextPage();
    // The client's rooms in display order, with the placeholders of rooms it
    // does not know placed after the room the server listed before them.
    std::vector<SlidingRoomListItem> mergeSdkRooms(const std::vector<RoomInfo>& sdkRooms,
                                                   const std::function<bool(const QString&)>& isKnownToClient,
                                                   bool unreadFirst) const;
    // No loads and no notifications afterwards.
    void dispose() { disposed_ = true; }

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<void> loadRange(int first, int last);
    void replace(SlidingRoomListState next);

    FetchRange fetchRange_;
    SlidingRoomListState state_;
    QSet<int> requestedStarts_;
    // First index after the last page loaded.
    int nextStart_ = 0;
    bool disposed_ = false;
};

} // namespace tessaly::core
