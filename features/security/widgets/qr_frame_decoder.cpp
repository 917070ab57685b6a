/*
 * Turns video frames into lists of {bytes, text} maps, one frame at a time. onFrame() converts a
 * frame to an image, decode() reads it on a pool thread and emits detected() if codes were found.
 * Frames that arrive while decoding_ is set are dropped, not queued.
 */
#include "features/security/widgets/qr_frame_decoder.h"

#include "core/services/guarded_zone.h"
#include "features/security/widgets/qr_barcode_reader.h"

#include <QCoroFuture>
#include <QVariantMap>
#include <QVideoFrame>
#include <QtConcurrent/QtConcurrentRun>

namespace tessaly::features::security {

QrFrameDecoder::QrFrameDecoder(QObject* parent) : QObject(parent) {}

void QrFrameDecoder::setVideoSink(QVideoSink* sink)
{
    if (sink_ == sink)
        return;
    if (sink_)
        disconnect(sink_, nullptr, this, nullptr);
    sink_ = sink;
    if (sink_)
        connect(sink_, &QVideoSink::videoFrameChanged, this, &QrFrameDecoder::onFrame);
    Q_EMIT videoSinkChanged();
}

void QrFrameDecoder::onFrame(const QVideoFrame& frame)
{
    if (decoding_ || !frame.isValid())
        return;
    const QImage image = frame.toImage();
    if (image.isNull())
        return;
    decoding_ = true;
    core::spawn(decode(image));
}

QCoro::Task<void> QrFrameDecoder::decode(QImage image)
{
    QPointer<QrFrameDecoder> self(this);
    // The image moves into the task, so the worker uses nothing of this object, which may be
    // destroyed meanwhile.
    const std::vector<ScannedBarcode> codes =
        co_await QtConcurrent::run([image = std::move(image)] { return readQrCodes(image); });
    if (!self)
        co_return;
    // Cleared before the empty test, or one frame without a code would block all later ones.
    decoding_ = false;
    if (codes.empty())
        co_return;
    QVariantList barcodes;
    for (const ScannedBarcode& code : codes)
        barcodes << QVariantMap{{QStringLiteral("bytes"), code.bytes}, {QStringLiteral("text"), code.text}};
    Q_EMIT detected(barcodes);
}

} // namespace tessaly::features::security
