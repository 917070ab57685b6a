#pragma once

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

// One room's timeline for the views: what is open already, then the stored
// events, then every change; the room's timeline stays open while it lives.
class TimelineNotifier : public platform::Observable {
    Q_OBJECT
public:
    static constexpr int pageSize = 50;

    TimelineNotifier(const QString& roomId, MatrixRoomService& rooms);

    const TimelineState& state() const { return state_; }
    // Lets the room's timeline go.
    void dispose();

private:
    void follow();

    std::shared_ptr<platform::matrix::Timeline> lease_;
    TimelineState state_;
};

} // namespace tessaly::core
