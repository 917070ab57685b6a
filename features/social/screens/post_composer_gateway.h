#pragma once

#include <QList>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <chrono>
#include <functional>
#include <memory>

namespace tessaly::features::social {

// The composer's one wait: the draft is saved this long after the last change.
class DraftSaveTimer {
public:
    virtual ~DraftSaveTimer() = default;
    // Replaces a pending wait.
    virtual void start(std::chrono::milliseconds delay, std::function<void()> fire) = 0;
    virtual void cancel() = 0;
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
};

class ServicePostComposerGateway : public PostComposerGateway {
public:
    QString defaultPostVisibility() override;
    bool isSocialPageRoomId(const QString& roomId) override;
    std::unique_ptr<DraftSaveTimer> draftSaveTimer() override;
    QList<QUrl> pickFiles(PickKind kind, const QString& title) override;
};

} // namespace tessaly::features::social
