/*
 * Maps a face from one pixel frame to another, for instance from the detector's frame back to the
 * picture.
 */
#include "core/face/detected_face.h"

namespace tessaly::core {

DetectedFace DetectedFace::transformed(double factor, double dx, double dy) const
{
    DetectedFace mapped = *this;
    mapped.x = x * factor + dx;
    mapped.y = y * factor + dy;
    // Sizes take no shift: with factor 2 and dx 5, x 10 and width 40 become x 25 and width 80.
    mapped.width = width * factor;
    mapped.height = height * factor;
    for (std::size_t i = 0; i < landmarks.size(); i += 2) {
        mapped.landmarks[i] = landmarks[i] * factor + dx;
        mapped.landmarks[i + 1] = landmarks[i + 1] * factor + dy;
    }
    return mapped;
}

} // namespace tessaly::core
