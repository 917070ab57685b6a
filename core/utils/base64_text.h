#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QChar>
#include <QStringView>

namespace tessaly::core {

// Standard base64 with "=" padding, written straight into and read straight
// from UTF-16 text, as the stores keep it.
constexpr qsizetype base64Length(qsizetype byteCount)
{
    return (byteCount + 2) / 3 * 4;
}
// Writes base64Length(bytes.size()) characters and returns the end.
QChar* writeBase64(QByteArrayView bytes, QChar* out);
// Only the canonical form: whole quads of the standard alphabet, "=" only to
// pad the last one, no stray bits under the padding. Raises
// std::invalid_argument on anything else.
QByteArray decodeBase64(QStringView text);

} // namespace tessaly::core
