#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace tessaly::platform::crypto {

QByteArray sha256(QByteArrayView data);
// 64 lower-case hexadecimal characters.
QString sha256Hex(QByteArrayView data);

} // namespace tessaly::platform::crypto
