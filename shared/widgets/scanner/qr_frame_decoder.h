#pragma once

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QVideoSink>
#include <QtQml/qqmlregistration.h>
#include <QCoroTask>

class QVideoFrame;

namespace tessaly::widgets {

// Reads the QR codes in the camera's frames off the UI thread, one frame at
// a time: frames that arrive while one is decoded are skipped.
class QrFrameDecoder : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVideoSink* videoSink READ videoSink WRITE setVideoSink NOTIFY videoSinkChanged)

public:
    explicit QrFrameDecoder(QObject* parent = nullptr);

    QVideoSink* videoSink() const { return sink_; }
    void setVideoSink(QVideoSink* sink);

Q_SIGNALS:
    void videoSinkChanged();
    // Every code of one frame, each {bytes, text}; frames without codes say nothing.
    void detected(const QVariantList& barcodes);

private:
    void onFrame(const QVideoFrame& frame);
    QCoro::Task<void> decode(QImage image);

    QPointer<QVideoSink> sink_;
    bool decoding_ = false;
};

} // namespace tessaly::widgets
