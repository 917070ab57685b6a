// The appearance page's own chat wallpaper: a picture from the device,
// kept bounded so the preferences file every start reads stays small.
#include "core/media/bounded_image_decoder.h"
#include "core/media/picked_photo_quality.h"
#include "core/providers/appearance_settings_provider.h"
#include "core/services/guarded_zone.h"
#include "features/settings/logic/appearance_settings_controller.h"
#include "platform/plugins/file_selector_plugin.h"
#include "platform/plugins/plugin_registry.h"
#include "shared/widgets/feedback/shown_error.h"

#include <QCoroFuture>
#include <QFile>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>
#include <stdexcept>
#include <variant>

namespace tessaly::features::settings {
namespace {

// The stored wallpaper, or why there is none, from a worker thread: a
// large picture takes a moment to decode and encode.
QCoro::Task<QByteArray> wallpaperJpegOffTheUiThread(QByteArray bytes)
{
    using Outcome = std::variant<QByteArray, std::string>;
    // The worker catches the exception and returns its text as a value, so a failure crosses the
    // thread as plain data. The bytes are moved into the task, which then owns them while it runs.
    QFuture<Outcome> encoding = QtConcurrent::run([bytes = std::move(bytes)]() -> Outcome {
        try {
            return AppearanceSettingsController::wallpaperJpeg(bytes);
        } catch (const std::exception& error) {
            return std::string(error.what());
        }
    });
    // Waiting by suspension keeps the UI thread free. A failure is thrown again afterwards as
    // std::runtime_error, so the original exception type is lost and only its text survives.
    const Outcome outcome = co_await encoding;
    if (const std::string* failure = std::get_if<std::string>(&outcome))
        throw std::runtime_error(*failure);
    co_return std::get<QByteArray>(outcome);
}

} // namespace

QByteArray AppearanceSettingsController::wallpaperJpeg(const QByteArray& bytes)
{
    // Bounding the size while decoding means the encoder does not have to handle the picture at
    // full size.
    const QImage image = core::decodeImageBounded(bytes, kWallpaperMaxEdge);
    const std::optional<QByteArray> jpeg = core::encodeJpegAtPickQuality(image, kWallpaperQuality);
    if (!jpeg)
        throw std::runtime_error("Không ghi được ảnh JPEG.");
    return *jpeg;
}

void AppearanceSettingsController::pickCustomImage()
{
    // Ignores a press while an earlier pick is still choosing, encoding or storing.
    if (picking_)
        return;
    core::spawn(pickAndStore());
}

QCoro::Task<void> AppearanceSettingsController::pickAndStore()
{
    // The page may close during either co_await, so members are touched after one only once self
    // has been checked.
    QPointer<AppearanceSettingsController> self(this);
    // Fetched before the first suspension because providers() needs a living controller, while the
    // store is used after one.
    auto& appearance = providers().read(core::appearanceSettingsProvider);
    // Each way out has to clear this flag, or no further pick can start on this page.
    picking_ = true;
    try {
        // The throws below land in this function's own catch, so a missing plugin, an unreadable
        // file and a failed encoding all end in the same kind of error message.
        auto* files = plugins::PluginRegistry::installedPlugin<plugins::FileSelectorPlugin>();
        if (!files)
            throw std::runtime_error("Máy này không có hộp chọn tệp.");
        const QStringList paths = files->openFiles(
            QStringLiteral("Chọn hình ảnh"),
            {{QStringLiteral("Hình ảnh"), {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                           QStringLiteral("gif"), QStringLiteral("webp"), QStringLiteral("bmp")}}},
            false);
        // Cancelling the dialog is no error and ends without a message.
        if (paths.isEmpty()) {
            picking_ = false;
            co_return;
        }
        QFile file(paths.first());
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("Không mở được tệp.");
        const QByteArray jpeg = co_await wallpaperJpegOffTheUiThread(file.readAll());
        // Awaited so that the success message follows the completed store and a failure reaches
        // the catch.
        co_await appearance.setCustomWallpaperBase64(QString::fromLatin1(jpeg.toBase64()));
        if (self) {
            picking_ = false;
            showSnackBar(QStringLiteral("✅ Đã cập nhật hình nền từ máy của bạn!"), Tone::success,
                         std::chrono::seconds(2));
        }
    } catch (const std::exception&) {
        // If the page has gone, the error is dropped, as there is no view left to show it.
        if (self) {
            picking_ = false;
            showSnackBar(QStringLiteral("Lỗi chọn ảnh: ") + widgets::shownError(std::current_exception()), Tone::error);
        }
    }
}

} // namespace tessaly::features::settings
