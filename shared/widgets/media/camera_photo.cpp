/*
 * Takes a still from the default camera in a coroutine whose frame owns session, camera and
 * capture, so they outlive both waits and go when it returns.
 */
#include "shared/widgets/media/camera_photo.h"

#include <QCamera>
#include <QCoroSignal>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>

namespace tessaly::widgets {

bool hasCamera()
{
    return !QMediaDevices::videoInputs().isEmpty();
}

QCoro::Task<std::optional<QImage>> takeCameraPicture()
{
    QMediaCaptureSession session;
    QCamera camera;
    QImageCapture capture;
    session.setCamera(&camera);
    session.setImageCapture(&capture);
    camera.start();
    // Waits only when not ready yet, as no change might be signalled otherwise; with 10 s for each
    // of the two waits, a call may take about 20 s.
    if (!capture.isReadyForCapture())
        (void)co_await qCoro(&capture, &QImageCapture::readyForCaptureChanged, std::chrono::seconds(10));
    if (!capture.isReadyForCapture())
        co_return std::nullopt;
    capture.capture();
    const auto shot = co_await qCoro(&capture, &QImageCapture::imageCaptured, std::chrono::seconds(10));
    if (!shot || std::get<1>(*shot).isNull())
        co_return std::nullopt;
    co_return std::get<1>(*shot);
}

} // namespace tessaly::widgets
