#include "features/ai/face_pages/face_enrollment_controller.h"

#include "core/media/bounded_image_decoder.h"
#include "core/media/picked_photo_quality.h"
#include "core/face/face_tag_providers.h"
#include "core/face/face_template_list.h"
#include "core/services/guarded_zone.h"
#include "platform/plugins/file_selector_plugin.h"
#include "platform/plugins/plugin_registry.h"
#include "platform/state/view_providers.h"
#include "shared/widgets/feedback/shown_error.h"
#include "shared/widgets/media/camera_photo.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <stdexcept>

namespace tessaly::features::ai {
namespace {

using namespace Qt::StringLiterals;

// Twice the page's 96 by 96, with its corners of 8.
constexpr int kThumbnailEdge = 192;
constexpr qreal kThumbnailRadius = 16;

FaceEnrollmentInputs& inputs()
{
    static FaceEnrollmentInputs current;
    return current;
}

std::shared_ptr<core::FaceTagService> enrollmentService()
{
    if (inputs().service)
        return inputs().service();
    platform::ProviderContainer* providers = platform::viewProviders();
    return providers ? providers->read(core::faceTagProvider).service() : nullptr;
}

QCoro::Task<std::optional<QImage>> cameraPicture()
{
    if (inputs().camera)
        co_return co_await inputs().camera();
    if (!widgets::hasCamera())
        throw std::runtime_error("Máy này không có camera.");
    co_return co_await widgets::takeCameraPicture();
}

// The photo's thumbnail as a PNG address: a square cropped to fill, its
// corners already rounded, so that any renderer draws it as it is; none
// when the photo does not decode.
QString thumbnailOf(const QByteArray& bytes)
{
    QImage photo;
    try {
        photo = core::decodeImageBounded(bytes, 2 * kThumbnailEdge);
    } catch (const std::exception&) {
        // Computing says why it does not decode.
        return {};
    }
    QImage square(kThumbnailEdge, kThumbnailEdge, QImage::Format_ARGB32_Premultiplied);
    square.fill(Qt::transparent);
    {
        QPainter painter(&square);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        QPainterPath corners;
        corners.addRoundedRect(square.rect(), kThumbnailRadius, kThumbnailRadius);
        painter.setClipPath(corners);
        const QSize filled = photo.size().scaled(square.size(), Qt::KeepAspectRatioByExpanding);
        const QRect target((kThumbnailEdge - filled.width()) / 2, (kThumbnailEdge - filled.height()) / 2,
                           filled.width(), filled.height());
        painter.drawImage(target, photo);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!square.save(&buffer, "PNG"))
        return {};
    return u"data:image/png;base64,"_s + QString::fromLatin1(png.toBase64());
}

} // namespace

FaceEnrollmentController::FaceEnrollmentController(QObject* parent) : QObject(parent) {}

void FaceEnrollmentController::setInputs(FaceEnrollmentInputs given)
{
    inputs() = std::move(given);
}

bool FaceEnrollmentController::append(const QByteArray& bytes)
{
    if (count() >= kMaxPhotos)
        return false;
    if (!bytes.isEmpty()) {
        photos_.append(bytes);
        thumbnails_.append(thumbnailOf(bytes));
    }
    return count() < kMaxPhotos;
}

void FaceEnrollmentController::removePhoto(int index)
{
    if (busy_ || index < 0 || index >= count())
        return;
    photos_.removeAt(index);
    thumbnails_.removeAt(index);
    Q_EMIT changed();
}

void FaceEnrollmentController::setError(QString error)
{
    error_ = std::move(error);
    Q_EMIT changed();
}

void FaceEnrollmentController::takePhoto()
{
    core::spawn(takePhotoTask());
}

QCoro::Task<void> FaceEnrollmentController::takePhotoTask()
{
    if (!canAdd())
        co_return;
    QPointer<FaceEnrollmentController> self(this);
    setError({});
    try {
        const std::optional<QImage> shot = co_await cameraPicture();
        if (!self || !shot)
            co_return;
        const std::optional<QByteArray> bytes = core::encodeJpegAtPickQuality(*shot);
        if (!bytes)
            throw std::runtime_error("Không ghi được ảnh.");
        append(*bytes);
        Q_EMIT changed();
    } catch (const std::exception&) {
        if (self)
            setError(u"Không chụp được ảnh: "_s + widgets::shownError(std::current_exception()));
    }
}

void FaceEnrollmentController::addFromGallery()
{
    core::spawn(addFromGalleryTask());
}

QCoro::Task<void> FaceEnrollmentController::addFromGalleryTask()
{
    if (!canAdd())
        co_return;
    QPointer<FaceEnrollmentController> self(this);
    setError({});
    const Selection selection = appendFromFileSelector();
    if (selection == Selection::chosen) {
        Q_EMIT changed();
        co_return;
    }
    try {
        if (!inputs().picker) {
            // Without a picker a cancelled selection is the end of it.
            if (selection == Selection::failed)
                throw std::runtime_error("Máy này không có hộp chọn tệp.");
            co_return;
        }
        co_await appendFromImagePicker();
        if (self)
            Q_EMIT changed();
    } catch (const std::exception&) {
        if (self)
            setError(u"Không chọn được ảnh: "_s + widgets::shownError(std::current_exception()));
    }
}

FaceEnrollmentController::Selection FaceEnrollmentController::appendFromFileSelector()
{
    plugins::FileSelectorPlugin* files = inputs().files;
    if (!files)
        files = plugins::PluginRegistry::installedPlugin<plugins::FileSelectorPlugin>();
    if (!files || !files->isAvailable())
        return Selection::failed;
    QStringList paths;
    try {
        paths = files->openFiles(u"Chọn ảnh từ máy"_s,
                                 {{u"Hình ảnh"_s, {u"jpg"_s, u"jpeg"_s, u"png"_s, u"webp"_s, u"bmp"_s}}}, true);
    } catch (const std::exception&) {
        return Selection::failed;
    }
    if (paths.isEmpty())
        return Selection::cancelled;
    for (const QString& path : paths) {
        QFile file(path);
        // A file that cannot be read has no contents to add.
        if (file.open(QIODevice::ReadOnly) && !append(file.readAll()))
            break;
    }
    return Selection::chosen;
}

QCoro::Task<void> FaceEnrollmentController::appendFromImagePicker()
{
    QPointer<FaceEnrollmentController> self(this);
    FaceImagePicker* picker = inputs().picker;
    const QList<QByteArray> picked = co_await picker->pickImages(kMaxPhotos);
    if (!self)
        co_return;
    if (!picked.isEmpty()) {
        for (const QByteArray& bytes : picked) {
            if (!append(bytes))
                break;
        }
        co_return;
    }
    const std::optional<QByteArray> one = co_await picker->pickImage();
    if (self && one)
        append(*one);
}

void FaceEnrollmentController::compute()
{
    core::spawn(computeTask());
}

QCoro::Task<void> FaceEnrollmentController::computeTask()
{
    if (busy_ || photos_.isEmpty())
        co_return;
    const std::shared_ptr<core::FaceTagService> service = enrollmentService();
    if (!service)
        co_return;
    QPointer<FaceEnrollmentController> self(this);
    busy_ = true;
    setError({});
    std::vector<QImage> decoded;
    try {
        decoded.reserve(std::size_t(photos_.size()));
        for (const QByteArray& bytes : photos_)
            decoded.push_back(core::decodeImageBounded(bytes));
        const std::vector<core::FaceVector> templates = co_await service->computeEnrollment(std::move(decoded));
        if (self)
            Q_EMIT enrolled(core::faceTemplateList(templates));
    } catch (const std::exception&) {
        if (self)
            error_ = widgets::shownError(std::current_exception());
    }
    decoded.clear();
    if (self) {
        busy_ = false;
        Q_EMIT changed();
    }
}

} // namespace tessaly::features::ai
