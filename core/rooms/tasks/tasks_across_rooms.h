#pragma once

#include "core/rooms/timeline/timeline_message.h"
#include "core/veska/matrix_task.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <vector>

namespace tessaly::core {

class TimelineAnnotations;

// A message of a room that is not open, as the device stored it.
struct StoredRoomMessage {
    QString eventId;
    QString senderId;
    QString senderName;
    QString body;
    QDateTime time;
};

// The tasks of all rooms, each once by its id (else its event id): a later
// one of the same key replaces the earlier in its place.
class TasksAcrossRooms {
public:
    explicit TasksAcrossRooms(TimelineAnnotations& annotations) : annotations_(annotations) {}

    // Folds the room's task updates into the annotations first, so that its
    // tasks show their latest state whatever the order they were sent in.
    void addStoredRoom(const QString& roomId, const std::vector<StoredRoomMessage>& messages, const QDateTime& now);
    // Projected messages already carry their tasks' state.
    void addOpenRoom(const QString& roomId, const std::vector<TimelineMessage>& messages);
    // Open tasks (cancelled ones too) before completed ones; then the
    // earlier due date, a dated one before an undated one, the later created.
    std::vector<MatrixTask> sorted() const;

private:
    void put(const QString& key, MatrixTask task);

    TimelineAnnotations& annotations_;
    std::vector<MatrixTask> tasks_;
    QHash<QString, std::size_t> positions_;
};

} // namespace tessaly::core
