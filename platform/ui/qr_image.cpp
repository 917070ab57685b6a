/*
 * Turns bytes into a QR picture by handing them to libqrencode and copying the module grid it
 * returns into a QImage; a null result from the library leaves as a QrImageError.
 */
#include "platform/ui/qr_image.h"

#include <qrencode.h>

#include <cerrno>
#include <memory>

namespace tessaly::platform::ui {
namespace {

struct QrCodeFree {
    void operator()(QRcode* code) const { QRcode_free(code); }
};

std::string failureText(int error)
{
    switch (error) {
    case ERANGE:
        return "the data is too large for a QR code";
    case ENOMEM:
        return "out of memory while encoding the QR code";
    default:
        return "the data cannot be encoded as a QR code";
    }
}

} // namespace

QImage qrCodeImage(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        throw QrImageError("there is no data to encode");
    // Cleared first, so that the errno read after a null result comes from this call and not from
    // an earlier one.
    errno = 0;
    // Version 0 lets the library choose the version; the deleter frees the code on each way out.
    const std::unique_ptr<QRcode, QrCodeFree> code(QRcode_encodeData(
        int(bytes.size()), reinterpret_cast<const unsigned char*>(bytes.data()), 0, QR_ECLEVEL_L));
    if (!code)
        throw QrImageError(failureText(errno));

    const int width = code->width;
    QImage image(width, width, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, and the loop writes dark modules only.
    image.fill(Qt::transparent);
    const QRgb black = qRgba(0, 0, 0, 255);
    for (int y = 0; y < width; ++y) {
        for (int x = 0; x < width; ++x) {
            // Bit 0 of each module is set for a dark module.
            if (code->data[y * width + x] & 1)
                image.setPixel(x, y, black);
        }
    }
    return image;
}

} // namespace tessaly::platform::ui
