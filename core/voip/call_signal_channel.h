#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

namespace tessaly::core {

// A room event as the call signalling reads it.
struct CallRoomEvent {
    QString eventId;
    QString type;
    QString sender;
    qint64 originServerTs = 0;
    nlohmann::ordered_json content;
};

// How a room shows one of its members.
struct CallPeerProfile {
    std::optional<QString> displayName;
    // An mxc:// URI.
    std::optional<QString> avatarUrl;
};

// What the call signalling needs of the session's Matrix client: its ids,
// sending into a room (encrypted where the room encrypts) and the room
// events it receives, both as decrypted timeline events and as they stand
// in the sync answers.
class CallSignalChannel : public QObject {
    Q_OBJECT
public:
    virtual std::optional<QString> userId() const = 0;
    virtual std::optional<QString> deviceId() const = 0;
    virtual bool knowsRoom(const QString& roomId) const = 0;
    // The member of the room with that id, else the room's member state for
    // it; none when the room is unknown.
    virtual std::optional<CallPeerProfile> memberProfile(const QString& roomId, const QString& userId) const = 0;
    // Whether the account blocked the user (its ignore list).
    virtual bool blocks(const QString& userId) const = 0;
    // Resolves to the event id once the server took the event.
    virtual QCoro::Task<QString> sendRoomEvent(QString roomId, QString type, nlohmann::ordered_json content) = 0;

Q_SIGNALS:
    void timelineEvent(const QString& roomId, const tessaly::core::CallRoomEvent& event);
    void syncEvent(const QString& roomId, const tessaly::core::CallRoomEvent& event);
};

} // namespace tessaly::core
