#pragma once

#include "platform/crypto/media_upload_cipher.h"

#include <QCoroTask>
#include <functional>
#include <memory>

namespace tessaly::core {

// Seals and opens receipt evidence; both complete later.
class ReceiptCipher {
public:
    virtual ~ReceiptCipher() = default;
    virtual QCoro::Task<platform::crypto::MediaUploadSealed> seal(QByteArray plaintext) = 0;
    // Raises DraftUnavailable when the record does not open.
    virtual QCoro::Task<QByteArray> open(platform::crypto::MediaUploadSealed sealed) = 0;
};

// Runs the cipher on a background worker that gets copies of the key and the
// data and shares nothing with the caller: up to 1 MiB stays off the UI thread.
class NativeReceiptCipher final : public ReceiptCipher {
public:
    explicit NativeReceiptCipher(QByteArray keyBytes) : keyBytes_(std::move(keyBytes)) {}

    QCoro::Task<platform::crypto::MediaUploadSealed> seal(QByteArray plaintext) override;
    QCoro::Task<QByteArray> open(platform::crypto::MediaUploadSealed sealed) override;

private:
    QByteArray keyBytes_;
};

using ReceiptCipherFactory = std::function<std::unique_ptr<ReceiptCipher>(const QByteArray& keyBytes)>;

// Raises CipherKeyError for a key that is not 32 bytes.
std::unique_ptr<ReceiptCipher> createReceiptCipher(const QByteArray& keyBytes);

} // namespace tessaly::core
