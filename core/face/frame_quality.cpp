/*
 * Judges whether a camera frame can be used: evaluateFaceBrightness measures the lighting of a
 * face crop, and FrameQuality::evaluate joins that result with the number, position and size of
 * the detected faces. Several flags can fail at once, but a single guidance message is chosen by
 * priority.
 */
#include "core/face/frame_quality.h"

#include <algorithm>
#include <cmath>

namespace tessaly::core {

FaceRoiQuality evaluateFaceBrightness(const QByteArray& rgba)
{
    // Bytes at the end that do not fill a pixel are ignored.
    const qsizetype pixels = rgba.size() / 4;
    if (pixels == 0)
        return {};
    const auto* bytes = reinterpret_cast<const unsigned char*>(rgba.constData());
    double sum = 0;
    double lowest = 255;
    double highest = 0;
    for (qsizetype i = 0; i < pixels; ++i) {
        const auto* p = bytes + i * 4;
        // The weights add up to 1, so luma stays within 0 to 255; the alpha byte is not read.
        const double luma = std::round(0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]);
        sum += luma;
        lowest = std::min(lowest, luma);
        highest = std::max(highest, luma);
    }
    const double mean = sum / static_cast<double>(pixels);
    // A mean of 70 with lumas from 20 to 230 is backlit but not too dark; a mean of 50 with the
    // same spread is both.
    return {.tooDark = mean < 55, .tooBright = mean > 220, .backlit = mean < 75 && highest - lowest > 190};
}

FrameQuality FrameQuality::evaluate(const std::vector<DetectedFace>& faces, const FaceRoiQuality& lighting,
                                    double frameWidth, double frameHeight)
{
    FrameQuality quality;
    // Without exactly one face the lighting argument is not read, so it is not reported as a
    // fault.
    quality.lightingOk = true;
    if (faces.empty()) {
        quality.message = QStringLiteral("Vui lòng đưa khuôn mặt vào giữa khung hình");
        return quality;
    }
    quality.faceDetected = true;
    if (faces.size() > 1) {
        quality.multipleFaces = true;
        quality.message =
            QStringLiteral("Phát hiện %1 người. Chỉ một người được xác thực").arg(faces.size());
        return quality;
    }
    // Offsets are fractions of the frame: at 640 by 480 the face centre must lie less than 140.8
    // from x 320 and less than 105.6 from y 182.4.
    const DetectedFace& face = faces.front();
    // The target sits at 38 % of the height, where the oval guide is drawn.
    quality.centered = std::abs(face.centreX() - 0.5 * frameWidth) / frameWidth < 0.22
                       && std::abs(face.centreY() - 0.38 * frameHeight) / frameHeight < 0.22;
    const double share = face.height / frameHeight;
    quality.sizeOk = share >= 0.2 && share <= 0.75;
    quality.lightingOk = !lighting.tooDark && !lighting.tooBright && !lighting.backlit;
    // The first fault wins, lighting before position before size. The message stays unset when all
    // checks pass.
    if (lighting.tooDark)
        quality.message = QStringLiteral("Mặt hơi tối. Bật trợ sáng hoặc hướng về phía ánh sáng");
    else if (lighting.tooBright)
        quality.message = QStringLiteral("Mặt bị chói sáng. Tránh nguồn sáng chiếu trực tiếp");
    else if (lighting.backlit)
        quality.message = QStringLiteral("Đang bị ngược sáng. Tránh cửa sổ hoặc đèn mạnh sau lưng");
    else if (!quality.centered)
        quality.message = QStringLiteral("Vui lòng di chuyển mặt vào chính giữa khung hình");
    else if (share < 0.2)
        quality.message = QStringLiteral("Vui lòng đưa mặt lại gần hơn");
    else if (share > 0.75)
        quality.message = QStringLiteral("Vui lòng lùi mặt ra xa một chút");
    return quality;
}

} // namespace tessaly::core
