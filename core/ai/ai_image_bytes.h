#pragma once

#include <QByteArray>

namespace tessaly::core {

// Whether the bytes begin like a JPEG, PNG or WEBP file (GIF is not taken).
bool isValidImageBytes(const QByteArray& bytes);

} // namespace tessaly::core
