#pragma once

#include "core/rooms/timeline/timeline_message.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

namespace tessaly::core {
class MatrixRoomService;
class TimelineSubscription;
} // namespace tessaly::core

namespace tessaly::features::chat {

// The images and videos of one room, newest first, for the media viewer:
// collected from the room's cached timeline, kept current from its stream,
// and extended by paging older history on demand.
class RoomMediaRepository : public QObject {
    Q_OBJECT
public:
    // Without a room service the list stays empty and never loads.
    RoomMediaRepository(QString roomId, core::MatrixRoomService* roomService, QObject* parent = nullptr);
    ~RoomMediaRepository() override;

    static bool isMediaMessage(const core::TimelineMessage& message);

    const std::vector<core::TimelineMessage>& mediaMessages() const { return mediaMessages_; }
    bool isLoadingMore() const { return isLoadingMore_; }
    // False once the room service can page no further.
    bool hasMore() const { return hasMore_; }

    // Loads older history until it brings media or the room's start is
    // reached; callers during a load share it. Whether the room service paged.
    QCoro::Task<bool> loadMore();
    // Starts loadMore when the shown index is among the last three.
    void checkAndLoadMoreIfNeeded(int index);
    // The position of the event in mediaMessages, or -1.
    int indexOfEvent(const QString& eventId) const;
    // Stops listening; later loads change nothing listeners see.
    void dispose();

Q_SIGNALS:
    void changed();

private:
    struct Load;

    static QCoro::Task<void> loadInBackground(QPointer<RoomMediaRepository> self);
    static QCoro::Task<void> executeLoadMore(QPointer<RoomMediaRepository> self, std::shared_ptr<Load> load);
    // Stores new and changed media, drops redacted ones; whether anything changed.
    bool merge(const std::vector<core::TimelineMessage>& messages);
    void onTimelineUpdate(const std::vector<core::TimelineMessage>& messages);
    void rebuildSortedList();
    void notify();

    QString roomId_;
    QPointer<core::MatrixRoomService> roomService_;
    QHash<QString, core::TimelineMessage> byEventId_;
    std::vector<core::TimelineMessage> mediaMessages_;
    bool isLoadingMore_ = false;
    bool hasMore_ = true;
    std::shared_ptr<Load> inFlight_;
    std::unique_ptr<core::TimelineSubscription> subscription_;
    bool disposed_ = false;
};

} // namespace tessaly::features::chat
