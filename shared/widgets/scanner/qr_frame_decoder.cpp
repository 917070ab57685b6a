/*
 * Follows a video sink, hands its frames to a worker thread for decoding and signals the codes
 * found. decoding_ ties the steps together: onFrame sets it, decode clears it.
 */
#include "shared/widgets/scanner/qr_frame_decoder.h"

#include "core/services/guarded_zone.h"
#include "shared/widgets/scanner/qr_barcode_reader.h"

#include <QCoroFuture>
#include <QVideoFrame>
#include <QtConcurrent/QtConcurrentRun>

namespace tessaly::widgets {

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
    // This object may be destroyed during the wait, so the guard is made before it and tested
    // before a member is touched again.
    QPointer<QrFrameDecoder> self(this);
    const QFuture<std::vector<ScannedBarcode>> decoding =
        QtConcurrent::run([image = std::move(image)] { return readQrCodes(image); });
    const std::vector<ScannedBarcode> codes = co_await decoding;
    if (!self)
        co_return;
    // Cleared ahead of the empty check, or one frame without codes would block all later ones.
    decoding_ = false;
    if (codes.empty())
        co_return;
    Q_EMIT detected(detection(codes));
}

} // namespace tessaly::widgets
