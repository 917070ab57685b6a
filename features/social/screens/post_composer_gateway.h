#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tessaly::features::social {

// The composer's one wait: the draft is saved this long after the last change.
class DraftSaveTimer {
public:
    virtual ~DraftSaveTimer() = default;
    // Replaces a pending wait.
    virtual void start(std::chrono::milliseconds delay, std::function<void()> fire) = 0;
    virtual void cancel() = 0;
};

// A video the camera is recording into a file of its own.
class CameraVideoRecording {
public:
    virtual ~CameraVideoRecording() = default;
    // Ends it: the file, none when nothing was recorded.
    virtual QCoro::Task<std::optional<QUrl>> stop() = 0;
};

// What the post composer asks of the social service and the device besides
// the pickers' gateway: one place, so that a test can answer each call by hand.
class PostComposerGateway {
public:
    virtual ~PostComposerGateway() = default;

    // The process's gateway over the real services, unless a test installed one.
    static PostComposerGateway& instance();
    // Null goes back to the real one.
    static void setInstance(PostComposerGateway* gateway);

    // The social preference "default_post_visibility" as text; empty when unreadable.
    virtual QString defaultPostVisibility() = 0;
    virtual bool isSocialPageRoomId(const QString& roomId) = 0;
    virtual std::unique_ptr<DraftSaveTimer> draftSaveTimer() = 0;

    enum class PickKind { photos, video, documents };
    // The system's file dialog: several pictures, one video or several files of any kind. Empty when
    // cancelled; raises when the device has no dialog.
    virtual QList<QUrl> pickFiles(PickKind kind, const QString& title) = 0;

    virtual bool hasCamera() = 0;
    // A JPEG; none when the camera gave no picture.
    virtual QCoro::Task<std::optional<QByteArray>> takeCameraPhoto() = 0;
    // Raises when the camera cannot record.
    virtual std::unique_ptr<CameraVideoRecording> startCameraVideo() = 0;
};

class ServicePostComposerGateway : public PostComposerGateway {
public:
    QString defaultPostVisibility() override;
    bool isSocialPageRoomId(const QString& roomId) override;
    std::unique_ptr<DraftSaveTimer> draftSaveTimer() override;
    QList<QUrl> pickFiles(PickKind kind, const QString& title) override;
    bool hasCamera() override;
    QCoro::Task<std::optional<QByteArray>> takeCameraPhoto() override;
    std::unique_ptr<CameraVideoRecording> startCameraVideo() override;
};

} // namespace tessaly::features::social
