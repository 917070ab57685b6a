#pragma once

#include "core/media/media_upload_transport.h"
#include "platform/matrix/matrix_api.h"

#include <QUuid>
#include <string>

namespace tessaly::testing {

// A room port over a signed-in client-server API, as the room service gives
// the transport; `encrypted` only marks the room, the message goes as built.
inline core::MediaUploadRoomPort roomPortOver(platform::matrix::MatrixApi& api, std::string roomId, bool encrypted)
{
    core::MediaUploadRoomPort port;
    port.encrypted = encrypted;
    port.encryptionReady = true;
    port.uploadBytes = [&api](QByteArray bytes, QString fileName, QString contentType) -> QCoro::Task<QString> {
        const std::string name = fileName.toStdString();
        const std::string uri = co_await api.uploadMedia(std::move(bytes), contentType.toUtf8(), name);
        co_return QString::fromStdString(uri);
    };
    port.sendContent = [&api, roomId](nlohmann::ordered_json content,
                                      QString transactionId) -> QCoro::Task<std::optional<QString>> {
        const std::string type = "m.room.message";
        const std::string txnId = transactionId.toStdString();
        const std::string eventId = co_await api.sendMessageEvent(roomId, type, txnId, std::move(content));
        co_return QString::fromStdString(eventId);
    };
    port.ensureKeys = []() -> QCoro::Task<void> { co_return; };
    return port;
}

} // namespace tessaly::testing
