#pragma once

#include "features/ai/editor/image_adjustments.h"

#include <QByteArray>
#include <QCoroTask>
#include <QImage>
#include <QString>
#include <stdexcept>

namespace tessaly::features::ai {

inline constexpr int kDecodeMaxEdge = 2048;
inline constexpr int kExportJpegQuality = 90;
inline constexpr int kAiCopyMaxEdge = 1536;
inline constexpr int kAiCopyJpegQuality = 85;

// A picture that could not be decoded, drawn or encoded; the text is the codec's.
class ImageRenderError : public std::runtime_error {
public:
    explicit ImageRenderError(const QString& text) : std::runtime_error(text.toStdString()) {}
};

struct RenderedImage {
    QByteArray bytes;
    int width = 1;
    int height = 1;
    QString mimeType = QStringLiteral("image/jpeg");
};

// The one place the colour matrix meets pixels, for the preview, the filter
// thumbnails and the export alike. Gives 8-bit unpremultiplied RGBA.
QImage withColorMatrix(const QImage& image, const ColorMatrix& matrix);

// The photo turned and mirrored as the record says, with its colours, but uncropped.
QImage orientedPreview(const QImage& image, const ImageAdjustments& adjustments);

// The first frame decoded directly at a size whose longer side is at most
// `maxEdge` (never upscaled). Throws ImageRenderError.
QImage decodeImageBoundedNow(const QByteArray& bytes, int maxEdge = kDecodeMaxEdge);
// The cropped, turned, mirrored and coloured picture the export encodes.
QImage renderAdjustedImage(const QImage& image, const ImageAdjustments& adjustments);
// Made from rendered pixels, so nothing of the source's metadata is carried.
RenderedImage encodeJpeg(const QImage& image, int quality);

// The same steps on a worker, awaited from the UI thread.
QCoro::Task<QImage> decodeImageBounded(QByteArray bytes, int maxEdge = kDecodeMaxEdge);
QCoro::Task<RenderedImage> renderAdjustedJpeg(QImage image, ImageAdjustments adjustments,
                                              int quality = kExportJpegQuality);
// The smaller copy that AI requests carry.
QCoro::Task<QByteArray> downscaledJpeg(QByteArray bytes);

} // namespace tessaly::features::ai
