/*
 * Carries out the wall's actions on the real services and hides them behind WallActionsBackend.
 * Follow and diary calls go through the feed's notifier, rooms through the room service, blocking
 * through the user provider, and avatar, uploads and addresses through the Matrix service. The
 * class keeps no state of its own: services and providers are looked up when a call needs them.
 * Failures leave as exceptions, which the caller turns into messages.
 */
#include "features/profile/wall/actions/wall_actions_backend.h"

#include "core/social/feed/feed_notifier.h"
#include "core/matrix/matrix_service.h"
#include "core/social/matrix_social_service.h"
#include "core/media/media_upload_transport.h"
#include "core/media/pending_media_message.h"
#include "core/media/picked_photo_quality.h"
#include "core/providers/session_providers.h"
#include "core/rooms/matrix_room_service.h"
#include "core/utils/media_extensions.h"
#include "platform/plugins/file_selector_plugin.h"
#include "platform/plugins/plugin_registry.h"
#include "platform/state/provider_container.h"
#include "platform/state/view_providers.h"
#include "shared/widgets/media/camera_photo.h"

#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace tessaly::features::profile {
namespace {

// Raises when no provider container is set, so the methods that use it fail with an exception
// instead of following a null pointer.
core::FeedNotifier& feed()
{
    platform::ProviderContainer* providers = platform::viewProviders();
    if (!providers)
        throw std::runtime_error("no feed");
    return providers->read(core::feedProvider);
}

class MatrixWallActionsBackend : public WallActionsBackend {
public:
    QString currentUserId() override { return core::MatrixService::instance().userId().value_or(QString()); }

    bool isFollowing(const QString& userId) override
    {
        // The feed's list is asked first and the social service only when the id is not in it. The
        // feed is needed either way: without one this raises, whatever the service would answer.
        return feed().state().followingUserIds.contains(userId) || core::MatrixSocialService::isFollowingUser(userId);
    }
    bool isDiaryShared(const QString& userId) override { return feed().state().connectedFriendIds.contains(userId); }
    // This and the next three are plain functions that pass on the feed's own task. A missing feed
    // therefore raises at the call itself, before there is a task to await, so callers need the
    // call as well as the co_await inside their try.
    QCoro::Task<void> follow(QString userId) override { return feed().followUser(std::move(userId)); }
    QCoro::Task<void> unfollow(QString userId) override { return feed().unfollowUser(std::move(userId)); }
    QCoro::Task<void> connectDiary(QString userId) override { return feed().connectFriend(std::move(userId)); }
    QCoro::Task<void> disconnectDiary(QString userId) override { return feed().disconnectFriend(std::move(userId)); }

    bool hasRoomService() override { return core::MatrixRoomService::existing() != nullptr; }
    QCoro::Task<QString> createDirectRoom(QString userId) override
    {
        // Looked up again here even if hasRoomService() was asked before, as the answer may have
        // changed in between. In a coroutine the exception is held by the task and raised where
        // the caller awaits it.
        core::MatrixRoomService* rooms = core::MatrixRoomService::existing();
        if (!rooms)
            throw std::runtime_error("Matrix client not initialized");
        co_return co_await rooms->createDM(std::move(userId));
    }
    QCoro::Task<void> block(QString userId) override
    {
        platform::ProviderContainer* providers = platform::viewProviders();
        // Blocking also works without a provider container, through a default-built provider. It
        // is a local value, so it stays alive in the coroutine's frame while blockUser() is
        // awaited.
        core::MatrixUserProvider users =
            providers ? providers->read(core::matrixUserProvider).value() : core::MatrixUserProvider();
        co_await users.blockUser(std::move(userId));
    }

    // Both sources end in bytes plus a file name, encoded at the requested quality where that
    // applies. An empty result means there is no picture to use and is not an error; a missing
    // camera, a missing picker and an unreadable file raise.
    QCoro::Task<std::optional<PickedPicture>> pickPicture(bool camera, int quality) override
    {
        if (camera) {
            if (!widgets::hasCamera())
                throw std::runtime_error("Thiết bị không có máy ảnh");
            const std::optional<QImage> shot = co_await widgets::takeCameraPicture();
            // No shot and a shot that could not be encoded both leave bytes empty, and so both end
            // as no picture.
            const std::optional<QByteArray> bytes = shot ? core::encodeJpegAtPickQuality(*shot, quality) : std::nullopt;
            if (!bytes)
                co_return std::nullopt;
            // A camera shot has no file behind it, so it gets a fixed name that fits its JPEG
            // bytes.
            co_return PickedPicture{.bytes = *bytes, .fileName = QStringLiteral("camera.jpg")};
        }
        auto* files = plugins::PluginRegistry::installedPlugin<plugins::FileSelectorPlugin>();
        if (!files || !files->isAvailable())
            throw std::runtime_error("no file picker");
        const QString title = QStringLiteral("Ảnh");
        // The filter offers the image extensions only. The call is not awaited: it returns once
        // the choice is made, and an empty list means the user chose nothing.
        const QStringList paths =
            files->openFiles(title, {{title, core::mediaExtensions(core::MediaExtensionKind::image)}}, false);
        if (paths.isEmpty())
            co_return std::nullopt;
        QFile file(paths.first());
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error(file.errorString().toStdString());
        QByteArray bytes = file.readAll();
        // A photo at the picker's quality; other pictures as they are.
        if (const std::optional<QByteArray> jpeg = core::jpegAtPickQuality(bytes, quality))
            bytes = *jpeg;
        co_return PickedPicture{.bytes = bytes, .fileName = QFileInfo(paths.first()).fileName()};
    }
    QCoro::Task<void> updateAvatar(PickedPicture picture) override
    {
        co_await core::MatrixService::instance().updateAvatar(std::move(picture.bytes), std::move(picture.fileName));
    }
    QCoro::Task<QString> uploadPicture(PickedPicture picture) override
    {
        // The try either returns the content URI or stores the exception, so the code after it
        // runs on failure only. The exception is kept as a pointer because classify() takes it in
        // that form, and the caller gets a new one whose text can be shown to the user.
        std::exception_ptr failure;
        try {
            co_return co_await core::MatrixService::instance().uploadFile(std::move(picture.bytes),
                                                                          std::move(picture.fileName));
        } catch (...) {
            failure = std::current_exception();
        }
        // The media pipeline's words for it, not the transport's.
        throw std::runtime_error(
            core::mediaUploadFailureText(core::MediaUploadTransport::classify(failure)).toStdString());
    }
    QString downloadUrl(const QString& contentUri) override
    {
        return core::MatrixService::instance().mxcToHttpUrl(contentUri);
    }
    QCoro::Task<void> saveCoverUrl(QString url) override
    {
        co_await core::MatrixSocialService::instance().saveCoverUrl(std::move(url));
    }
};

} // namespace

// The class is local to this file, so this is how other code gets one. Each call makes a new
// object, owned by the caller.
std::unique_ptr<WallActionsBackend> matrixWallActionsBackend()
{
    return std::make_unique<MatrixWallActionsBackend>();
}

} // namespace tessaly::features::profile
