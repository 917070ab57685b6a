/*
 * Brings a picture from the file dialog, the camera or a given path down to bytes and a name, and
 * sends them through one upload coroutine. uploading_ lets a single upload run at a time; a
 * picture that arrives meanwhile is dropped without a signal. The outcome goes out as succeeded or
 * failed, and a successful upload also raises the own profile revision.
 */
#include "features/profile/editors/avatar_upload.h"

#include "core/media/picked_photo_quality.h"
#include "platform/plugins/file_selector_plugin.h"
#include "platform/plugins/plugin_registry.h"
#include "shared/widgets/feedback/shown_error.h"
#include "shared/widgets/media/camera_photo.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>

namespace tessaly::features::profile {
namespace {

// Leads every failed message, whether the picture could not be fetched, read or uploaded.
const QString kFailurePrefix = QStringLiteral("Không thể cập nhật ảnh đại diện: ");

} // namespace

AvatarUpload::AvatarUpload(QObject* parent) : QObject(parent), writer_(makeProfileWriter()) {}

void AvatarUpload::pickFromGallery()
{
    auto* files = plugins::PluginRegistry::installedPlugin<plugins::FileSelectorPlugin>();
    if (!files || !files->isAvailable()) {
        Q_EMIT failed(kFailurePrefix + QStringLiteral("Máy này không có hộp chọn tệp."));
        return;
    }
    const QStringList paths = files->openFiles(
        QStringLiteral("Chọn ảnh từ thư viện"),
        {{QStringLiteral("Hình ảnh"), {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                       QStringLiteral("gif"), QStringLiteral("webp"), QStringLiteral("bmp")}}},
        false);
    if (!paths.isEmpty())
        uploadFile(paths.first());
}

void AvatarUpload::takePhoto()
{
    if (uploading_)
        return;
    if (!widgets::hasCamera()) {
        Q_EMIT failed(kFailurePrefix + QStringLiteral("Máy này không có camera."));
        return;
    }
    shootAndUpload();
}

QCoro::Task<void> AvatarUpload::shootAndUpload()
{
    QPointer<AvatarUpload> self(this);
    const std::optional<QImage> shot = co_await widgets::takeCameraPicture();
    const std::optional<QByteArray> photo = shot ? core::encodeJpegAtPickQuality(*shot) : std::nullopt;
    // No picture is a cancelled pick.
    if (self && photo)
        uploadBytes(*photo, {});
}

void AvatarUpload::uploadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Q_EMIT failed(kFailurePrefix + file.errorString());
        return;
    }
    uploadBytes(file.readAll(), QFileInfo(path).fileName());
}

void AvatarUpload::uploadBytes(const QByteArray& bytes, const QString& fileName)
{
    // Checked here as well as in takePhoto, since another upload can begin while the camera is
    // open. Camera pictures come without a name and get avatar.jpg.
    if (!uploading_)
        upload(bytes, fileName.isEmpty() ? QStringLiteral("avatar.jpg") : fileName);
}

QCoro::Task<void> AvatarUpload::upload(QByteArray bytes, QString fileName)
{
    QPointer<AvatarUpload> self(this);
    // An own reference, so the writer lasts through the upload even when this object does not.
    const std::shared_ptr<ProfileWriter> writer = writer_;
    uploading_ = true;
    Q_EMIT uploadingChanged();
    Q_EMIT started(QStringLiteral("Đang tải lên ảnh đại diện..."));
    std::exception_ptr failure;
    try {
        co_await writer->updateAvatar(std::move(bytes), std::move(fileName));
        // Comes before the check on self, so the revision rises even when this object is gone by
        // then.
        raiseOwnProfileRevision();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    // Cleared before the outcome is signalled, so a handler of failed can start the next try at
    // once.
    uploading_ = false;
    Q_EMIT uploadingChanged();
    if (failure)
        Q_EMIT failed(kFailurePrefix + widgets::shownError(failure));
    else
        Q_EMIT succeeded(QStringLiteral("Cập nhật ảnh đại diện thành công!"));
}

} // namespace tessaly::features::profile
