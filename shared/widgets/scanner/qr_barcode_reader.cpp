/*
 * Converts a picture to grey pixels, has ZXing search them for QR codes, and repacks the valid
 * results first as Qt values and then as a list of maps.
 */
#include "shared/widgets/scanner/qr_barcode_reader.h"

#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

#include <QVariantMap>

namespace tessaly::widgets {

std::vector<ScannedBarcode> readQrCodes(const QImage& image)
{
    if (image.isNull())
        return {};
    // One byte of lightness per pixel is all the decoder reads.
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    // The view only points into grey's pixels, so grey must stay alive until ReadBarcodes is done.
    // The stride is passed because QImage pads rows to four bytes: a row 5 pixels wide takes 8.
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                int(grey.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    hints.setTryHarder(true);
    std::vector<ScannedBarcode> found;
    for (const ZXing::Result& result : ZXing::ReadBarcodes(view, hints)) {
        if (!result.isValid())
            continue;
        const ZXing::ByteArray& bytes = result.bytes();
        found.push_back({QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())),
                         QString::fromStdString(result.text())});
    }
    return found;
}

QVariantList detection(const std::vector<ScannedBarcode>& codes)
{
    QVariantList barcodes;
    for (const ScannedBarcode& code : codes)
        barcodes << QVariantMap{{QStringLiteral("bytes"), code.bytes}, {QStringLiteral("text"), code.text}};
    return barcodes;
}

} // namespace tessaly::widgets
