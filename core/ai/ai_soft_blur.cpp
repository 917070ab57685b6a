/*
 * Blurs an image by shrinking it, running three box blurs over each colour channel and scaling it
 * back to its first size. softBlurred copies one channel at a time into a float buffer, and
 * boxPass works between that buffer and a spare one.
 */
#include "core/ai/ai_soft_blur.h"

#include <QtGlobal>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace tessaly::core {
namespace {

// Box widths whose three passes approximate a Gaussian of the sigma.
std::array<int, 3> boxRadii(double sigma)
{
    // For sigma 2 the ideal width is about 4.12, so the odd widths 3 and 5 are used; m rounds to
    // 2, giving radii 1, 1 and 2. Widths must be odd for a box to centre on its pixel.
    const double ideal = std::sqrt(12.0 * sigma * sigma / 3 + 1);
    int lower = static_cast<int>(std::floor(ideal));
    if (lower % 2 == 0)
        --lower;
    const int upper = lower + 2;
    const double m = std::round((12 * sigma * sigma - 3.0 * lower * lower - 12.0 * lower - 9) / (-4.0 * lower - 4));
    std::array<int, 3> radii{};
    for (int i = 0; i < 3; ++i)
        radii[i] = ((i < m ? lower : upper) - 1) / 2;
    return radii;
}

// One running-sum box pass along rows (step 1) or columns (step = width).
void boxPass(const std::vector<float>& from, std::vector<float>& to, int length, int lines, int along, int across,
             int radius)
{
    const float scale = 1.0F / float(2 * radius + 1);
    for (int line = 0; line < lines; ++line) {
        const int start = line * across;
        // The first window is summed in full, repeating the edge pixel outside the line;
        // afterwards each step adds one pixel and drops one, so the cost does not grow with the
        // radius. With radius 1 the window 0,0,1 becomes 0,1,2. Source and target must differ, as
        // pixels already passed are read again.
        float sum = 0;
        for (int i = -radius; i <= radius; ++i)
            sum += from[start + std::clamp(i, 0, length - 1) * along];
        for (int i = 0; i < length; ++i) {
            to[start + i * along] = sum * scale;
            sum += from[start + std::min(i + radius + 1, length - 1) * along];
            sum -= from[start + std::max(i - radius, 0) * along];
        }
    }
}

} // namespace

QImage softBlurred(const QImage& layer, double sigma)
{
    if (sigma <= 0 || layer.isNull())
        return layer;
    // A wide blur loses nothing at a lower resolution.
    const double factor = std::max(1.0, sigma / 6);
    const QSize small(std::max(1, qRound(layer.width() / factor)), std::max(1, qRound(layer.height() / factor)));
    // Premultiplied colour keeps the hidden colour of transparent pixels from bleeding into their
    // neighbours.
    QImage work = layer.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                      .scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const int w = work.width();
    const int h = work.height();
    // Sigma shrinks with the image: at sigma 24 a 100-pixel width becomes 25, and the blur there
    // uses sigma 6.
    const std::array<int, 3> radii = boxRadii(sigma * w / layer.width());
    std::vector<float> channel(std::size_t(w) * h);
    std::vector<float> spare(channel.size());
    // The four bytes of a pixel, alpha included, are blurred separately.
    for (int shift = 0; shift < 32; shift += 8) {
        for (int y = 0; y < h; ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(work.constScanLine(y));
            for (int x = 0; x < w; ++x)
                channel[std::size_t(y) * w + x] = float((row[x] >> shift) & 0xFF);
        }
        for (int radius : radii) {
            // Rows go into spare and columns come back, so channel holds the result after each
            // radius.
            boxPass(channel, spare, w, h, 1, w, radius);
            boxPass(spare, channel, h, w, w, 1, radius);
        }
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<QRgb*>(work.scanLine(y));
            for (int x = 0; x < w; ++x) {
                // Clamping keeps rounding drift in the running sum from spilling into the
                // neighbouring byte.
                const auto value = QRgb(std::clamp(qRound(channel[std::size_t(y) * w + x]), 0, 255));
                row[x] = (row[x] & ~(QRgb(0xFF) << shift)) | (value << shift);
            }
        }
    }
    return work.scaled(layer.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace tessaly::core
