/*
 * Holds the single attachment of a thread composer, together with its thumbnail and a generation
 * number. Both pick methods open the host's dialog, read the chosen file and end in set(), so a
 * cancelled or failed pick leaves the present attachment alone. Failures go out through the
 * feedback signal.
 */
#include "features/chat/threads/thread_composer_attachment.h"

#include "core/media/media_upload_values.h"
#include "core/utils/media_extensions.h"
#include "features/chat/attachments/chat_attachment_controller.h"
#include "features/chat/attachments/media_preview_item.h"
#include "platform/plugins/file_selector_plugin.h"
#include "shared/widgets/feedback/shown_error.h"

#include <QBuffer>
#include <QDateTime>
#include <QImage>
#include <QUrl>
#include <stdexcept>

namespace tessaly::features::chat {

namespace {

constexpr int kPickFeedbackMs = 4000;

const QString kImageErrorPrefix = QStringLiteral("Lỗi chọn hình: ");
const QString kFilePickFailed = QStringLiteral("Không chọn được tệp");
const QString kFileUnreadable = QStringLiteral("Không đọc được nội dung tệp");

QString thumbnailOf(const ThreadMediaAttachment& attachment)
{
    // Other files, and images that cannot be decoded, have no thumbnail; the attachment itself is
    // kept either way.
    if (!attachment.isImage())
        return {};
    QImage image;
    if (!image.loadFromData(attachment.bytes))
        return {};
    const int side = ThreadComposerAttachment::kThumbnailPixels;
    // Scaling makes the shorter edge equal to the side, then the middle is cut out. For a side of
    // 100, a 400 by 200 picture becomes 200 by 100 and is cropped from x 50, y 0.
    image = image.scaled(side, side, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    image = image.copy((image.width() - side) / 2, (image.height() - side) / 2, side, side);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

// One path from the host's file dialog; none when cancelled. Throws what the dialog threw.
std::optional<QString> pickOne(const QString& title, const QStringList& extensions)
{
    plugins::FileSelectorPlugin* files = ChatAttachmentController::filePicker();
    // Thrown like a dialog failure, so that callers handle both in one place.
    if (!files || !files->isAvailable())
        throw std::runtime_error(ChatAttachmentController::kFilePickerUnavailableText.toStdString());
    QList<plugins::FileTypeFilter> filters;
    if (!extensions.isEmpty())
        filters.append({.label = title, .extensions = extensions});
    const QStringList paths = files->openFiles(title, filters, false);
    if (paths.isEmpty())
        return std::nullopt;
    return paths.first();
}

} // namespace

ThreadComposerAttachment::ThreadComposerAttachment(QObject* parent) : QObject(parent) {}

QString ThreadComposerAttachment::kind() const
{
    return attachment_ ? core::nameOf(attachment_->kind()) : QString();
}

void ThreadComposerAttachment::set(ThreadMediaAttachment attachment)
{
    // The thumbnail has to be made first, because the next line moves the bytes away.
    thumbnail_ = thumbnailOf(attachment);
    attachment_ = std::move(attachment);
    ++generation_;
    Q_EMIT changed();
}

void ThreadComposerAttachment::clear()
{
    // Clearing an empty composer neither signals nor starts a new generation.
    if (!attachment_)
        return;
    attachment_.reset();
    thumbnail_.clear();
    ++generation_;
    Q_EMIT changed();
}

void ThreadComposerAttachment::clearIfStill(int generation)
{
    // Lets a late caller clear only the attachment it knew. If it holds generation 3 and a new
    // pick has made it 4, the new attachment stays.
    if (generation == generation_)
        clear();
}

void ThreadComposerAttachment::pickImage()
{
    // Reading and quality errors are thrown into the same handler as dialog errors, so each gets
    // the prefix and its own text. Cancelling returns silently.
    try {
        const std::optional<QString> path =
            pickOne(QStringLiteral("Chọn hình ảnh"), core::mediaExtensions(core::MediaExtensionKind::image));
        if (!path)
            return;
        LocalAttachmentRead read = readLocalAttachment(QUrl::fromLocalFile(*path));
        if (!read.item)
            throw std::runtime_error(kFileUnreadable.toStdString());
        MediaPreviewItem picked = atPickQuality(std::move(*read.item));
        QString name = picked.fileName;
        // A nameless image gets a name from the current time in milliseconds.
        if (name.isEmpty())
            name = QStringLiteral("thread_image_") + QString::number(QDateTime::currentMSecsSinceEpoch()) +
                   QStringLiteral(".jpg");
        // An empty type is passed on as unset, not as an empty string.
        std::optional<QString> mimeType;
        if (!picked.mimeType.isEmpty())
            mimeType = picked.mimeType;
        set({.bytes = std::move(picked.bytes), .name = name, .mimeType = mimeType});
    } catch (const std::exception&) {
        Q_EMIT feedback(kImageErrorPrefix + widgets::shownError(std::current_exception()), kPickFeedbackMs);
    }
}

void ThreadComposerAttachment::pickFile()
{
    std::optional<QString> path;
    // Unlike pickImage, a dialog error gives a fixed text without its details.
    try {
        path = pickOne(QStringLiteral("Chọn tệp"), {});
    } catch (const std::exception&) {
        Q_EMIT feedback(kFilePickFailed, kPickFeedbackMs);
        return;
    }
    if (!path)
        return;
    // The file's bytes are taken as read, with no quality step, and the type is left unset.
    LocalAttachmentRead read = readLocalAttachment(QUrl::fromLocalFile(*path));
    if (!read.item) {
        Q_EMIT feedback(kFileUnreadable, kPickFeedbackMs);
        return;
    }
    set({.bytes = std::move(read.item->bytes), .name = read.item->fileName, .mimeType = std::nullopt});
}

} // namespace tessaly::features::chat
