#pragma once

#include "core/media/media_upload_transport.h"

#include <functional>
#include <memory>
#include <string>

namespace tessaly::platform::matrix {
class MatrixApi;
class ClientEncryption;
class Room;
} // namespace tessaly::platform::matrix

namespace tessaly::core {

// Runs one room message send for the upload queue and answers its event id.
using MediaEventSender =
    std::function<QCoro::Task<std::optional<QString>>(nlohmann::ordered_json content, QString transactionId)>;

// The upload queue's view of one room: the media repository of the client's
// API, and a message send that goes through the room's encryption (an
// encrypted room never gets the clear content) without a local echo.
// `wrapSend` gets the bare send and returns the one the queue calls; the
// caller fills in the key readiness.
MediaUploadRoomPort roomMediaPort(std::shared_ptr<platform::matrix::MatrixApi> api,
                                  platform::matrix::ClientEncryption* encryption, const platform::matrix::Room& room,
                                  std::function<MediaEventSender(MediaEventSender)> wrapSend);

} // namespace tessaly::core
