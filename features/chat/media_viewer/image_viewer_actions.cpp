/*
 * Saves, copies or shares the picture of the viewer, choosing the route by whether its bytes are
 * in the memory cache under the event id. Save and share use those bytes directly and otherwise go
 * through ChatMediaFiles to fetch the attachment. Copy puts only a link or a file name on the
 * clipboard.
 */
#include "features/chat/media_viewer/image_viewer_actions.h"

#include "core/rooms/media/cache/local_media_cache_service.h"
#include "core/rooms/media/media_saver.h"
#include "core/services/guarded_zone.h"
#include "features/chat/media_viewer/chat_media_files.h"
#include "features/chat/message_actions/messenger_snack_bar_host.h"

#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>

namespace tessaly::features::chat {
namespace {

const QString kImageMime = QStringLiteral("image/jpeg");

} // namespace

// The default clock is the system time in milliseconds; setClock() can replace it to make
// generated names predictable.
ImageViewerActions::ImageViewerActions(QObject* parent)
    : QObject(parent), now_([] { return QDateTime::currentMSecsSinceEpoch(); })
{
}

// With the clock at 5000 and no file name this gives "image_5000.jpg". The clock is read on each
// call, so save() and share() ask once and reuse the name.
QString ImageViewerActions::savedName() const
{
    return fileName_.isEmpty() ? QStringLiteral("image_") + QString::number(now_()) + QStringLiteral(".jpg") : fileName_;
}

std::optional<QByteArray> ImageViewerActions::bytes() const
{
    std::optional<QByteArray> held = core::LocalMediaCacheService::instance().getMemoryMedia(eventId_);
    // An empty array counts as not held, so callers need a single test.
    return held && !held->isEmpty() ? held : std::nullopt;
}

void ImageViewerActions::save()
{
    const QString name = savedName();
    if (const std::optional<QByteArray> held = bytes()) {
        MessengerSnackBarHost host(view_);
        // Without a view the bytes are still saved, with no host to report on.
        core::MediaSaver::saveBytes(*held, name, view_ ? &host : nullptr);
    } else if (!imageUrl_.isEmpty()) {
        ChatMediaFiles::save(view_, eventId_, name, imageUrl_, roomId_, kImageMime);
    }
}

void ImageViewerActions::copy()
{
    const QString name = fileName_.isEmpty() ? QStringLiteral("image.png") : fileName_;
    // A Matrix content address is of little use outside a client, so it is not copied as a link.
    // The name is copied instead, and only if the bytes are held; otherwise the clipboard stays as
    // it was.
    if (!imageUrl_.isEmpty() && !imageUrl_.startsWith(QStringLiteral("mxc://"))
        && !imageUrl_.contains(QStringLiteral("/_matrix/"))) {
        QGuiApplication::clipboard()->setText(imageUrl_);
        ChatMediaFiles::tell(view_, QStringLiteral("📋 Đã sao chép liên kết hình ảnh vào bộ nhớ tạm"), 2000);
    } else if (bytes()) {
        QGuiApplication::clipboard()->setText(name);
        ChatMediaFiles::tell(view_,
                             QStringLiteral("📋 Đã sao chép tên ảnh \"") + name
                                 + QStringLiteral("\". Nhấn Tải về (Ctrl+S) để lưu ảnh về máy."),
                             2000);
    }
}

void ImageViewerActions::share()
{
    const QString name = savedName();
    if (const std::optional<QByteArray> held = bytes()) {
        if (!ChatMediaFiles::shareBytes(*held, name, kImageMime))
            ChatMediaFiles::tell(view_, QStringLiteral("Không thể chia sẻ hình ảnh ra ứng dụng khác."), 4000, true);
        return;
    }
    core::spawn(runShare(QPointer<ImageViewerActions>(this), name));
}

// Static with a guarded pointer, because the viewer may be closed while the file is being
// prepared.
QCoro::Task<void> ImageViewerActions::runShare(QPointer<ImageViewerActions> self, QString name)
{
    ChatMediaFiles::tell(self->view_, QStringLiteral("Đang chuẩn bị tệp hình ảnh để chia sẻ..."), 2000);
    const MediaShareOutcome outcome =
        co_await ChatMediaFiles::shareEvent(self->eventId_, name, self->roomId_, kImageMime, self->bytes());
    // self is tested first, as the messages below read its view. An opened share sheet needs no
    // further message.
    if (!self || outcome.opened)
        co_return;
    if (outcome.prepared)
        ChatMediaFiles::tell(self->view_, QStringLiteral("Không thể mở bảng chia sẻ của hệ điều hành."), 4000);
    else
        ChatMediaFiles::tell(self->view_, outcome.error.value_or(QStringLiteral("Không thể chuẩn bị ảnh để chia sẻ.")),
                             4000, true);
}

} // namespace tessaly::features::chat
