#pragma once

#include "core/rooms/timeline_stream.h"
#include "platform/matrix/timeline.h"
#include "platform/state/observable.h"

#include <QString>
#include <memory>
#include <vector>

namespace tessaly::core {

class MatrixRoomService;

struct TimelineState {
    // Oldest first, as the room's timeline holds them.
    std::vector<platform::matrix::TimelineItem> messages;
};

// One room's timeline for the views: what is open already, then every
// emission of the room's stream; the room's timeline stays open while it lives.
class TimelineNotifier : public platform::Observable {
    Q_OBJECT
public:
    TimelineNotifier(const QString& roomId, MatrixRoomService& rooms);

    const TimelineState& state() const { return state_; }
    // Lets the room's timeline go.
    void dispose();

private:
    void follow();

    MatrixRoomService& rooms_;
    QString roomId_;
    std::unique_ptr<TimelineSubscription> subscription_;
    TimelineState state_;
};

} // namespace tessaly::core
