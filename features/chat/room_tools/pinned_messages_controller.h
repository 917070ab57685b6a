#pragma once

#include "features/chat/room_header/room_scoped_controller.h"
#include "features/chat/room_header/timeline_follower.h"
#include "shared/widgets/feedback/shown_error.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::chat {

// The pinned and starred messages of one room: the room's pinned messages
// that can be shown, the user's starred ones, the jump back to a message,
// the unpin and the unstar, each told only once it happened.
class PinnedMessagesController : public RoomScopedController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString roomTitle READ roomTitle NOTIFY changed)
    Q_PROPERTY(bool pinnedLoading READ pinnedLoading NOTIFY changed)
    Q_PROPERTY(QString pinnedError READ pinnedError NOTIFY changed)
    Q_PROPERTY(int pinnedIdCount READ pinnedIdCount NOTIFY changed)
    // Maps of eventId, senderName, senderAvatar, time and text.
    Q_PROPERTY(QVariantList pinnedCards READ pinnedCards NOTIFY changed)
    // Maps of eventId, senderName, time and text.
    Q_PROPERTY(QVariantList starredCards READ starredCards NOTIFY changed)

public:
    explicit PinnedMessagesController(QObject* parent = nullptr);
    PinnedMessagesController(platform::ProviderContainer& providers, QObject* parent = nullptr);
    ~PinnedMessagesController() override;

    QString roomTitle() const;
    bool pinnedLoading() const;
    QString pinnedError() const;
    int pinnedIdCount() const { return pinnedIdCount_; }
    QVariantList pinnedCards() const { return pinnedCards_; }
    QVariantList starredCards() const { return starredCards_; }

    // Asks the room's chat to show the event.
    Q_INVOKABLE void jumpTo(const QString& eventId);
    // After the user confirmed.
    Q_INVOKABLE void unpin(const QString& eventId);
    Q_INVOKABLE void unstar(const QString& eventId);

Q_SIGNALS:
    void changed();
    void feedback(const QString& text, int durationMs, bool error);

private:
    void subscribe() override;
    void recompute();

    TimelineFollower timeline_;
    int pinnedIdCount_ = 0;
    QVariantList pinnedCards_;
    QVariantList starredCards_;
    widgets::ShownFailure pinnedFailure_;
};

} // namespace tessaly::features::chat
