#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>
#include <stdexcept>

namespace tessaly::platform::crypto {

// A key of the wrong length handed to the cipher; names the argument and
// carries the length it got.
class CipherKeyError : public std::invalid_argument {
public:
    explicit CipherKeyError(qsizetype length);

    QString name() const { return QStringLiteral("keyBytes"); }
    QString message() const { return QString::fromUtf8(what()); }
    qsizetype invalidValue() const { return length_; }

private:
    qsizetype length_;
};

// One sealing: a fresh 12-byte IV and the ciphertext with its 16-byte tag.
struct MediaUploadSealed {
    QByteArray iv;
    QByteArray ciphertext;
};

// AES-256-GCM bound to one 32-byte key. Holds only the key, so it is cheap to
// make and any number may run at once, on any thread.
class MediaUploadCipher {
public:
    static constexpr qsizetype kKeyLength = 32;
    static constexpr qsizetype kIvLength = 12;

    // Raises CipherKeyError unless the key is exactly 32 bytes.
    static MediaUploadCipher fromKeyBytes(const QByteArray& keyBytes);
    static QByteArray generateKeyBytes();

    MediaUploadSealed seal(QByteArrayView plaintext) const;
    // Nothing for a wrong IV length, a wrong key or any damage; never raises.
    std::optional<QByteArray> open(const MediaUploadSealed& sealed) const;

private:
    explicit MediaUploadCipher(QByteArray key) : key_(std::move(key)) {}

    QByteArray key_;
};

} // namespace tessaly::platform::crypto
