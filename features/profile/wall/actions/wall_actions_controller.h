#pragma once

#include "features/profile/wall/actions/wall_actions_backend.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::profile {

// The sequences behind the wall's buttons: each calls its service, then
// reports through notice() what the service said. Whatever finishes after
// the controller is gone (the wall closed) changes the services only.
class WallActionsController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The wall's user.
    Q_PROPERTY(QString userId READ userId WRITE setUserId NOTIFY userIdChanged)

public:
    explicit WallActionsController(QObject* parent = nullptr);
    ~WallActionsController() override;

    QString userId() const { return userId_; }
    void setUserId(const QString& userId);

    Q_INVOKABLE bool isDiaryShared() const;
    // Each puts its text on the clipboard and says so.
    Q_INVOKABLE void copyId();
    // The user's Matrix link.
    Q_INVOKABLE void copyPermalink();
    Q_INVOKABLE void toggleFollow(const QString& displayName);
    Q_INVOKABLE void connectDiary(const QString& displayName);
    Q_INVOKABLE void disconnectDiary(const QString& displayName);
    Q_INVOKABLE void openDirectChat();
    Q_INVOKABLE void startCall(bool video, const QString& displayName, const QString& avatarUrl);
    Q_INVOKABLE void block();
    Q_INVOKABLE void changeAvatar();
    // From the camera or the file dialog.
    Q_INVOKABLE void pickCover(bool camera);
    Q_INVOKABLE void choosePreset(int index);
    Q_INVOKABLE void removeCover();

    // Null restores the Matrix backend.
    static void setBackendFactoryForTesting(WallActionsBackendFactory factory);

Q_SIGNALS:
    void userIdChanged();
    // tone: "" (the theme's look), "primary" (the theme's primary colour) or "error".
    void notice(const QString& text, const QString& tone, int durationMs);
    // The wall should load again: the follow list or the avatar changed.
    void wallChanged();
    void chatOpened(const QString& path);
    // roomId, calleeUserId, calleeName, calleeAvatarUrl, isVideo.
    void callReady(const QVariantMap& call);
    // The cover the wall shows now: the stored one, empty when removed.
    void coverChanged(const QString& url);

private:
    QCoro::Task<void> runFollow(QString userId, QString displayName);
    QCoro::Task<void> runDiary(QString userId, QString displayName, bool connect);
    QCoro::Task<void> runDirectChat(QString userId);
    QCoro::Task<void> runCall(QString userId, QVariantMap call);
    QCoro::Task<void> runBlock(QString userId);
    QCoro::Task<void> runAvatar();
    QCoro::Task<void> runCoverPick(bool camera);
    // Stores the cover in the social profile and on the device, then tells it.
    // Static: it also finishes after the controller is gone.
    static QCoro::Task<void> saveCover(QPointer<WallActionsController> self, std::shared_ptr<WallActionsBackend> backend,
                                       QString url, QString successText);

    std::shared_ptr<WallActionsBackend> backend_;
    QString userId_;
};

} // namespace tessaly::features::profile
