/*
 * Turns what a QR scanner reports into the bytes of a Matrix verification code. fromScannerBytes
 * prefers raw bytes and uses the text value alone when there are none. normalizeScannerBytes tries
 * the known forms in a fixed order: bytes with the prefix, QR data segments, Base64, then the text
 * value. The decoders for these forms end in tryRepairUtf8ExpandedTail, which returns bytes only
 * when isValidMatrixQrBytes accepts them.
 */
#include "core/security/matrix_qr_payload.h"

#include "core/security/qr_data_segments.h"
#include "platform/matrix/crypto/unpadded_base64.h"
#include "platform/matrix/verification/qr_code.h"

#include <QStringDecoder>
#include <algorithm>
#include <span>

namespace tessaly::core {
namespace {

constexpr char prefix[] = "MATRIX";
// Leaves out the terminating zero that the prefix array also holds.
constexpr qsizetype prefixLength = 6;
constexpr qsizetype headerLength = 10; // prefix, version, mode, transaction id length
// The 10 header bytes plus the 72 of the shortest tail, at one character per byte.
constexpr qsizetype minimumTextValueLength = 82;
// Both keys and the shortest secret, one code unit each once decoded.
constexpr qsizetype minimumDecodedTail = 72;
constexpr qsizetype minimumBase64Length = 100;
constexpr qsizetype minimumBitstreamLength = 20;

// char may be signed; without the cast a byte such as 0x80 could widen to a huge unsigned value
// and spoil the length and hash arithmetic.
unsigned valueOf(char byte)
{
    return static_cast<unsigned char>(byte);
}

unsigned valueOf(QChar codeUnit)
{
    return codeUnit.unicode();
}

template <typename Values>
bool startsWithMatrixPrefix(const Values& values)
{
    if (values.size() < prefixLength)
        return false;
    for (qsizetype i = 0; i < prefixLength; ++i)
        if (valueOf(values[i]) != valueOf(prefix[i]))
            return false;
    return true;
}

bool hasHighByte(const QByteArray& bytes)
{
    return std::any_of(bytes.begin(), bytes.end(), [](char b) { return (b & 0x80) != 0; });
}

bool belowByteRange(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x100; });
}

// Keys and secret bytes of 0x80 and above may come back expanded to UTF-8
// sequences; the ASCII header is never affected.
std::optional<QByteArray> tryRepairUtf8ExpandedTail(const QByteArray& bytes)
{
    if (bytes.size() < headerLength || !startsWithMatrixPrefix(bytes) || valueOf(bytes[6]) != 0x02
        || valueOf(bytes[7]) > 2)
        return std::nullopt;
    // The length is big-endian: bytes 0x01 and 0x02 give 258.
    const qsizetype transactionIdLength = qsizetype(valueOf(bytes[8]) << 8 | valueOf(bytes[9]));
    const qsizetype headerEnd = headerLength + transactionIdLength;
    // A transaction id of at least one byte is required, and at least one byte must follow it.
    if (transactionIdLength < 1 || headerEnd >= bytes.size())
        return std::nullopt;

    const QByteArray tail = bytes.mid(headerEnd);
    // Expansion only lengthens a tail: byte 0xE9 arrives as 0xC3 0xA9, so 72 bytes of which 30 are
    // high arrive as 102 and decode back to 72 code units. A tail of 72 bytes or fewer therefore
    // cannot be an expanded one. The repair comes before the check of the bytes as given, because
    // the secret has no fixed length and an expanded tail could pass as one with a longer secret.
    if (tail.size() > minimumDecodedTail && hasHighByte(tail)) {
        // A byte order mark is a character of its own here, not to be skipped.
        QStringDecoder utf8(QStringDecoder::Utf8,
                            QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        const QString text = utf8.decode(tail);
        if (!utf8.hasError() && text.size() >= minimumDecodedTail && text.size() < tail.size()
            && belowByteRange(text)) {
            // Every code unit is below 256, so Latin-1 gives one byte each.
            const QByteArray repaired = bytes.left(headerEnd) + text.toLatin1();
            if (MatrixQrPayload::isValidMatrixQrBytes(repaired))
                return repaired;
        }
    }
    if (MatrixQrPayload::isValidMatrixQrBytes(bytes))
        return bytes;
    return std::nullopt;
}

// The tenth character of the expected start also carries the top four bits of the mode byte. They
// are zero for modes 0 to 2, so one comparison covers all three.
std::optional<QByteArray> tryDecodeBase64String(const QString& text)
{
    // "MATRIX" and the version byte 0x02.
    if (text.size() < minimumBase64Length || !text.startsWith(QLatin1String("TUFUUklYAg")))
        return std::nullopt;
    QString standard = text;
    // Maps the URL-safe alphabet to the standard one; text already in the standard alphabet is
    // unchanged.
    standard.replace(QLatin1Char('-'), QLatin1Char('+')).replace(QLatin1Char('_'), QLatin1Char('/'));
    // Reads padded and unpadded text alike; a character outside Latin-1
    // becomes "?", which it refuses.
    const std::optional<std::string> decoded =
        platform::matrix::crypto::decodeBase64(standard.toLatin1().toStdString());
    if (!decoded)
        return std::nullopt;
    // The decoded bytes may themselves have been expanded to UTF-8, so they take the same repair
    // and validity check.
    return tryRepairUtf8ExpandedTail(QByteArray::fromStdString(*decoded));
}

std::optional<QByteArray> tryDecodeBase64Bytes(const QByteArray& bytes)
{
    // Base64 is pure ASCII, so a high byte rules it out before any text is built.
    if (hasHighByte(bytes))
        return std::nullopt;
    return tryDecodeBase64String(QString::fromLatin1(bytes).trimmed());
}

std::optional<QByteArray> tryExtractFromRawValue(const QString& text)
{
    // Here each character stands for one byte, which is why a character of 0x100 or above sends
    // the text to the Base64 attempt instead. Once this branch is taken its result is final.
    if (text.size() >= minimumTextValueLength && startsWithMatrixPrefix(text) && text[6] == QChar(0x02)
        && belowByteRange(text))
        return tryRepairUtf8ExpandedTail(text.toLatin1());
    return tryDecodeBase64String(text.trimmed());
}

std::optional<QByteArray> tryDecodeQrBitstream(const QByteArray& bytes)
{
    if (bytes.size() < minimumBitstreamLength)
        return std::nullopt;
    // An empty answer from the callback makes the decoder read on, so a partial or invalid payload
    // does not end the search.
    return decodeQrDataSegments(bytes, [](const QByteArray& values) -> std::optional<QByteArray> {
        if (!startsWithMatrixPrefix(values))
            return std::nullopt;
        return tryRepairUtf8ExpandedTail(values);
    });
}

// The mask keeps 30 bits, so the result fits a non-negative int, and unsigned wrap-around does not
// disturb those bits. Empty input gives 1 and the single byte 65 gives 31 + 65 = 96. The
// constructor hashes bytes_, so that member must stay declared before hash_.
int hashOf(const QByteArray& bytes)
{
    std::uint32_t hash = 1;
    for (const char b : bytes)
        hash = (hash * 31U + static_cast<unsigned char>(b)) & 0x3FFFFFFFU;
    return static_cast<int>(hash);
}

} // namespace

// A deep copy: the caller's array may share or borrow its data.
MatrixQrPayload::MatrixQrPayload(const QByteArray& bytes)
    : bytes_(bytes.constData(), bytes.size()), hash_(hashOf(bytes_))
{
}

QString MatrixQrPayload::toString() const
{
    return QStringLiteral("MatrixQrPayload(bytes: ") + QString::number(bytes_.size()) + QLatin1Char(')');
}

bool operator==(const MatrixQrPayload& a, const MatrixQrPayload& b)
{
    if (a.bytes_.size() != b.bytes_.size())
        return false;
    // Differing bits are gathered with OR and never cleared: 0x41 against 0x43 leaves 2, whatever
    // follows. The loop has no early exit, so its length does not depend on where the contents
    // differ.
    unsigned differences = 0;
    for (qsizetype i = 0; i < a.bytes_.size(); ++i)
        differences |= valueOf(a.bytes_[i]) ^ valueOf(b.bytes_[i]);
    return differences == 0;
}

std::optional<MatrixQrPayload> MatrixQrPayload::fromScannerBytes(const QByteArray& rawBytes,
                                                                 const std::optional<QString>& rawValue)
{
    if (!rawBytes.isEmpty())
        return MatrixQrPayload(normalizeScannerBytes(rawBytes, rawValue));
    if (!rawValue || rawValue->isEmpty())
        return std::nullopt;
    // Text on its own gives a payload only when a valid one is recognised in it, unlike non-empty
    // raw bytes.
    if (std::optional<QByteArray> extracted = tryExtractFromRawValue(*rawValue))
        return MatrixQrPayload(*extracted);
    return std::nullopt;
}

QByteArray MatrixQrPayload::normalizeScannerBytes(const QByteArray& bytes, const std::optional<QString>& rawValue)
{
    if (bytes.isEmpty())
        return bytes;
    // A matching prefix settles the form: if the repair fails the bytes go back unchanged and the
    // later attempts are skipped.
    if (startsWithMatrixPrefix(bytes))
        return tryRepairUtf8ExpandedTail(bytes).value_or(bytes);
    if (std::optional<QByteArray> decoded = tryDecodeQrBitstream(bytes))
        return *decoded;
    if (std::optional<QByteArray> decoded = tryDecodeBase64Bytes(bytes))
        return *decoded;
    if (rawValue && !rawValue->isEmpty())
        if (std::optional<QByteArray> extracted = tryExtractFromRawValue(*rawValue))
            return *extracted;
    return bytes;
}

// Validity means that the library parser accepts the bytes. Only QrCodeError becomes false;
// another exception would pass through to the caller.
bool MatrixQrPayload::isValidMatrixQrBytes(const QByteArray& bytes)
{
    try {
        platform::matrix::verification::decodeQrCode(
            std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())));
        return true;
    } catch (const platform::matrix::verification::QrCodeError&) {
        return false;
    }
}

} // namespace tessaly::core
