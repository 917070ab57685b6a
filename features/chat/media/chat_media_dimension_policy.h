#pragma once

#include <QSizeF>
#include <QtGlobal>
#include <optional>

namespace tessaly::features::chat {

// How large a chat picture is drawn, from the width and height its message
// stores (which may be missing or nonsense).
class ChatMediaDimensionPolicy {
public:
    static constexpr double kBoxWidth = 280;
    static constexpr double kBoxHeight = 340;

    // Fitted into the 280 × 340 box, touching it on one side.
    static QSizeF resolve(std::optional<qint64> width, std::optional<qint64> height);
    // The resolved size, then narrowed to maxWidth and lowered to maxHeight,
    // keeping the ratio; a bound that is not given bounds nothing.
    static QSizeF displaySize(std::optional<qint64> width, std::optional<qint64> height,
                              std::optional<double> maxWidth, std::optional<double> maxHeight);
    // Pixels a picture drawn that wide is decoded at: 2.5 times, 360..1080.
    static int decodeWidth(double displayWidth);
};

} // namespace tessaly::features::chat
