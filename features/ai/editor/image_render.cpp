/*
 * Decodes a photo at a bounded size, draws it with its turns, mirror, crop and colours, and
 * encodes the result as JPEG. Preview and export share drawn and differ only in the crop they
 * pass; the colour step comes last, on pixels already cropped. The Task functions run the same
 * synchronous calls through onWorker, with each job owning its arguments.
 */
#include "features/ai/editor/image_render.h"

#include <QBuffer>
#include <QCoroFuture>
#include <QImageReader>
#include <QPainter>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <cmath>
#include <type_traits>
#include <variant>

namespace tessaly::features::ai {
namespace {

// Per-channel tables in 16.16 fixed point turn the 20 multiplications of a
// pixel into look-ups and additions.
struct ColorTables {
    static constexpr int kShift = 16;
    // weights[row * 4 + column][value] holds one matrix entry times one input value, in steps of
    // 1/65536. A pixel's whole sum must fit qint32, so the weighted channels plus the offset have
    // to stay within about ±32767.
    std::array<std::array<qint32, 256>, 16> weights{};
    std::array<qint32, 4> offsets{};

    explicit ColorTables(const ColorMatrix& m)
    {
        const double one = 1 << kShift;
        for (int row = 0; row < 4; ++row) {
            // Half a step more, so the shift below rounds to the nearest value.
            offsets[row] = qint32(std::lround((m[row * 5 + 4] + 0.5) * one));
            for (int column = 0; column < 4; ++column)
                for (int value = 0; value < 256; ++value)
                    weights[row * 4 + column][value] = qint32(std::lround(m[row * 5 + column] * value * one));
        }
    }

    uchar channel(int row, const uchar* pixel) const
    {
        const qint32 sum = offsets[row] + weights[row * 4][pixel[0]] + weights[row * 4 + 1][pixel[1]] +
                           weights[row * 4 + 2][pixel[2]] + weights[row * 4 + 3][pixel[3]];
        // Weight 0.5 on value 101 gives 3309568; with the half step of 32768 the sum is 3342336,
        // which shifts down to 51. Clamping before the cast keeps results outside 0…255 from
        // wrapping round.
        return uchar(std::clamp(sum >> kShift, 0, 255));
    }
};

int roundedAtLeastOne(double value)
{
    // A zero side would make a null image. An 8000 × 1 picture bounded to 2048 has a scaled height
    // of 0.256, which rounds to 0 and is raised to 1.
    return std::max(1, int(std::lround(value)));
}

// Turns the source clockwise, then mirrors it, in a frame of the oriented size.
QTransform orientation(const ImageAdjustments& adjustments, QSizeF oriented)
{
    const double w = oriented.width();
    const double h = oriented.height();
    QTransform t;
    // QTransform applies the latest call to a point first, so the mirror set up here acts last, on
    // the picture already turned.
    if (adjustments.flipHorizontal) {
        t.translate(w, 0);
        t.scale(-1, 1);
    }
    // Each rotation about the origin leaves the picture at negative coordinates, and the
    // translation moves it back. For a 400 × 300 source and one turn, w is 300: the bottom left
    // (0, 300) rotates to (-300, 0) and lands on (0, 0).
    switch (adjustments.quarterTurns()) {
    case 1:
        t.translate(w, 0);
        t.rotate(90);
        break;
    case 2:
        t.translate(w, h);
        t.rotate(180);
        break;
    case 3:
        t.translate(0, h);
        t.rotate(-90);
        break;
    default:
        break;
    }
    return t;
}

QImage drawn(const QImage& image, const ImageAdjustments& adjustments, const NormalizedCrop& crop)
{
    // The crop argument is used as given and adjustments.crop is not read here, so callers must
    // pass fractions within range.
    const QSizeF oriented = orientedSize(image.width(), image.height(), adjustments.quarterTurns());
    const int outW = roundedAtLeastOne(crop.width * oriented.width());
    const int outH = roundedAtLeastOne(crop.height * oriented.height());
    QImage out(outW, outH, QImage::Format_RGBA8888_Premultiplied);
    if (out.isNull())
        throw ImageRenderError(QStringLiteral("Không đủ bộ nhớ để dựng ảnh"));
    // A new QImage has uninitialised pixels, which would show through where the source is
    // transparent.
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(-crop.left * oriented.width(), -crop.top * oriented.height());
    // Passing true combines this with the crop shift above, so points are oriented first and then
    // moved by the crop's corner.
    painter.setTransform(orientation(adjustments, oriented), true);
    painter.drawImage(0, 0, image);
    painter.end();
    if (!adjustments.hasColorEdit())
        return out.convertToFormat(QImage::Format_RGBA8888);
    return withColorMatrix(out, adjustments.colorMatrix());
}

// Runs `work` on a worker; its ImageRenderError is raised again on the awaiting thread.
template <typename Work>
QCoro::Task<std::invoke_result_t<Work>> onWorker(Work work)
{
    using Result = std::invoke_result_t<Work>;
    using Outcome = std::variant<Result, QString>;
    // The failure travels as the second alternative of a value. Result must not itself be QString,
    // because the reads below choose the alternative by type.
    QFuture<Outcome> running = QtConcurrent::run([work = std::move(work)]() -> Outcome {
        try {
            return Outcome(std::in_place_index<0>, work());
        } catch (const ImageRenderError& error) {
            return Outcome(std::in_place_index<1>, QString::fromStdString(error.what()));
        }
    });
    Outcome outcome = co_await running;
    if (auto* failure = std::get_if<QString>(&outcome))
        throw ImageRenderError(*failure);
    co_return std::get<Result>(std::move(outcome));
}

} // namespace

QImage withColorMatrix(const QImage& image, const ColorMatrix& matrix)
{
    // If the format already matches, this shares the input's pixels; the non-const scanLine below
    // detaches first, so the caller's image is untouched.
    QImage out = image.convertToFormat(QImage::Format_RGBA8888);
    const ColorTables tables(matrix);
    for (int y = 0; y < out.height(); ++y) {
        uchar* pixel = out.scanLine(y);
        for (int x = 0; x < out.width(); ++x, pixel += 4) {
            // The pixel is overwritten in place, yet every output row needs the original channels,
            // so they are copied first.
            const uchar source[4] = {pixel[0], pixel[1], pixel[2], pixel[3]};
            for (int row = 0; row < 4; ++row)
                pixel[row] = tables.channel(row, source);
        }
    }
    return out;
}

QImage orientedPreview(const QImage& image, const ImageAdjustments& adjustments)
{
    return drawn(image, adjustments, NormalizedCrop{});
}

QImage decodeImageBoundedNow(const QByteArray& bytes, int maxEdge)
{
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    // The size is asked for before any decoding, since the scaled size must be set before read. A
    // format that cannot report its size ends in the error below.
    const QSize size = reader.size();
    if (!size.isValid())
        throw ImageRenderError(reader.errorString());
    const int longest = std::max(size.width(), size.height());
    if (longest > maxEdge) {
        // With maxEdge 2048, a 4000 × 3000 picture has scale 0.512 and is read at 2048 × 1536.
        const double scale = double(maxEdge) / longest;
        reader.setScaledSize(QSize(roundedAtLeastOne(size.width() * scale), roundedAtLeastOne(size.height() * scale)));
    }
    QImage frame = reader.read();
    if (frame.isNull())
        throw ImageRenderError(reader.errorString());
    return frame;
}

QImage renderAdjustedImage(const QImage& image, const ImageAdjustments& adjustments)
{
    if (image.isNull())
        throw ImageRenderError(QStringLiteral("Ảnh trống"));
    return drawn(image, adjustments, adjustments.crop.clamped());
}

RenderedImage encodeJpeg(const QImage& image, int quality)
{
    RenderedImage rendered;
    QBuffer target(&rendered.bytes);
    target.open(QIODevice::WriteOnly);
    if (!image.save(&target, "JPEG", quality))
        throw ImageRenderError(QStringLiteral("Không mã hoá được ảnh JPEG"));
    rendered.width = image.width();
    rendered.height = image.height();
    return rendered;
}

QCoro::Task<QImage> decodeImageBounded(QByteArray bytes, int maxEdge)
{
    return onWorker([bytes = std::move(bytes), maxEdge] { return decodeImageBoundedNow(bytes, maxEdge); });
}

QCoro::Task<RenderedImage> renderAdjustedJpeg(QImage image, ImageAdjustments adjustments, int quality)
{
    return onWorker([image = std::move(image), adjustments, quality] {
        return encodeJpeg(renderAdjustedImage(image, adjustments), quality);
    });
}

QCoro::Task<QByteArray> downscaledJpeg(QByteArray bytes)
{
    return onWorker([bytes = std::move(bytes)] {
        const QImage image = decodeImageBoundedNow(bytes, kAiCopyMaxEdge);
        // The default record has no edits, so this only redraws the bounded picture before
        // encoding it.
        return encodeJpeg(renderAdjustedImage(image, {}), kAiCopyJpegQuality).bytes;
    });
}

} // namespace tessaly::features::ai
