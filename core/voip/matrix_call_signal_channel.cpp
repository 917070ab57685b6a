/*
 * Connects the call signalling to a Matrix client: sync answers come in through receive and go out
 * as signals, and call events are sent through sendRoomEvent. The client is held by a QPointer, so
 * the lookups answer with none or false once it is gone, and sending throws. Matrix strings are
 * turned into Qt strings at this border, in both directions.
 */
#include "core/voip/matrix_call_signal_channel.h"

#include "core/voip/call_errors.h"
#include "platform/matrix/client_encryption.h"
#include "platform/matrix/matrix_api.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/outgoing_room_event.h"

#include <QUuid>
#include <algorithm>

namespace tessaly::core {

namespace {

using platform::matrix::StoredEvent;

QString text(const std::string& value)
{
    return QString::fromStdString(value);
}

std::optional<QString> textOf(const std::optional<std::string>& value)
{
    if (!value)
        return std::nullopt;
    return text(*value);
}

// Makes an empty Matrix string none, so a caller can fall back on something else instead of
// showing a blank name.
std::optional<QString> nonEmpty(const std::string& value)
{
    if (value.empty())
        return std::nullopt;
    return text(value);
}

CallRoomEvent callEventOf(const StoredEvent& event)
{
    return {text(event.eventId), text(event.type), text(event.sender), event.originServerTs, event.content};
}

} // namespace

MatrixCallSignalChannel::MatrixCallSignalChannel(platform::matrix::MatrixClient& client) : client_(&client)
{
    connect(&client, &platform::matrix::MatrixClient::synced, this, &MatrixCallSignalChannel::receive);
}

std::optional<QString> MatrixCallSignalChannel::userId() const
{
    return client_ ? textOf(client_->userId()) : std::nullopt;
}

std::optional<QString> MatrixCallSignalChannel::deviceId() const
{
    return client_ ? textOf(client_->deviceId()) : std::nullopt;
}

bool MatrixCallSignalChannel::knowsRoom(const QString& roomId) const
{
    return client_ && client_->getRoomById(roomId.toStdString());
}

bool MatrixCallSignalChannel::blocks(const QString& userId) const
{
    if (!client_)
        return false;
    const std::vector<std::string> ignored = client_->ignoredUsers();
    return std::ranges::find(ignored, userId.toStdString()) != ignored.end();
}

std::optional<CallPeerProfile> MatrixCallSignalChannel::memberProfile(const QString& roomId,
                                                                      const QString& userId) const
{
    const auto room = client_ ? client_->getRoomById(roomId.toStdString()) : std::nullopt;
    if (!room)
        return std::nullopt;
    const std::string id = userId.toStdString();
    for (const platform::matrix::RoomMember& member : room->participants())
        if (!member.userId.empty() && member.userId == id)
            return CallPeerProfile{nonEmpty(member.displayName), nonEmpty(member.avatarUrl)};
    // From here on the room is known but the member is not listed, so the result is a profile,
    // possibly with both fields none, and not nullopt.
    CallPeerProfile profile;
    // value() throws on JSON that is not an object, hence the check before the lookups.
    if (const auto state = room->memberState(id); state && state->content.is_object()) {
        profile.displayName = nonEmpty(state->content.value("displayname", std::string()));
        profile.avatarUrl = nonEmpty(state->content.value("avatar_url", std::string()));
    }
    return profile;
}

QCoro::Task<QString> MatrixCallSignalChannel::sendRoomEvent(QString roomId, QString type,
                                                            nlohmann::ordered_json content)
{
    const auto room = client_ ? client_->getRoomById(roomId.toStdString()) : std::nullopt;
    if (!room)
        throw CallError(QStringLiteral("Room not found: ") + roomId);
    platform::matrix::ClientEncryption* encryption = client_->encryption();
    platform::matrix::RoomEventEncryptor encrypt =
        encryption ? encryption->encryptorFor(room->id()) : platform::matrix::RoomEventEncryptor();
    // Everything needed from the client is fetched before the first suspension; client_ is not
    // read afterwards, as the client may be gone by then.
    auto api = client_->api();
    platform::matrix::OutgoingRoomEvent outgoing = co_await platform::matrix::outgoingRoomEvent(
        *room, type.toStdString(), std::move(content), std::move(encrypt));
    // The server recognises a repeated request by its transaction id, so a fresh one per send
    // keeps two equal events apart.
    const std::string txnId = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    // The type is taken from outgoing and not from the parameter, because an encrypted event
    // travels under a type of its own.
    const std::string eventId =
        co_await api->sendMessageEvent(roomId.toStdString(), outgoing.type, txnId, std::move(outgoing.content));
    co_return text(eventId);
}

void MatrixCallSignalChannel::receive(const platform::matrix::SyncChanges& changes)
{
    QPointer<MatrixCallSignalChannel> self(this);
    for (const platform::matrix::RoomChanges& room : changes.rooms) {
        if (room.membership != "join" || room.roomId.empty())
            continue;
        const QString roomId = text(room.roomId);
        for (const StoredEvent& event : room.timeline) {
            // Starts as a copy of the received event, so one that can't be decrypted is still
            // told, in its encrypted form.
            StoredEvent readable = event;
            platform::matrix::ClientEncryption* encryption = client_ ? client_->encryption() : nullptr;
            if (event.type == "m.room.encrypted" && encryption) {
                try {
                    readable = encryption->decrypt(room.roomId, event);
                } catch (const std::exception&) {
                }
            }
            Q_EMIT timelineEvent(roomId, callEventOf(readable));
            // A slot may have destroyed this channel; returning at once touches no member.
            if (!self)
                return;
        }
        // Runs after the whole timeline of the room has been told, so listeners get the room's
        // decrypted events ahead of the received forms.
        for (const StoredEvent& event : room.timeline) {
            Q_EMIT syncEvent(roomId, callEventOf(event));
            if (!self)
                return;
        }
    }
}

} // namespace tessaly::core
