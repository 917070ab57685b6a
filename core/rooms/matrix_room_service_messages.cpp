/*
 * Deletes, reports, forwards and saves messages, and sends the device's location. Forwarding and
 * saving share one path: media is loaded from the source room and sent again as a new message,
 * anything else goes out as text. The saved copy lands in a private room with the user alone,
 * which is looked up first and created when none is found. Answers differ by call: an unknown room
 * gives false or an empty result, while failed requests mostly surface as exceptions.
 */
#include "core/rooms/matrix_room_service.h"

#include "core/matrix/matrix_service.h"
#include "core/matrix/matrix_service_error.h"
#include "core/rooms/creation/room_creation_steps.h"
#include "core/rooms/messages/message_copies.h"
#include "core/rooms/sending/message_send_exception.h"
#include "core/utils/debug_console.h"
#include "platform/matrix/matrix_api.h"
#include "platform/matrix/matrix_client.h"
#include "platform/matrix/matrix_error.h"
#include "platform/matrix/timeline.h"
#include "platform/plugins/geolocation_plugin.h"

#include <QDateTime>
#include <QPointer>
#include <QUuid>

namespace tessaly::core {
namespace {

using Json = nlohmann::ordered_json;

// Shared by all service objects and not owned here: whoever sets it must keep the plugin alive or
// set null again. Null means that no position can be had.
plugins::GeolocationPlugin* geolocation = nullptr;

MessageSendException locationUnavailable()
{
    return {QStringLiteral("Không xác định được vị trí của thiết bị. Vị trí chưa được gửi."),
            QStringLiteral("LOCATION_UNAVAILABLE")};
}

// Keeps an absent size absent, so that it is not sent as 0.
std::optional<int> dimension(std::optional<qint64> value)
{
    if (!value)
        return std::nullopt;
    return static_cast<int>(*value);
}

// Fixed notation with six decimals and a point whatever the locale: latitude 10.5 and longitude
// 106.25 give "geo:10.500000,106.250000".
QString geoUri(const plugins::GeoPosition& position)
{
    QString uri = QStringLiteral("geo:");
    uri += QString::number(position.latitude, 'f', 6);
    uri += ',';
    uri += QString::number(position.longitude, 'f', 6);
    return uri;
}

// Picks the send by message type. The header travels as a caption with images alone; videos, audio
// and files go out without it.
QCoro::Task<QString> sendMediaBytes(MatrixRoomService& rooms, QByteArray bytes, QString header, QString roomId,
                                    TimelineMessage message)
{
    const std::optional<QString> caption = header;
    const std::optional<QString> noCaption;
    const MediaCopyFile file = mediaCopyFile(message, QDateTime::currentMSecsSinceEpoch());
    const std::optional<int> width = dimension(message.width);
    const std::optional<int> height = dimension(message.height);
    switch (message.type) {
    case MessageType::image:
        co_return co_await rooms.sendImage(bytes, caption, file.name, file.mimeType, roomId, width, height);
    case MessageType::video:
        co_return co_await rooms.sendVideo(bytes, file.name, file.mimeType, roomId, noCaption, width, height);
    case MessageType::audio:
        co_return co_await rooms.sendAudio(bytes, file.name, file.mimeType, roomId);
    default:
        co_return co_await rooms.sendFile(bytes, file.name, file.mimeType, roomId);
    }
}

// Loads the media message's bytes from the source room and sends them to
// the target; yields the new event id.
QCoro::Task<QString> sendMediaCopy(MatrixRoomService& rooms, MessageCopy copy, QString sourceRoomId,
                                   QString targetRoomId, TimelineMessage message)
{
    std::optional<QByteArray> bytes;
    QString eventId;
    try {
        bytes = co_await rooms.getMediaBytes(sourceRoomId, message);
        if (bytes && !bytes->isEmpty()) {
            const QString caption = copyHeader(copy, message);
            eventId = co_await sendMediaBytes(rooms, *bytes, caption, targetRoomId, message);
        }
    } catch (const std::exception& error) {
        debugConsole(mediaCopyFailureLine(copy, message.type) + QString::fromUtf8(error.what()));
        throw;
    }
    // Stands outside the try, so missing or empty bytes raise their own error and do not pass
    // through the logging catch above.
    if (!bytes || bytes->isEmpty())
        throw mediaBytesUnavailable(copy, message.type);
    co_return eventId;
}

} // namespace

void MatrixRoomService::setGeolocationPlugin(plugins::GeolocationPlugin* plugin)
{
    geolocation = plugin;
}

// Returns false when the room, its timeline or the event cannot be found; other lookup errors and
// a refused redaction reach the caller as exceptions.
QCoro::Task<bool> MatrixRoomService::deleteMessage(QString eventId, QString roomId, QString reason)
{
    if (!getRoomById(roomId))
        co_return false;
    // A send the server never took has nothing to redact: it goes from the device.
    if (discardFailedSend(roomId, eventId))
        co_return true;
    // Guarded, because the timeline can be destroyed while eventById is awaited; it is tested
    // again after the wait.
    QPointer<platform::matrix::Timeline> timeline(getOrCreateTimeline(roomId));
    if (!timeline)
        co_return false;
    std::optional<platform::matrix::StoredEvent> event;
    try {
        event = co_await timeline->eventById(eventId.toStdString());
    } catch (const platform::matrix::MatrixError& error) {
        // Not found leaves event empty, which ends in false below.
        if (!platform::matrix::isNotFound(error))
            throw;
    }
    if (!event || !timeline)
        co_return false;
    // Holding the shared pointer in the coroutine frame keeps the API object alive until the
    // redaction is answered.
    std::shared_ptr<platform::matrix::MatrixApi> api = client().api();
    const std::string txn = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    // A QCoro task starts running when it is created. The request is thus under way when the
    // timeline is first emitted, and the second emit follows the server's answer.
    QCoro::Task<std::string> redaction = api->redact(roomId.toStdString(), event->eventId, txn, reason.toStdString());
    emitTimeline(roomId, true);
    co_await std::move(redaction);
    emitTimeline(roomId, true);
    debugConsole(QStringLiteral("✅ Deleted message: ") + eventId);
    co_return true;
}

// True means that the report call came back without an error; a failure is thrown, not turned into
// false.
QCoro::Task<bool> MatrixRoomService::reportMessage(QString roomId, QString eventId)
{
    if (!getRoomById(roomId))
        co_return false;
    const std::shared_ptr<platform::matrix::MatrixApi> api = client().api();
    co_await api->reportEvent(roomId.toStdString(), eventId.toStdString());
    co_return true;
}

QCoro::Task<QString> MatrixRoomService::forwardMessage(QString sourceRoomId, QString targetRoomId,
                                                       TimelineMessage message)
{
    QString eventId;
    if (isMediaMessage(message))
        eventId = co_await sendMediaCopy(*this, MessageCopy::forward, sourceRoomId, targetRoomId, message);
    else
        eventId = co_await sendTextMessage(targetRoomId, forwardedText(message));
    // Reached only after a successful send: an exception above skips both refreshes.
    roomList_.emitRoomList(true);
    emitTimeline(targetRoomId);
    co_return eventId;
}

// Returns the id of the vault room, not that of the new event, unlike forwardMessage.
QCoro::Task<QString> MatrixRoomService::saveMessageToPersonalVault(QString sourceRoomId, TimelineMessage message)
{
    const QString vaultId = co_await getOrCreateSelfChatRoom();
    if (isMediaMessage(message))
        co_await sendMediaCopy(*this, MessageCopy::vault, sourceRoomId, vaultId, message);
    else
        co_await sendTextMessage(vaultId, savedToVaultText(message));
    roomList_.emitRoomList(true);
    emitTimeline(vaultId);
    co_return vaultId;
}

QCoro::Task<QString> MatrixRoomService::getOrCreateSelfChatRoom()
{
    if (!session_.isLoggedIn())
        throw std::runtime_error("Matrix client not initialized");
    platform::matrix::MatrixClient& matrix = client();
    const QString ownUserId = QString::fromStdString(matrix.userId().value_or(std::string()));
    if (ownUserId.isEmpty())
        throw std::runtime_error("User ID not available");
    // The first match wins, so repeated calls reuse the room instead of creating another.
    for (const platform::matrix::Room& room : matrix.rooms())
        if (isPersonalVaultRoom(room, ownUserId))
            co_return QString::fromStdString(room.id());
    // Encryption is part of the initial state, so the room is encrypted before any message can be
    // sent to it. Json::array pins the outer level as a list, since nlohmann otherwise guesses
    // between object and array from the braces.
    const Json body = {
        {"preset", "private_chat"},
        {"name", "Cloud của tôi"},
        {"topic", "Kho lưu trữ tin nhắn, hình ảnh và tài liệu cá nhân của bạn"},
        {"visibility", "private"},
        {"initial_state",
         Json::array({{{"type", "m.room.encryption"},
                       {"state_key", ""},
                       {"content", {{"algorithm", "m.megolm.v1.aes-sha2"}}}}})},
    };
    const QString roomId = QString::fromStdString(co_await matrix.api()->createRoom(body));
    // createRoom yields just an id. Callers send to that room at once, so the client has to know
    // it first. client() is asked again because time has passed since the reference was taken.
    co_await awaitRoomKnown(client(), roomId);
    roomList_.emitRoomList(true);
    co_return roomId;
}

// An unknown room gives an empty result, but a missing position throws, so the caller can tell the
// user that nothing was sent.
QCoro::Task<std::optional<QString>> MatrixRoomService::sendLocation(QString body, QString roomId)
{
    ensureDirectPeerIsActive(roomId);
    if (!getRoomById(roomId))
        co_return std::nullopt;
    // A missing plugin, an unavailable one and one without a fix all end as an empty position.
    const std::optional<plugins::GeoPosition> position =
        geolocation && geolocation->isAvailable() ? geolocation->currentPosition() : std::nullopt;
    if (!position)
        throw locationUnavailable();
    Json content = {{"msgtype", "m.location"}, {"body", body.toStdString()}, {"geo_uri", geoUri(*position).toStdString()}};
    const QString eventId = co_await guardedSend(roomId, std::move(content), {});
    debugConsole(QStringLiteral("✅ Sent location: ") + eventId);
    co_return eventId;
}

} // namespace tessaly::core
