#pragma once

#include <QByteArray>
#include <QHashFunctions>
#include <QString>
#include <optional>

namespace tessaly::features::chat {

// The pixel size measured of a picked picture, recorded with its upload.
struct MediaPixelSize {
    int width = 0;
    int height = 0;

    bool operator==(const MediaPixelSize&) const = default;
    // "MediaPixelSize(1920x1080)".
    QString toString() const;
};

inline size_t qHash(const MediaPixelSize& size, size_t seed = 0)
{
    return qHashMulti(seed, size.width, size.height);
}

// Bytes above this are never opened for measuring.
inline constexpr qsizetype kMediaProbeByteLimit = 32 * 1024 * 1024;

// What the image codecs read of the bytes; none for empty or too large bytes
// and for what no codec understands (with a diagnostic line).
std::optional<MediaPixelSize> probeImage(const QByteArray& bytes);

} // namespace tessaly::features::chat
