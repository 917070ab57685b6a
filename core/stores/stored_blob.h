#pragma once

#include "core/utils/compact_json.h"
#include "platform/crypto/media_upload_cipher.h"

#include <QString>
#include <optional>

namespace tessaly::core {

// The string kept under a store's data key: {"v":1,"iv":…,"cipher":…} with
// standard padded base64.
QString encodeStoredBlob(const platform::crypto::MediaUploadSealed& sealed);

// The base64 texts of a blob, or nothing when it is not a JSON object of
// version 1 with both texts. Raises on text that is not JSON at all.
struct StoredBlobTexts {
    QString iv;
    QString cipher;
};
std::optional<StoredBlobTexts> parseStoredBlob(const QString& blob);

// The opened plaintext as JSON; raises on bad UTF-8 or bad JSON.
StoreJson parsePlaintext(const QByteArray& plaintext);
QByteArray encodePlaintext(const StoreJson& value);

} // namespace tessaly::core
