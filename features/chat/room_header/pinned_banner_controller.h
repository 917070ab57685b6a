/*
 * Declares the QML-facing state of the pinned strip, whose properties are read-only and share one
 * change signal. The values are stored when the pins or the timeline change, so reading a property
 * does no lookup.
 */
#pragma once

#include "features/chat/room_header/room_scoped_controller.h"
#include "features/chat/room_header/timeline_follower.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::chat {

// The strip above the timeline with the room's latest pinned message that
// can still be shown, and how many there are.
class PinnedBannerController : public RoomScopedController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int count READ count NOTIFY changed)
    Q_PROPERTY(QString label READ label NOTIFY changed)
    Q_PROPERTY(QString senderName READ senderName NOTIFY changed)
    Q_PROPERTY(QString preview READ preview NOTIFY changed)
    Q_PROPERTY(QString eventId READ eventId NOTIFY changed)
    Q_PROPERTY(QString listTooltip READ listTooltip NOTIFY changed)

public:
    explicit PinnedBannerController(QObject* parent = nullptr);
    PinnedBannerController(platform::ProviderContainer& providers, QObject* parent = nullptr);
    ~PinnedBannerController() override;

    int count() const { return count_; }
    QString label() const;
    QString senderName() const { return senderName_; }
    QString preview() const { return preview_; }
    QString eventId() const { return eventId_; }
    QString listTooltip() const;

Q_SIGNALS:
    void changed();

private:
    void subscribe() override;
    void recompute();

    TimelineFollower timeline_;
    // The count and the three strings below are set together in recompute(): at 0 they are all
    // empty, otherwise they describe the last message in the pinned order.
    int count_ = 0;
    QString senderName_;
    QString preview_;
    QString eventId_;
};

} // namespace tessaly::features::chat
