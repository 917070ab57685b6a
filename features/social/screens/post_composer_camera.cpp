/*
 * Gives the post composer its camera: a still photo comes through the feed sheets' gateway, a
 * video is recorded here with Qt Multimedia. A recording object starts to record in its
 * constructor and is finished by stop(), which gives the file's URL or none. A failure to start is
 * raised from the constructor, while a later one shows only as a missing result.
 */
#include "core/media/private_temp_folder.h"
#include "features/social/screens/feed_sheets_gateway.h"
#include "features/social/screens/post_composer_gateway.h"

#include <QCamera>
#include <QCoroSignal>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QMediaCaptureSession>
#include <QMediaFormat>
#include <QMediaRecorder>

#include <stdexcept>

namespace tessaly::features::social {
namespace {

class QtCameraVideoRecording : public CameraVideoRecording {
public:
    QtCameraVideoRecording()
    {
        session_.setCamera(&camera_);
        session_.setRecorder(&recorder_);
        recorder_.setMediaFormat(QMediaFormat(QMediaFormat::MPEG4));
        // Not the shared temporary folder: there others could read or plant the video.
        const QString folder = core::private_temp_folder::ensure(QStringLiteral("veska_recordings"));
        recorder_.setOutputLocation(QUrl::fromLocalFile(
            QDir(folder).filePath(QStringLiteral("post_video_%1.mp4").arg(QDateTime::currentMSecsSinceEpoch()))));
        camera_.start();
        recorder_.record();
        // Only an error known right after record() is raised here; one that comes later is found
        // by stop().
        if (recorder_.error() != QMediaRecorder::NoError)
            throw std::runtime_error(recorder_.errorString().toStdString());
    }
    QCoro::Task<std::optional<QUrl>> stop() override
    {
        // A recorder that has already stopped, for example after an error, would not change state
        // again, and waiting for it would only use up the ten seconds.
        if (recorder_.recorderState() != QMediaRecorder::StoppedState) {
            recorder_.stop();
            (void)co_await qCoro(&recorder_, &QMediaRecorder::recorderStateChanged, std::chrono::seconds(10));
        }
        camera_.stop();
        const QUrl written = recorder_.actualLocation();
        if (recorder_.error() != QMediaRecorder::NoError || !written.isLocalFile()
            || !QFileInfo::exists(written.toLocalFile()))
            co_return std::nullopt;
        co_return written;
    }

private:
    // Members are destroyed in reverse order, so the recorder and the camera go before the session
    // that links them.
    QMediaCaptureSession session_;
    QCamera camera_;
    QMediaRecorder recorder_;
};

} // namespace

bool ServicePostComposerGateway::hasCamera() { return ServiceFeedSheetsGateway().hasCamera(); }

QCoro::Task<std::optional<QByteArray>> ServicePostComposerGateway::takeCameraPhoto()
{
    // The story studio's camera shot, at the gallery's quality.
    ServiceFeedSheetsGateway camera;
    // The gateway is a local of this coroutine, so it stays alive in the coroutine's frame across
    // the wait.
    const std::optional<PickedMedia> shot = co_await camera.takeCameraPhoto();
    co_return shot ? std::optional(shot->bytes) : std::nullopt;
}

std::unique_ptr<CameraVideoRecording> ServicePostComposerGateway::startCameraVideo()
{
    return std::make_unique<QtCameraVideoRecording>();
}

} // namespace tessaly::features::social
