/*
 * Fetches or creates the base64 data key behind a store's sealed blob, names the two records kept
 * per namespace, and deletes both. A caller takes the names from sealedDataNames, passes the key
 * name to dataKeyCipher to get a cipher, and hands both names to destroySealedData when the data
 * must go.
 */
#include "core/stores/data_key.h"

#include "core/utils/base64_text.h"
#include "core/stores/draft_owner.h"

#include <exception>

namespace tessaly::core {

using platform::crypto::MediaUploadCipher;

QCoro::Task<std::optional<MediaUploadCipher>> dataKeyCipher(SecureDraftKeys keys, QString keyName,
                                                            KeyCreation creation)
{
    // Asked as the screens are being built: the answer must not wait for the UI thread.
    std::optional<QString> text = co_await keys.readOffUiThread(keyName);
    if (!text && creation == KeyCreation::none)
        co_return std::nullopt;
    if (!text) {
        const QString created = QString::fromLatin1(MediaUploadCipher::generateKeyBytes().toBase64());
        co_await keys.write(keyName, created);
        if (creation == KeyCreation::createVerified) {
            // Checked before the cipher is handed out: a blob sealed under a key the store did not
            // keep could not be opened later.
            const std::optional<QString> readBack = co_await keys.read(keyName);
            if (readBack != created)
                throw DraftUnavailable();
        }
        text = created;
    }
    co_return MediaUploadCipher::fromKeyBytes(decodeBase64(*text));
}

SealedDataNames sealedDataNames(QLatin1StringView store, const QString& storageNamespace)
{
    const QString prefix = QStringLiteral("veska_") + store;
    // Store "drafts" with namespace "ab" gives "veska_drafts_v1_ab" and "veska_drafts_key_v1_ab".
    return {prefix + QStringLiteral("_v1_") + storageNamespace, prefix + QStringLiteral("_key_v1_") + storageNamespace};
}

QCoro::Task<void> destroySealedData(std::shared_ptr<const SealedBlobStorage> data, SecureDraftKeys keys,
                                    SealedDataNames names)
{
    // Holds the blob's failure so that the key removal below still runs.
    std::exception_ptr failure;
    try {
        data->remove(names.blob);
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        co_await keys.remove(names.key);
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace tessaly::core
