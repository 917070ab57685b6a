#pragma once

#include "core/rooms/people/presence/presence_presentation.h"
#include "features/chat/room_header/room_scoped_controller.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace tessaly::core {
class MatrixRoomService;
struct RoomInfo;
} // namespace tessaly::core

namespace tessaly::features::chat {

// What the room header shows and where its call buttons lead: the room's
// kind, the direct peer's availability and presence, the conversation's
// avatar and the unread thread count. Calls aim at the callee that the
// room's membership names; without the room's kind or a callee none starts.
class RoomHeaderController : public RoomScopedController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString avatarUrl READ avatarUrl NOTIFY changed)
    Q_PROPERTY(bool isSelfChat READ isSelfChat NOTIFY changed)
    Q_PROPERTY(bool isGroup READ isGroup NOTIFY changed)
    Q_PROPERTY(bool kindKnown READ kindKnown NOTIFY changed)
    Q_PROPERTY(bool isEncrypted READ isEncrypted NOTIFY changed)
    Q_PROPERTY(bool isPeerUnavailable READ isPeerUnavailable NOTIFY changed)
    // Availability.Status of the peer (Active without room info).
    Q_PROPERTY(int availability READ availability NOTIFY changed)
    Q_PROPERTY(QString directPeerUserId READ directPeerUserId NOTIFY changed)
    // "" when the room names no other member.
    Q_PROPERTY(QString calleeUserId READ calleeUserId NOTIFY changed)
    // The signed-in user, whose own wall the personal cloud room opens.
    Q_PROPERTY(QString ownUserId READ ownUserId NOTIFY changed)
    Q_PROPERTY(bool hasPresence READ hasPresence NOTIFY changed)
    // Presence.Kind of the peer.
    Q_PROPERTY(int presenceKind READ presenceKind NOTIFY changed)
    Q_PROPERTY(QString presenceLabel READ presenceLabel NOTIFY changed)
    Q_PROPERTY(bool isOnline READ isOnline NOTIFY changed)
    Q_PROPERTY(QString memberSubtitle READ memberSubtitle NOTIFY changed)
    Q_PROPERTY(int unreadThreadCount READ unreadThreadCount NOTIFY changed)

public:
    explicit RoomHeaderController(QObject* parent = nullptr);
    RoomHeaderController(platform::ProviderContainer& providers, QObject* parent = nullptr);
    ~RoomHeaderController() override;

    QString title() const;
    QString avatarUrl() const;
    bool isSelfChat() const;
    bool isGroup() const;
    bool kindKnown() const;
    bool isEncrypted() const;
    bool isPeerUnavailable() const;
    int availability() const;
    QString directPeerUserId() const;
    QString calleeUserId() const;
    QString ownUserId() const;
    bool hasPresence() const { return presence_.has_value(); }
    int presenceKind() const;
    QString presenceLabel() const;
    bool isOnline() const;
    QString memberSubtitle() const;
    int unreadThreadCount() const;

    // A voice or video button: a refusal in feedback, the meeting dialog of
    // a group, or a call to the callee.
    Q_INVOKABLE void pressCall(bool video);

Q_SIGNALS:
    void changed();
    void feedback(const QString& text);
    void groupCallRequested(bool video);
    void directCallRequested(const QString& calleeUserId, bool video);

private:
    void subscribe() override;
    void followPresence();
    std::optional<core::RoomInfo> info() const;
    core::MatrixRoomService* rooms() const;

    platform::Subscription presenceSubscription_;
    QString presenceUserId_;
    std::optional<core::PresencePresentation> presence_;
};

} // namespace tessaly::features::chat
