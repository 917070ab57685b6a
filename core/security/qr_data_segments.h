#pragma once

#include <QByteArray>
#include <functional>
#include <optional>

namespace tessaly::core {

// Reads bytes as the data bit stream of a QR symbol (numeric, alphanumeric,
// byte and ECI segments) once for each of the three version classes, whose
// character count fields differ in length. After every complete segment and
// when a reading ends, the values decoded so far go to `candidate`; its first
// answer is the result.
std::optional<QByteArray> decodeQrDataSegments(
    const QByteArray& stream, const std::function<std::optional<QByteArray>(const QByteArray& values)>& candidate);

} // namespace tessaly::core
