#include "core/stores/encrypted_json_vault.h"

#include "core/utils/base64_text.h"
#include "core/stores/data_key.h"
#include "core/utils/error_type_name.h"
#include "core/stores/stored_blob.h"
#include "core/utils/debug_console.h"

#include <exception>

namespace tessaly::core {

using platform::crypto::MediaUploadCipher;
using platform::crypto::MediaUploadSealed;

namespace {

SealedDataNames vaultNamesOf(const QString& storageNamespace)
{
    return sealedDataNames(QLatin1StringView("vault"), storageNamespace);
}

} // namespace

EncryptedJsonVault::EncryptedJsonVault(QString name)
    : EncryptedJsonVault(std::move(name), receiptDataStorage(), receiptKeyStorage())
{
}

EncryptedJsonVault::EncryptedJsonVault(QString name, std::shared_ptr<const SealedBlobStorage> data,
                                       SecureDraftKeys keys)
    : name_(std::move(name)), data_(std::move(data)), keys_(keys)
{
}

QString EncryptedJsonVault::namespaceFor(const QString& userKey) const
{
    return compactJsonDigest(StoreJson::array({name_.toStdString(), userKey.toStdString()}));
}

QCoro::Task<std::optional<StoreJson>> EncryptedJsonVault::read(QString userKey)
{
    const QString ns = namespaceFor(userKey);
    const KeyedAsyncMutex::Lock turn = co_await chains_.lock(ns);
    co_return co_await readLogged(ns);
}

QCoro::Task<StoreJson> EncryptedJsonVault::update(QString userKey, Updater updater)
{
    const QString ns = namespaceFor(userKey);
    const KeyedAsyncMutex::Lock turn = co_await chains_.lock(ns);
    const std::optional<StoreJson> current = co_await readLogged(ns);
    StoreJson value = updater(current);
    const std::optional<MediaUploadCipher> cipher = co_await dataKeyCipher(keys_, vaultNamesOf(ns).key, KeyCreation::create);
    StoreJson plaintext = StoreJson::object();
    plaintext["owner"] = ns.toStdString();
    plaintext["value"] = value;
    data_->write(vaultNamesOf(ns).blob, encodeStoredBlob(cipher->seal(encodePlaintext(plaintext))));
    co_return value;
}

QCoro::Task<void> EncryptedJsonVault::remove(QString userKey)
{
    const QString ns = namespaceFor(userKey);
    const KeyedAsyncMutex::Lock turn = co_await chains_.lock(ns);
    co_await destroySealedData(data_, keys_, vaultNamesOf(ns));
}

QCoro::Task<std::optional<StoreJson>> EncryptedJsonVault::readLogged(QString storageNamespace)
{
    std::optional<StoreJson> value;
    std::exception_ptr failure;
    try {
        value = co_await readStored(storageNamespace);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        debugConsole(QStringLiteral("⚠️ EncryptedJsonVault(") + name_ + QStringLiteral("): không đọc được: ")
                     + errorText(failure));
        co_return std::nullopt;
    }
    co_return value;
}

QCoro::Task<std::optional<StoreJson>> EncryptedJsonVault::readStored(QString storageNamespace)
{
    const std::optional<QString> blob = data_->read(vaultNamesOf(storageNamespace).blob);
    if (!blob)
        co_return std::nullopt;
    const std::optional<StoredBlobTexts> texts = parseStoredBlob(*blob);
    if (!texts)
        co_return std::nullopt;
    const std::optional<MediaUploadCipher> cipher =
        co_await dataKeyCipher(keys_, vaultNamesOf(storageNamespace).key, KeyCreation::none);
    if (!cipher)
        co_return std::nullopt;
    const MediaUploadSealed sealed{decodeBase64(texts->iv), decodeBase64(texts->cipher)};
    const std::optional<QByteArray> plaintext = cipher->open(sealed);
    if (!plaintext)
        co_return std::nullopt;
    const StoreJson json = parsePlaintext(*plaintext);
    if (!json.is_object() || !json.contains("owner") || json.at("owner") != storageNamespace.toStdString())
        co_return std::nullopt;
    co_return json.contains("value") ? json.at("value") : StoreJson(nullptr);
}

} // namespace tessaly::core
