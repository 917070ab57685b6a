/*
 * Declares the state behind the pinned message strip, with roomId as the one property QML can
 * write. The others share changed(), since one pass recalculates them together. The parser hooks
 * hold the subscriptions back until QML has set the initial bindings, so code that creates the
 * object itself has to call componentComplete() before anything shows.
 */
#pragma once

#include "features/chat/screens/timeline_follower.h"
#include "platform/state/provider_container.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace tessaly::features::chat {

// The strip above the timeline with the room's latest pinned message that
// can still be shown, and how many there are.
class PinnedBannerController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString roomId READ roomId WRITE setRoomId NOTIFY roomIdChanged)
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

    QString roomId() const { return roomId_; }
    void setRoomId(const QString& roomId);
    int count() const { return count_; }
    QString label() const;
    QString senderName() const { return senderName_; }
    QString preview() const { return preview_; }
    QString eventId() const { return eventId_; }
    QString listTooltip() const;

    void classBegin() override {}
    void componentComplete() override;

Q_SIGNALS:
    void roomIdChanged();
    void changed();

private:
    void subscribe();
    void recompute();

    // Held by reference, so the container has to outlive the controller.
    platform::ProviderContainer& providers_;
    std::vector<platform::Subscription> subscriptions_;
    TimelineFollower timeline_;
    // Set once by componentComplete(); until then setRoomId() doesn't subscribe.
    bool completed_ = false;
    QString roomId_;
    // Counts the pinned messages that can be shown, not the pinned ids. At 0 the sender, preview
    // and event id are empty.
    int count_ = 0;
    QString senderName_;
    QString preview_;
    QString eventId_;
};

} // namespace tessaly::features::chat
