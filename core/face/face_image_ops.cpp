/*
 * Turns pictures into the square pixel buffers the face models take. Each path draws the wanted
 * part onto a black surface, copies the pixels out as packed RGBA and splits them into three
 * colour planes of floats. For the detector and the recogniser the caller does the split as a
 * second call; the anti-spoofing patch goes through all steps in one.
 */
#include "core/face/face_image_ops.h"

#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <stdexcept>

namespace tessaly::core {
namespace {

// An opaque black surface to draw on, in the byte order the models read.
QImage blackSurface(int side)
{
    // This format stores R, G, B, A in that byte order on any platform, which the channel indexes
    // in planar rely on.
    QImage surface(side, side, QImage::Format_RGBA8888_Premultiplied);
    if (surface.isNull())
        throw std::runtime_error("The face image surface could not be created");
    surface.fill(Qt::black);
    return surface;
}

QByteArray readRgba(const QImage& surface)
{
    const qsizetype rowBytes = qsizetype(surface.width()) * 4;
    QByteArray bytes(rowBytes * surface.height(), Qt::Uninitialized);
    // Row by row, so that the result is packed even if the surface pads its lines.
    for (int row = 0; row < surface.height(); ++row)
        std::copy_n(surface.constScanLine(row), rowBytes, bytes.data() + row * rowBytes);
    if (bytes.isEmpty())
        throw std::runtime_error("The face image surface gave no pixels");
    return bytes;
}

std::vector<float> planar(const QByteArray& rgba, std::size_t pixels, bool blueFirst)
{
    // The loop below reads through a raw pointer without bounds, so the size has to match
    // beforehand.
    if (std::size_t(rgba.size()) != pixels * 4)
        throw std::invalid_argument("The RGBA buffer does not match the model's input size");
    std::vector<float> buffer(pixels * 3);
    const auto* bytes = reinterpret_cast<const unsigned char*>(rgba.constData());
    float* first = buffer.data();
    float* second = first + pixels;
    float* third = second + pixels;
    const int firstChannel = blueFirst ? 2 : 0;
    const int thirdChannel = blueFirst ? 0 : 2;
    // With 4 pixels and blue first, pixel 1 of (10, 20, 30, 255) puts 30 at index 1, 20 at index 5
    // and 10 at index 9. Values stay in 0 to 255, not scaled to 0 to 1.
    for (std::size_t i = 0; i < pixels; ++i) {
        const unsigned char* pixel = bytes + 4 * i;
        first[i] = pixel[firstChannel];
        second[i] = pixel[1];
        third[i] = pixel[thirdChannel];
    }
    return buffer;
}

} // namespace

Letterbox letterboxRgba(const QImage& image, std::optional<double> scale, std::optional<QRectF> region)
{
    const QRectF source = region.value_or(QRectF(0, 0, image.width(), image.height()));
    // Also keeps a zero width or height out of the divisions that follow.
    if (image.isNull() || source.isEmpty())
        throw std::invalid_argument("There is no picture to look for faces in");
    // A 1280×960 picture gives min(0.5, 0.667) = 0.5 and fills 640×480, leaving the lower 160 rows
    // black; a 320×240 one is enlarged by 2.
    const double used = scale.value_or(std::min(kDetectorSide / source.width(), kDetectorSide / source.height()));
    QImage surface = blackSurface(kDetectorSide);
    {
        // The block ends the painter before the pixels are read.
        QPainter painter(&surface);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(0, 0, source.width() * used, source.height() * used), image, source);
    }
    return {readRgba(surface), used};
}

std::vector<float> rgbaToBgrPlanar(const QByteArray& rgba)
{
    return planar(rgba, std::size_t(kDetectorSide) * kDetectorSide, true);
}

std::vector<float> rgbaToRgbPlanar(const QByteArray& rgba)
{
    return planar(rgba, std::size_t(kAlignedSide) * kAlignedSide, false);
}

QByteArray alignedFaceRgba(const QImage& image, const SimilarityTransform& transform)
{
    const std::array<double, 16> m = transform.toCanvasMatrix();
    QImage surface = blackSurface(kAlignedSide);
    {
        QPainter painter(&surface);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The matrix is 4×4 in column order: 0, 1 and 4, 5 hold the turn and scale, 12 and 13 the
        // shift.
        painter.setTransform(QTransform(m[0], m[1], m[4], m[5], m[12], m[13]));
        painter.drawImage(QPointF(0, 0), image);
    }
    return readRgba(surface);
}

QRectF miniFasNetPatchRect(const QSizeF& imageSize, const DetectedFace& face)
{
    const double imageWidth = imageSize.width();
    const double imageHeight = imageSize.height();
    // In a 1000×800 picture a 200×250 face gets the full 2.7, so 540×675. A 400×500 face is
    // limited by the height to 799 / 500 = 1.598.
    const double factor = std::min({2.7, (imageWidth - 1) / face.width, (imageHeight - 1) / face.height});
    double width = face.width * factor;
    double height = face.height * factor;
    double left = std::max(0.0, face.centreX() - width / 2);
    double top = std::max(0.0, face.centreY() - height / 2);
    // Moves the patch instead of cutting it: 540 wide around x 900 starts at 630, would end at
    // 1170, and so starts at 460 in a 1000 wide picture.
    if (left + width > imageWidth)
        left = imageWidth - width;
    if (top + height > imageHeight)
        top = imageHeight - height;
    // Keeps at least one pixel to draw from: a picture one pixel wide gives factor 0, and the
    // width is raised to 1. The limits need a picture of at least 1×1.
    return {std::clamp(left, 0.0, imageWidth - 1), std::clamp(top, 0.0, imageHeight - 1),
            std::clamp(width, 1.0, imageWidth), std::clamp(height, 1.0, imageHeight)};
}

std::vector<float> miniFasNetPatchBgr(const QImage& image, const DetectedFace& face)
{
    const QRectF source = miniFasNetPatchRect(image.size(), face);
    QImage surface = blackSurface(kPatchSide);
    {
        QPainter painter(&surface);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The patch is stretched to the square, so its proportions are not kept.
        painter.drawImage(QRectF(0, 0, kPatchSide, kPatchSide), image, source);
    }
    return planar(readRgba(surface), std::size_t(kPatchSide) * kPatchSide, true);
}

} // namespace tessaly::core
