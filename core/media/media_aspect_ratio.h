#pragma once

#include <QtGlobal>
#include <algorithm>
#include <optional>

namespace tessaly::core {

// Width over height of stored media: 1.33 when either side is missing or
// below 1, else clamped to 0.001..10 so that nonsense sizes stay drawable.
// The upload queue and the chat bubbles size media by this one rule.
inline double safeMediaAspectRatio(std::optional<qint64> width, std::optional<qint64> height)
{
    if (!width || !height || *width < 1 || *height < 1)
        return 1.33;
    return std::clamp(double(*width) / double(*height), 0.001, 10.0);
}

} // namespace tessaly::core
