#include "core/stores/receipt_cipher.h"

#include "core/stores/draft_owner.h"

#include <QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

namespace tessaly::core {

using platform::crypto::MediaUploadCipher;
using platform::crypto::MediaUploadSealed;

QCoro::Task<MediaUploadSealed> NativeReceiptCipher::seal(QByteArray plaintext)
{
    const auto work = [key = keyBytes_, plaintext = std::move(plaintext)] {
        return MediaUploadCipher::fromKeyBytes(key).seal(plaintext);
    };
    QFuture<MediaUploadSealed> sealing = QtConcurrent::run(work);
    co_return co_await sealing;
}

QCoro::Task<QByteArray> NativeReceiptCipher::open(MediaUploadSealed sealed)
{
    const auto work = [key = keyBytes_, sealed = std::move(sealed)] {
        return MediaUploadCipher::fromKeyBytes(key).open(sealed);
    };
    QFuture<std::optional<QByteArray>> opening = QtConcurrent::run(work);
    const std::optional<QByteArray> plaintext = co_await opening;
    if (!plaintext)
        throw DraftUnavailable();
    co_return *plaintext;
}

std::unique_ptr<ReceiptCipher> createReceiptCipher(const QByteArray& keyBytes)
{
    const QByteArray key(keyBytes.constData(), keyBytes.size());
    MediaUploadCipher::fromKeyBytes(key); // refuses a wrong length here, not later on a worker
    return std::make_unique<NativeReceiptCipher>(key);
}

} // namespace tessaly::core
