#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace tessaly::features::profile {

// A picked picture: its bytes and the file's name.
struct PickedPicture {
    QByteArray bytes;
    QString fileName;
};

// What the wall's actions ask of the services and the device, so that a
// test can answer each call by hand. Every call raises what failed.
class WallActionsBackend {
public:
    virtual ~WallActionsBackend() = default;

    // Empty without a signed-in account.
    virtual QString currentUserId() = 0;
    // In the feed's following list, else followed by the social service's rule.
    virtual bool isFollowing(const QString& userId) = 0;
    virtual bool isDiaryShared(const QString& userId) = 0;
    virtual QCoro::Task<void> follow(QString userId) = 0;
    virtual QCoro::Task<void> unfollow(QString userId) = 0;
    virtual QCoro::Task<void> connectDiary(QString userId) = 0;
    virtual QCoro::Task<void> disconnectDiary(QString userId) = 0;
    // None while the room service does not exist.
    virtual bool hasRoomService() = 0;
    virtual QCoro::Task<QString> createDirectRoom(QString userId) = 0;
    virtual QCoro::Task<void> block(QString userId) = 0;

    // None when the user cancelled; raises when the device has no picker or camera.
    virtual QCoro::Task<std::optional<PickedPicture>> pickPicture(bool camera, int quality) = 0;
    virtual QCoro::Task<void> updateAvatar(PickedPicture picture) = 0;
    // The content URI of the uploaded picture; raises with the media pipeline's failure text.
    virtual QCoro::Task<QString> uploadPicture(PickedPicture picture) = 0;
    // The homeserver's download address of a content URI.
    virtual QString downloadUrl(const QString& contentUri) = 0;
    virtual QCoro::Task<void> saveCoverUrl(QString url) = 0;
};

using WallActionsBackendFactory = std::function<std::unique_ptr<WallActionsBackend>()>;

// Over the session's feed, social and room services, the file dialog and the camera.
std::unique_ptr<WallActionsBackend> matrixWallActionsBackend();

} // namespace tessaly::features::profile
