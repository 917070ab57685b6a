#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace tessaly::core {

// The byte payload of a Matrix verification QR code ("MATRIX", version 2,
// mode, transaction id, two keys, shared secret). Camera scanners do not
// always hand back the bytes as encoded; the static operations recognise
// their other forms (UTF-8 re-encoded bytes, raw QR data codewords, Base64
// text, a text value) and repair them.
class MatrixQrPayload {
public:
    explicit MatrixQrPayload(const QByteArray& bytes);

    const QByteArray& bytes() const { return bytes_; }
    int hashCode() const { return hash_; }
    // Names the length only: the bytes hold keys and the shared secret.
    QString toString() const;

    // Compares every byte, also after the first difference.
    friend bool operator==(const MatrixQrPayload& a, const MatrixQrPayload& b);

    // What the scanner reported for one code: its raw bytes (possibly empty)
    // and its text value. Non-empty bytes always give a payload, repaired or
    // not; whether it is valid is the verification's business.
    static std::optional<MatrixQrPayload> fromScannerBytes(const QByteArray& rawBytes,
                                                           const std::optional<QString>& rawValue);
    // The bytes repaired when a known scanner form is recognised, else unchanged.
    static QByteArray normalizeScannerBytes(const QByteArray& bytes,
                                            const std::optional<QString>& rawValue = std::nullopt);
    static bool isValidMatrixQrBytes(const QByteArray& bytes);

private:
    QByteArray bytes_;
    int hash_;
};

} // namespace tessaly::core
