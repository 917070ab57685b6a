#pragma once

#include <QString>
#include <QUrl>

namespace tessaly::core {

// A text as part of a storage key, without loss: every UTF-8 byte outside
// A-Z, a-z and 0-9 becomes %XX, so two different texts never share a key.
inline QString losslessKeyText(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text, QByteArray(), QByteArrayLiteral("-._~")));
}

} // namespace tessaly::core
