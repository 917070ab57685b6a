/*
 * Sizes chat pictures from their aspect ratio: the box gives the first size, and the caller's
 * bounds can only shrink it.
 */
#include "features/chat/media/chat_media_dimension_policy.h"

#include "core/media/media_aspect_ratio.h"

#include <algorithm>
#include <cmath>

namespace tessaly::features::chat {

QSizeF ChatMediaDimensionPolicy::resolve(std::optional<qint64> width, std::optional<qint64> height)
{
    const double ratio = core::safeMediaAspectRatio(width, height);
    // The box ratio is about 0.82: a ratio of 2 gives 280 × 140, a ratio of 0.5 gives 170 × 340.
    if (ratio >= kBoxWidth / kBoxHeight)
        return {kBoxWidth, kBoxWidth / ratio};
    return {kBoxHeight * ratio, kBoxHeight};
}

QSizeF ChatMediaDimensionPolicy::displaySize(std::optional<qint64> width, std::optional<qint64> height,
                                             std::optional<double> maxWidth, std::optional<double> maxHeight)
{
    QSizeF size = resolve(width, height);
    if (maxWidth && size.width() > *maxWidth)
        size = {*maxWidth, *maxWidth / (size.width() / size.height())};
    // Measures the size already narrowed above, so both bounds hold at the end.
    if (maxHeight && size.height() > *maxHeight)
        size = {size.width() / size.height() * *maxHeight, *maxHeight};
    return size;
}

int ChatMediaDimensionPolicy::decodeWidth(double displayWidth)
{
    // 100 gives 250, raised to 360; 280 gives 700.
    return std::clamp(int(std::lround(displayWidth * 2.5)), 360, 1080);
}

} // namespace tessaly::features::chat
