#pragma once

#include "core/rooms/timeline/timeline_message.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace tessaly::core {

class MatrixRoomService;

using TimelineMessages = std::vector<TimelineMessage>;

// Keeps a room's open timeline from trimming until it is released; only its
// identity counts.
struct TimelineLease {
    quint64 id = 0;
};

// One room's broadcast of message lists, newest first. Closed when the room's
// timeline is disposed; a reset only stops using it.
class TimelineController : public QObject {
    Q_OBJECT
public:
    bool isClosed() const { return closed_; }
    void add(const TimelineMessages& messages);
    void addError(const QString& error);
    void close();

Q_SIGNALS:
    void messages(const tessaly::core::TimelineMessages& messages);
    void failed(const QString& error);
    void closed();

private:
    bool closed_ = false;
};

// One listener of a room's stream: holds a lease while it lives and ends when
// the room's controller closes.
class TimelineSubscription : public QObject {
    Q_OBJECT
public:
    using Listener = std::function<void(const TimelineMessages&)>;
    using ErrorListener = std::function<void(const QString&)>;

    TimelineSubscription(MatrixRoomService& rooms, QString roomId, const std::shared_ptr<TimelineController>& controller,
                         Listener onMessages, ErrorListener onError);
    ~TimelineSubscription() override;

    bool isActive() const { return lease_.id != 0; }

Q_SIGNALS:
    // After each list reached the listener.
    void delivered();
    // The room's stream closed; nothing more comes.
    void ended();

private:
    void deliver(const TimelineMessages& messages);
    void end();
    void onClosed();

    MatrixRoomService& rooms_;
    QString roomId_;
    QPointer<TimelineController> controller_;
    TimelineLease lease_;
    Listener onMessages_;
};

// A room's stream as getTimelineStream made it: bound to the room's
// controller of that moment, so that after a reset or a disposal it carries
// nothing more.
class TimelineStream {
public:
    TimelineStream(MatrixRoomService& rooms, QString roomId, std::shared_ptr<TimelineController> controller)
        : rooms_(&rooms), roomId_(std::move(roomId)), controller_(std::move(controller))
    {
    }

    // The room's cached list now when it is not empty, then every emission
    // and error of the room.
    std::unique_ptr<TimelineSubscription> listen(TimelineSubscription::Listener onMessages,
                                                 TimelineSubscription::ErrorListener onError = {}) const;

private:
    MatrixRoomService* rooms_;
    QString roomId_;
    std::shared_ptr<TimelineController> controller_;
};

} // namespace tessaly::core
