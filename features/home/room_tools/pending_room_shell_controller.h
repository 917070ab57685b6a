#pragma once

#include "core/rooms/people/sliding_sync/room_hydration_coordinator.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>
#include <chrono>
#include <functional>

namespace tessaly::features::home {

// What the shell asks of the session; the app's services unless a test gives its own.
struct PendingRoomSession {
    std::function<int()> generation;
    // Signed in, and the client holds the room.
    std::function<bool(const QString& roomId)> holdsRoom;
    // False when the room's timeline cannot be opened.
    std::function<bool(const QString& roomId)> openTimeline;

    static PendingRoomSession app();
};

struct PendingRoomTimings {
    std::chrono::milliseconds poll{200};
    std::chrono::milliseconds slow{15000};
    std::chrono::milliseconds failure{90000};
};

// Waits for a room the client does not hold yet and its timeline, then asks
// for the room's own route in the shell's place.
class PendingRoomShellController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString roomId READ roomId WRITE setRoomId NOTIFY roomIdChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY phaseChanged)
    Q_PROPERTY(QString message READ message NOTIFY phaseChanged)

public:
    explicit PendingRoomShellController(QObject* parent = nullptr);
    ~PendingRoomShellController() override;

    void classBegin() override {}
    // A shell made by its view starts at once.
    void componentComplete() override { start(); }

    QString roomId() const { return roomId_; }
    void setRoomId(const QString& roomId);
    core::PendingOpenPhase phase() const { return phase_; }
    bool failed() const { return phase_ == core::PendingOpenPhase::failed; }
    QString message() const;

    // Both before start.
    void setSession(PendingRoomSession session) { session_ = std::move(session); }
    void setTimings(PendingRoomTimings timings) { timings_ = timings; }

    void start();
    // Starts again under the session as it is now, so that a retry after an
    // account change can still open the room.
    Q_INVOKABLE void retry();

Q_SIGNALS:
    void roomIdChanged();
    void phaseChanged();
    // The room is ready: show this location in the shell's place.
    void ready(const QString& location);

private:
    void restart();
    void setPhase(core::PendingOpenPhase phase);
    void stopTimers();
    QCoro::Task<void> hydrate();

    QString roomId_;
    PendingRoomSession session_;
    PendingRoomTimings timings_;
    core::PendingOpenPhase phase_ = core::PendingOpenPhase::waiting;
    int generation_ = 0;
    bool opened_ = false;
    std::unique_ptr<core::RoomHydrationCoordinator> coordinator_;
    QTimer slowTimer_;
    QTimer failureTimer_;
};

} // namespace tessaly::features::home
