#include "core/stores/encrypted_receipt_store.h"

#include "core/utils/base64_text.h"
#include "core/stores/data_key.h"
#include "core/stores/durable_failure.h"
#include "core/utils/keyed_async_mutex.h"
#include "core/stores/receipt_evidence.h"
#include "core/stores/stored_blob.h"
#include "platform/crypto/aes_gcm.h"

#include <QDateTime>
#include <algorithm>

namespace tessaly::core {

using platform::crypto::MediaUploadCipher;
using platform::crypto::MediaUploadSealed;

namespace {

SealedDataNames receiptNamesOf(const DraftOwner& owner)
{
    return sealedDataNames(QLatin1StringView("receipts"), owner.storageNamespace());
}

QString generationKey(const DraftOwner& owner)
{
    return QStringLiteral("veska_receipts_generation_v1_") + owner.storageNamespace();
}

QString lockName(const DraftOwner& owner)
{
    return QStringLiteral("veska_receipts_") + owner.storageNamespace();
}

// Process-wide, so two store objects of one owner never overlap either.
KeyedAsyncMutex& ownerLocks()
{
    static KeyedAsyncMutex locks;
    return locks;
}

qint64 systemNow()
{
    return QDateTime::currentMSecsSinceEpoch();
}

} // namespace

EncryptedReceiptStore::EncryptedReceiptStore(std::shared_ptr<const SealedBlobStorage> data, SecureDraftKeys keys,
                                             ReceiptCipherFactory cipherFactory, Clock now)
    : data_(std::move(data)), keys_(keys), cipherFactory_(std::move(cipherFactory)),
      now_(now ? std::move(now) : Clock(systemNow))
{
}

EncryptedReceiptStore& EncryptedReceiptStore::instance()
{
    static EncryptedReceiptStore store(receiptDataStorage(), receiptKeyStorage());
    return store;
}

quint64 EncryptedReceiptStore::epoch(const DraftOwner& owner) const
{
    return generations_.value(owner.storageNamespace());
}

bool EncryptedReceiptStore::isStillCurrent(const Request& request) const
{
    return epoch(request.owner) == request.generation && request.isCurrent();
}

QCoro::Task<quint64> EncryptedReceiptStore::durableGeneration(DraftOwner owner)
{
    const std::optional<QString> text = co_await keys_.read(generationKey(owner));
    if (!text)
        co_return quint64(0);
    bool ok = false;
    const qint64 generation = text->toLongLong(&ok);
    if (!ok || generation < 0)
        throw DraftUnavailable();
    co_return quint64(generation);
}

QCoro::Task<bool> EncryptedReceiptStore::stillValid(Request request)
{
    if (epoch(request.owner) != request.generation)
        co_return false;
    const quint64 durable = co_await durableGeneration(request.owner);
    co_return durable == request.generation && isStillCurrent(request);
}

QCoro::Task<quint64> EncryptedReceiptStore::openSession(DraftOwner owner)
{
    const KeyedAsyncMutex::Lock turn = co_await ownerLocks().lock(lockName(owner));
    const quint64 generation = co_await orDraftUnavailable(durableGeneration(owner));
    generations_.insert(owner.storageNamespace(), generation);
    co_return generation;
}

QCoro::Task<std::vector<ReceiptEntry>> EncryptedReceiptStore::load(DraftOwner owner, IsCurrent isCurrent)
{
    const quint64 generation = generations_[owner.storageNamespace()];
    const Request request{owner, generation, std::move(isCurrent)};
    const KeyedAsyncMutex::Lock turn = co_await ownerLocks().lock(lockName(owner));
    co_return co_await orDraftUnavailable(readInTurn(request));
}

QCoro::Task<std::vector<ReceiptEntry>> EncryptedReceiptStore::readInTurn(Request request)
{
    const quint64 durable = co_await durableGeneration(request.owner);
    if (durable != request.generation || !isStillCurrent(request))
        co_return std::vector<ReceiptEntry>();
    const std::optional<QString> blob = data_->read(receiptNamesOf(request.owner).blob);
    if (!blob || !isStillCurrent(request))
        co_return std::vector<ReceiptEntry>();
    if (blob->size() > kMaxBlobLength)
        throw DraftUnavailable();
    const std::optional<StoredBlobTexts> texts = parseStoredBlob(*blob);
    if (!texts)
        throw DraftUnavailable();
    MediaUploadSealed sealed{decodeBase64(texts->iv), decodeBase64(texts->cipher)};
    if (sealed.iv.size() != MediaUploadCipher::kIvLength || sealed.ciphertext.size() < platform::crypto::kAesGcmTagLength)
        throw DraftUnavailable();
    if (!isStillCurrent(request))
        co_return std::vector<ReceiptEntry>();
    const std::shared_ptr<ReceiptCipher> cipher = co_await cipherFor(request, false);
    if (!cipher)
        co_return std::vector<ReceiptEntry>();
    const QByteArray plaintext = co_await cipher->open(std::move(sealed));
    if (!isStillCurrent(request))
        co_return std::vector<ReceiptEntry>();
    const StoreJson json = parsePlaintext(plaintext);
    if (!json.is_object())
        throw DraftUnavailable();
    if (epoch(request.owner) != request.generation)
        co_return std::vector<ReceiptEntry>();
    const StoreJson generation = json.contains("generation") ? json.at("generation") : StoreJson(0);
    if (!generation.is_number_integer() || generation != request.generation || !json.contains("owner")
        || json.at("owner") != request.owner.storageNamespace().toStdString() || !json.contains("receipts")
        || !json.at("receipts").is_array())
        throw DraftUnavailable();
    std::vector<ReceiptEntry> entries;
    entries.reserve(json.at("receipts").size());
    for (const StoreJson& stored : json.at("receipts")) {
        std::optional<ReceiptEntry> entry = receiptEntryFromJson(stored);
        if (!entry)
            throw DraftUnavailable();
        entries.push_back(std::move(*entry));
    }
    co_return entries;
}

QCoro::Task<std::shared_ptr<ReceiptCipher>> EncryptedReceiptStore::cipherFor(Request request, bool create)
{
    std::optional<QString> text = co_await keys_.read(receiptNamesOf(request.owner).key);
    if (!isStillCurrent(request))
        co_return std::shared_ptr<ReceiptCipher>();
    if (!text && !create)
        throw DraftUnavailable();
    if (!text) {
        const QString created = QString::fromLatin1(MediaUploadCipher::generateKeyBytes().toBase64());
        if (!isStillCurrent(request))
            co_return std::shared_ptr<ReceiptCipher>();
        co_await keys_.write(receiptNamesOf(request.owner).key, created);
        if (!isStillCurrent(request))
            co_return std::shared_ptr<ReceiptCipher>();
        text = co_await keys_.read(receiptNamesOf(request.owner).key);
        if (text != created)
            throw DraftUnavailable();
        if (!isStillCurrent(request))
            co_return std::shared_ptr<ReceiptCipher>();
    }
    const QByteArray keyBytes = decodeBase64(*text);
    if (keyBytes.size() != MediaUploadCipher::kKeyLength)
        throw DraftUnavailable();
    std::shared_ptr<ReceiptCipher> cipher = cipherFactory_(keyBytes);
    if (!isStillCurrent(request))
        co_return std::shared_ptr<ReceiptCipher>();
    co_return cipher;
}

QCoro::Task<bool> EncryptedReceiptStore::save(DraftOwner owner, std::vector<ReceiptEntry> entries,
                                              quint64 generation, IsCurrent isCurrent)
{
    generations_[owner.storageNamespace()];
    const Request request{owner, generation, std::move(isCurrent)};
    const KeyedAsyncMutex::Lock turn = co_await ownerLocks().lock(lockName(owner));
    co_return co_await orDraftUnavailable(saveInTurn(request, std::move(entries)));
}

QCoro::Task<bool> EncryptedReceiptStore::saveInTurn(Request request, std::vector<ReceiptEntry> entries)
{
    const bool valid = co_await stillValid(request);
    if (!valid)
        co_return false;
    const std::vector<ReceiptEntry> stored = co_await readInTurn(request);
    const bool validAfterRead = co_await stillValid(request);
    if (!validAfterRead)
        co_return false;
    const ReceiptPlaintext plaintext(request.owner.storageNamespace(), request.generation,
                                     mergeReceipts(stored, entries, now_()));
    qsizetype from = plaintext.fit(kMaxPlaintextBytes);
    const std::shared_ptr<ReceiptCipher> cipher = co_await cipherFor(request, true);
    if (!cipher)
        co_return false;
    const bool validWithKey = co_await stillValid(request);
    if (!validWithKey)
        co_return false;
    std::optional<QString> blob = co_await sealBlob(request, *cipher, plaintext.build(from));
    if (!blob || !isStillCurrent(request))
        co_return false;
    bool written = true;
    try {
        data_->write(receiptNamesOf(request.owner).blob, *blob);
    } catch (const DraftUnavailable&) {
        written = false;
    }
    if (written)
        co_return true;
    // A store that refused the full evidence may still take its newer half.
    from += (plaintext.count() - from + 1) / 2;
    blob = co_await sealBlob(request, *cipher, plaintext.build(from));
    if (!blob || !isStillCurrent(request))
        co_return false;
    data_->write(receiptNamesOf(request.owner).blob, *blob);
    co_return true;
}

QCoro::Task<std::optional<QString>> EncryptedReceiptStore::sealBlob(Request request, ReceiptCipher& cipher,
                                                                    QByteArray plaintext)
{
    if (!isStillCurrent(request))
        co_return std::nullopt;
    const MediaUploadSealed sealed = co_await cipher.seal(std::move(plaintext));
    if (!isStillCurrent(request))
        co_return std::nullopt;
    const quint64 durable = co_await durableGeneration(request.owner);
    if (durable != request.generation || epoch(request.owner) != request.generation)
        co_return std::nullopt;
    co_return encodeStoredBlob(sealed);
}

QCoro::Task<void> EncryptedReceiptStore::purge(DraftOwner owner)
{
    ++generations_[owner.storageNamespace()];
    const KeyedAsyncMutex::Lock turn = co_await ownerLocks().lock(lockName(owner));
    co_await orDraftUnavailable(purgeInTurn(owner));
}

QCoro::Task<void> EncryptedReceiptStore::purgeInTurn(DraftOwner owner)
{
    const quint64 durable = co_await durableGeneration(owner);
    const quint64 next = durable + 1;
    co_await keys_.write(generationKey(owner), QString::number(next));
    // Never lower it: a generation an earlier purge retired stays retired.
    quint64& inMemory = generations_[owner.storageNamespace()];
    inMemory = std::max(inMemory, next);
    co_await destroySealedData(data_, keys_, receiptNamesOf(owner));
}

} // namespace tessaly::core
