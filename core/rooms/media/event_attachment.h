#pragma once

#include "platform/crypto/attachment_cipher.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

namespace tessaly::platform::matrix {
class MatrixApi;
}

namespace tessaly::core {

// Where the full file of a media message lies: an mxc:// URI of the media
// repository and, for an encrypted attachment, what decrypts and checks it.
struct EventAttachment {
    QString mxcUri;
    std::optional<platform::crypto::EncryptedAttachment> encryption;

    // From the content's "file" (key, iv, hashes.sha256) or else its "url".
    // None when the URI is not a strict mxc:// URI or a part is missing, so
    // that an address put in an event by its sender is never fetched.
    static std::optional<EventAttachment> of(const nlohmann::ordered_json& content);
};

// The plain bytes through the homeserver's media API; none when an
// encrypted attachment does not match its hash. Raises on transport errors.
QCoro::Task<std::optional<QByteArray>> fetchAttachment(platform::matrix::MatrixApi& api, EventAttachment attachment);

} // namespace tessaly::core
