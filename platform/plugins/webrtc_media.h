#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QObject>
#include <QString>
#include <memory>
#include <stdexcept>
#include <vector>

namespace tessaly::plugins {

// A failure of the media engine, named as the browsers name theirs, so that
// callers can tell a missing device ("NotFoundError") from a busy one
// ("NotReadableError"). what() reads name + ": " + message.
class MediaEngineError : public std::runtime_error {
public:
    MediaEngineError(const QString& name, const QString& message)
        : std::runtime_error((name + QStringLiteral(": ") + message).toStdString()), name_(name), message_(message)
    {
    }

    const QString& name() const { return name_; }
    const QString& message() const { return message_; }

    static MediaEngineError deviceNotFound()
    {
        return {QStringLiteral("NotFoundError"), QStringLiteral("Requested device not found")};
    }
    // `kind` is "audio" or "video".
    static MediaEngineError sourceNotReadable(const QString& kind)
    {
        return {QStringLiteral("NotReadableError"), QStringLiteral("Could not start %1 source").arg(kind)};
    }
    static MediaEngineError notSupported(const QString& what)
    {
        return {QStringLiteral("NotSupportedError"), what};
    }
    static MediaEngineError invalidState(const QString& what)
    {
        return {QStringLiteral("InvalidStateError"), what};
    }
    static MediaEngineError operationFailed(const QString& what)
    {
        return {QStringLiteral("OperationError"), what};
    }

private:
    QString name_;
    QString message_;
};

// One audio or video track, captured here or received from the peer.
class MediaStreamTrack {
public:
    virtual ~MediaStreamTrack() = default;
    virtual QString id() const = 0;
    // "audio" or "video".
    virtual QString kind() const = 0;
    // A disabled track sends silence or black frames; its sender stays.
    virtual bool enabled() const = 0;
    virtual void setEnabled(bool enabled) = 0;
    // Releases the device; a stopped track stays stopped.
    virtual QCoro::Task<void> stop() = 0;
    // Moves a camera track to the next camera of the machine.
    virtual QCoro::Task<void> switchCamera() = 0;
    // The next video frame as an encoded image; empty for an audio track, a
    // stopped one, or when no frame comes within a short wait.
    virtual QCoro::Task<QByteArray> captureFrame() = 0;
};
using MediaTrackPtr = std::shared_ptr<MediaStreamTrack>;

// A group of tracks that play together.
class MediaStream {
public:
    virtual ~MediaStream() = default;
    virtual QString id() const = 0;
    virtual std::vector<MediaTrackPtr> audioTracks() const = 0;
    virtual std::vector<MediaTrackPtr> videoTracks() const = 0;
    virtual void addTrack(MediaTrackPtr track) = 0;
    // Lets go of the tracks without stopping them.
    virtual QCoro::Task<void> dispose() = 0;
};
using MediaStreamPtr = std::shared_ptr<MediaStream>;

// Shows the video of one stream in a QML VideoOutput: the view hands its
// `videoSink` (a QVideoSink) over and the renderer pushes the frames into it.
// Typed QObject so that users of this header need no Qt Multimedia.
class VideoRenderer : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* videoSink READ videoSink WRITE setVideoSink NOTIFY videoSinkChanged)
public:
    virtual QCoro::Task<void> initialize() = 0;
    // None shows nothing.
    virtual void setStream(MediaStreamPtr stream) = 0;
    virtual MediaStreamPtr stream() const = 0;
    virtual QObject* videoSink() const = 0;
    virtual void setVideoSink(QObject* sink) = 0;
    virtual QCoro::Task<void> dispose() = 0;

Q_SIGNALS:
    void videoSinkChanged();
};

} // namespace tessaly::plugins
