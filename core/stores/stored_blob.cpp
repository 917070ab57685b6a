/*
 * Turns sealed data into one compact text blob and back, and converts plaintext bytes to and from
 * JSON. Reading first scans for the exact layout that the encoder writes and falls back to a full
 * JSON parse for anything else. Both ways of reading hand back the two texts still in base64. The
 * writer and the scan share the same three constants, so a change to one of these alters both the
 * blobs written and the blobs that take the short way.
 */
#include "core/stores/stored_blob.h"

#include "core/utils/base64_text.h"



namespace tessaly::core {

using platform::crypto::MediaUploadSealed;

namespace {

// The blob exactly as encodeStoredBlob writes it; base64 needs no escaping,
// so the two texts are what lies between the quotes.
constexpr QLatin1StringView kHead("{\"v\":1,\"iv\":\"");
constexpr QLatin1StringView kMiddle("\",\"cipher\":\"");
constexpr QLatin1StringView kTail("\"}");

// What JSON would unescape; such a blob takes the full parse.
bool isPlainText(QStringView text)
{
    return !text.contains(u'"') && !text.contains(u'\\');
}

// Nothing here means "not in the written layout", not "invalid": the caller then tries the full
// parse. A blob with a further field after the cipher may still end in the tail, but its cipher
// slice then holds quotes and is refused below.
std::optional<StoredBlobTexts> parseCanonical(const QString& blob)
{
    if (!blob.startsWith(kHead) || !blob.endsWith(kTail))
        return std::nullopt;
    // The search starts behind the 13 characters of the head. For
    // {"v":1,"iv":"QUI=","cipher":"QkM="} it finds 17, so the iv is the 4 characters from 13 and
    // the cipher starts at 17 + 12 = 29.
    const qsizetype middle = blob.indexOf(kMiddle, kHead.size());
    if (middle < 0)
        return std::nullopt;
    const QStringView iv = QStringView(blob).sliced(kHead.size(), middle - kHead.size());
    const qsizetype cipherStart = middle + kMiddle.size();
    const QStringView cipher = QStringView(blob).sliced(cipherStart, blob.size() - kTail.size() - cipherStart);
    if (!isPlainText(iv) || !isPlainText(cipher))
        return std::nullopt;
    return StoredBlobTexts{iv.toString(), cipher.toString()};
}

// Returns the position after the last character written, so that calls can be chained. It checks
// no bounds: the caller must have room for the whole text.
QChar* writeLatin1(QLatin1StringView text, QChar* out)
{
    for (const char c : text)
        *out++ = QLatin1Char(c);
    return out;
}

} // namespace

// The length must be exactly what the five writes below produce, since the buffer starts out
// uninitialized and is not trimmed afterwards. With a 12-byte iv and 16 bytes of ciphertext,
// padded base64 takes 16 and 24 characters, which gives 13 + 16 + 12 + 24 + 2 = 67.
QString encodeStoredBlob(const MediaUploadSealed& sealed)
{
    // Written in place: a sealed receipt history is megabytes of text.
    QString blob(kHead.size() + base64Length(sealed.iv.size()) + kMiddle.size()
                     + base64Length(sealed.ciphertext.size()) + kTail.size(),
                 Qt::Uninitialized);
    QChar* out = writeLatin1(kHead, blob.data());
    out = writeBase64(sealed.iv, out);
    out = writeLatin1(kMiddle, out);
    out = writeBase64(sealed.ciphertext, out);
    writeLatin1(kTail, out);
    return blob;
}

std::optional<StoredBlobTexts> parseStoredBlob(const QString& blob)
{
    if (std::optional<StoredBlobTexts> canonical = parseCanonical(blob))
        return canonical;
    // Text that is not JSON raises here, while JSON of the wrong shape returns nothing.
    const StoreJson json = StoreJson::parse(blob.toStdString());
    if (!json.is_object())
        return std::nullopt;
    const auto version = json.find("v");
    const auto iv = json.find("iv");
    const auto cipher = json.find("cipher");
    // Each field is compared with end() before it is dereferenced, so the order of these tests
    // matters. The version must be a JSON integer: 1.0 and "1" are both refused. Other fields are
    // ignored.
    if (version == json.end() || !version->is_number_integer() || *version != 1 || iv == json.end()
        || !iv->is_string() || cipher == json.end() || !cipher->is_string())
        return std::nullopt;
    return StoredBlobTexts{QString::fromStdString(iv->get<std::string>()),
                           QString::fromStdString(cipher->get<std::string>())};
}

StoreJson parsePlaintext(const QByteArray& plaintext)
{
    return StoreJson::parse(plaintext.cbegin(), plaintext.cend());
}

QByteArray encodePlaintext(const StoreJson& value)
{
    // The byte array takes its own copy, so the local string may go out of scope.
    const std::string text = compactJson(value);
    return QByteArray(text.data(), qsizetype(text.size()));
}

} // namespace tessaly::core
