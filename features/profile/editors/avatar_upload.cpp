#include "features/profile/editors/avatar_upload.h"

#include "platform/plugins/file_selector_plugin.h"
#include "platform/plugins/plugin_registry.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>

namespace tessaly::features::profile {
namespace {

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
    Q_EMIT failed(kFailurePrefix + QStringLiteral("Máy này không chụp được ảnh từ camera."));
}

void AvatarUpload::uploadFile(const QString& path)
{
    if (uploading_)
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Q_EMIT failed(kFailurePrefix + file.errorString());
        return;
    }
    const QString name = QFileInfo(path).fileName();
    upload(file.readAll(), name.isEmpty() ? QStringLiteral("avatar.jpg") : name);
}

QCoro::Task<void> AvatarUpload::upload(QByteArray bytes, QString fileName)
{
    QPointer<AvatarUpload> self(this);
    const std::shared_ptr<ProfileWriter> writer = writer_;
    uploading_ = true;
    Q_EMIT uploadingChanged();
    Q_EMIT started(QStringLiteral("Đang tải lên ảnh đại diện..."));
    std::exception_ptr failure;
    try {
        co_await writer->updateAvatar(std::move(bytes), std::move(fileName));
        raiseOwnProfileRevision();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    uploading_ = false;
    Q_EMIT uploadingChanged();
    if (failure)
        Q_EMIT failed(kFailurePrefix + failureText(failure));
    else
        Q_EMIT succeeded(QStringLiteral("Cập nhật ảnh đại diện thành công!"));
}

} // namespace tessaly::features::profile
