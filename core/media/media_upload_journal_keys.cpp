/*
 * Turns an account's credential-store entry into a cipher and keeps it in ciphers_ for later
 * calls. cipherFor answers from that cache, or takes keyLock_, looks again and hands over to
 * loadOrCreateKey. Failures are not cached, so the next call tries the store again.
 */
#include "core/media/media_upload_journal.h"

#include "core/media/media_upload_journal_support.h"
#include "platform/crypto/media_upload_cipher.h"
#include "platform/plugins/secure_storage_plugin.h"

namespace tessaly::core {

namespace support = media_upload_journal_support;

namespace {

// Exactly 32 bytes of padded standard Base64, else none.
std::optional<QByteArray> keyBytesOf(const std::optional<QString>& stored)
{
    if (!stored || stored->isEmpty())
        return std::nullopt;
    // The abort option makes a stray character fail the whole decode instead of being skipped.
    const auto decoded = QByteArray::fromBase64Encoding(stored->toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != 32)
        return std::nullopt;
    return decoded.decoded;
}

} // namespace

QCoro::Task<std::shared_ptr<const MediaUploadJournal::Cipher>> MediaUploadJournal::cipherFor(QString userKey)
{
    if (const auto cached = ciphers_.constFind(userKey); cached != ciphers_.cend())
        co_return *cached;
    // The lock is a local of this coroutine, so it stays held while the load below is suspended.
    // It is shared by all accounts.
    const AsyncMutex::Lock lock = co_await keyLock_.lock();
    // Another call may have loaded it while this one waited.
    if (const auto cached = ciphers_.constFind(userKey); cached != ciphers_.cend())
        co_return *cached;
    co_return co_await loadOrCreateKey(userKey);
}

QCoro::Task<std::shared_ptr<const MediaUploadJournal::Cipher>> MediaUploadJournal::loadOrCreateKey(QString userKey)
{
    const QString name = keyNameOf(userKey);
    std::shared_ptr<const Cipher> cipher;
    std::exception_ptr error;
    // A read that throws goes to the catch and never reaches key generation, so a store that fails
    // to answer does not get its entry replaced.
    try {
        const std::optional<QString> text = co_await keys_.read(name);
        const std::optional<QByteArray> stored = keyBytesOf(text);
        if (stored) {
            cipher = std::make_shared<const Cipher>(Cipher::fromKeyBytes(*stored));
        } else {
            // Rows sealed with an unreadable old key are skipped until they expire.
            const QByteArray fresh = Cipher::generateKeyBytes();
            // The key is stored before a cipher is built from it. If the write throws, the caller
            // gets null and nothing is sealed with a key that would be gone after a restart.
            co_await keys_.write(name, QString::fromLatin1(fresh.toBase64()));
            cipher = std::make_shared<const Cipher>(Cipher::fromKeyBytes(fresh));
        }
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        support::diagnose(QStringLiteral("Không mở được khoá journal: "), error);
        co_return std::shared_ptr<const Cipher>();
    }
    ciphers_.insert(userKey, cipher);
    co_return cipher;
}

} // namespace tessaly::core
