/*
 * Derives the payload, media type and URL form of an image held as text. A type is taken from the
 * data URI where it names an image, and is otherwise sniffed from the first decoded bytes.
 */
#include "core/ai/ai_image_payload.h"

#include <QByteArray>

namespace tessaly::core {
namespace {

QString sniffedType(const QString& base64)
{
    // Enough base64 for the longest signature (12 bytes).
    const QByteArray head = QByteArray::fromBase64(base64.left(16).toLatin1());
    if (head.startsWith("\xFF\xD8\xFF"))
        return QStringLiteral("image/jpeg");
    if (head.startsWith("\x89PNG\r\n\x1A\n"))
        return QStringLiteral("image/png");
    if (head.startsWith("GIF87a") || head.startsWith("GIF89a"))
        return QStringLiteral("image/gif");
    if (head.startsWith("RIFF") && head.mid(8, 4) == "WEBP")
        return QStringLiteral("image/webp");
    return QStringLiteral("image/jpeg");
}

} // namespace

QString dataUriPayload(const QString& image)
{
    // A comma is not in the base64 alphabet, so bare base64 passes through whole.
    const qsizetype comma = image.lastIndexOf(u',');
    return comma < 0 ? image : image.mid(comma + 1);
}

QString imageMediaType(const QString& image)
{
    if (image.startsWith(QLatin1String("data:"))) {
        const qsizetype end = image.indexOf(u';');
        // In "data:image/png;base64,..." the semicolon is at 14, so 9 characters from offset 5
        // give "image/png". Without a semicolon, or with a non-image type, the bytes decide.
        const QString declared = end < 0 ? QString() : image.mid(5, end - 5).trimmed();
        if (declared.startsWith(QLatin1String("image/")))
            return declared;
    }
    return sniffedType(dataUriPayload(image));
}

QString imageUrlPart(const QString& image)
{
    if (image.startsWith(QLatin1String("data:")) || image.startsWith(QLatin1String("http")))
        return image;
    return QStringLiteral("data:") + sniffedType(image) + QStringLiteral(";base64,") + image;
}

} // namespace tessaly::core
