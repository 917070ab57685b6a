#pragma once

#include "core/stores/draft_storage.h"
#include "platform/crypto/media_upload_cipher.h"

#include <QCoroTask>
#include <optional>

namespace tessaly::core {

enum class KeyCreation {
    none,            // a read: no stored key means nothing to open
    create,          // write a new key when none is stored
    createVerified,  // and read it back; a different text raises DraftUnavailable
};

// The cipher of the base64 data key stored under the name; nothing when there
// is none and none was to be created. A key that does not decode to 32 bytes
// raises.
QCoro::Task<std::optional<platform::crypto::MediaUploadCipher>> dataKeyCipher(SecureDraftKeys keys, QString keyName,
                                                            KeyCreation creation);

// Where a store keeps one namespace: the blob under "veska_<store>_v1_" and
// the data key under "veska_<store>_key_v1_", each followed by the namespace.
struct SealedDataNames {
    QString blob;
    QString key;
};
SealedDataNames sealedDataNames(QLatin1StringView store, const QString& storageNamespace);

// Removes the blob and then, whatever became of that, the key; raises the
// first failure afterwards, so a readable blob never outlives its key's
// removal attempt.
QCoro::Task<void> destroySealedData(std::shared_ptr<const SealedBlobStorage> data, SecureDraftKeys keys,
                                    SealedDataNames names);

} // namespace tessaly::core
