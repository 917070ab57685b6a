/*
 * Turns the loosely typed values of the views into optionals and hands them to
 * ChatMediaDimensionPolicy, which does the arithmetic.
 */
#include "features/chat/media/chat_media_sizing.h"

#include "features/chat/media/chat_media_dimension_policy.h"

namespace tessaly::features::chat {
namespace {

std::optional<qint64> side(const QVariant& value)
{
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    // A null value counts as missing whatever the conversion says; the text "640" gives 640.
    return ok && value.isValid() && !value.isNull() ? std::optional<qint64>(number) : std::nullopt;
}

std::optional<double> bound(qreal value)
{
    // NaN fails the comparison too and so sets no bound.
    return value > 0 ? std::optional<double>(value) : std::nullopt;
}

} // namespace

QSizeF ChatMediaSizing::displaySize(const QVariant& width, const QVariant& height, qreal maxWidth,
                                    qreal maxHeight) const
{
    return ChatMediaDimensionPolicy::displaySize(side(width), side(height), bound(maxWidth), bound(maxHeight));
}

int ChatMediaSizing::decodeWidth(qreal displayWidth) const
{
    return ChatMediaDimensionPolicy::decodeWidth(displayWidth);
}

} // namespace tessaly::features::chat
