/*
 * Runs the life of one attachment preview, from opening through paging, removal and mode changes
 * to sending or cancelling. previewAndSend starts openPreview, which checks the session, waits for
 * the user's stored upload mode, checks again and only then fills preview_. That optional is the
 * state the other methods share: while it is empty they change nothing and return defaults or the
 * caller's own text. confirmPreview moves the preview out, closes it and starts sendMediaItemsNow;
 * cancelPreview simply drops it.
 */
#include "chat_attachment_controller.h"

#include "core/matrix/matrix_service.h"
#include "core/media/media_upload_mode_store.h"
#include "core/rooms/matrix_room_service.h"
#include "core/services/guarded_zone.h"

#include <QBuffer>
#include <QDebug>
#include <QImageReader>
#include <QPointer>

namespace tessaly::features::chat {

namespace {

// Why the picture's bytes do not decode; none when they do.
std::optional<QString> decodeError(const QByteArray& bytes)
{
    // QBuffer wants a pointer to a non-const array. The copy is cheap, as QByteArray shares its
    // data until one side is written.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Decodes the whole picture instead of looking only at its header, so the cost grows with the
    // picture. errorString describes this read and is taken only after it failed.
    if (!reader.read().isNull())
        return std::nullopt;
    return reader.errorString();
}

// One item as the dialog draws it. A picture that does not decode gets no
// source, so the dialog shows its notice; it is sent all the same.
QVariantMap previewRow(const MediaPreviewItem& item)
{
    // The source starts out empty, so both early returns below leave a row without a picture.
    QVariantMap row{{QStringLiteral("name"), item.fileName},
                    {QStringLiteral("mimeType"), item.mimeType},
                    {QStringLiteral("sizeBytes"), item.sizeBytes},
                    {QStringLiteral("formattedSize"), formattedSize(item.sizeBytes)},
                    {QStringLiteral("isImage"), item.isImage},
                    {QStringLiteral("isVideo"), item.isVideo},
                    {QStringLiteral("source"), QString()}};
    if (!item.isImage)
        return row;
    if (const std::optional<QString> error = decodeError(item.bytes)) {
        QString line = QStringLiteral("🖼️ [MediaPreview] Không dựng được ảnh ");
        line += item.fileName;
        line += QStringLiteral(" (");
        line += item.mimeType;
        line += QStringLiteral(", ");
        line += QString::number(item.sizeBytes);
        line += QStringLiteral(" B): ");
        line += *error;
        qInfo().noquote() << line;
        return row;
    }
    // The image reader tells the format from the bytes.
    row.insert(QStringLiteral("source"),
               QString(QStringLiteral("data:application/octet-stream;base64,") + QString::fromLatin1(item.bytes.toBase64())));
    // The row now holds the picture a second time, as text. Base64 turns 3,000,000 bytes into
    // 4,000,000 characters, which take about 8,000,000 bytes in a QString.
    return row;
}

} // namespace

int ChatAttachmentController::previewUploadMode() const
{
    return int(preview_ ? preview_->uploadMode : core::MediaUploadMode::autoOptimize);
}

void ChatAttachmentController::setPreviewUploadMode(int mode)
{
    // The limit comes from the enum's table of names: with three names, 0 to 2 would pass and 3
    // would be refused. The cast below relies on the enumerators counting up from 0 without gaps.
    constexpr int modes = int(core::EnumNames<core::MediaUploadMode>::names.size());
    if (!preview_ || mode < 0 || mode >= modes || int(preview_->uploadMode) == mode)
        return;
    preview_->uploadMode = core::MediaUploadMode(mode);
    Q_EMIT previewUploadModeChanged();
}

void ChatAttachmentController::previewAndSend(QList<MediaPreviewItem> items, core::MediaSendIntent intent,
                                              QString roomId)
{
    // The arguments move into the coroutine's own parameters, since it suspends and goes on after
    // this call has returned.
    core::spawn(openPreview(std::move(items), std::move(intent), std::move(roomId)));
}

QCoro::Task<void> ChatAttachmentController::openPreview(QList<MediaPreviewItem> items, core::MediaSendIntent intent,
                                                        QString roomId)
{
    // One preview at a time, as one dialog shows it.
    if (items.isEmpty() || preview_ || intent.roomId() != roomId || !checkIntent(intent))
        co_return;
    QPointer<ChatAttachmentController> self(this);
    // The room id stands in when there is no room service yet, the room is unknown or its name is
    // empty.
    QString label = roomId;
    if (core::MatrixRoomService* rooms = core::MatrixRoomService::existing())
        if (const std::optional<core::RoomInfo> info = rooms->getRoomInfoById(roomId); info && !info->name.isEmpty())
            label = info->name;
    // The composer's text belongs to the room on screen, so it becomes a caption only when the
    // batch goes to that same room.
    std::optional<QString> initialCaption;
    if (roomId == roomId_ && !composerText_.trimmed().isEmpty())
        initialCaption = composerText_.trimmed();
    const QString userId = intent.userId().value_or(QString());
    // The coroutine may suspend here. The controller can be destroyed, the session can change and
    // another preview can open before it resumes.
    const core::MediaUploadMode mode = co_await core::MediaUploadModeStore::instance().loadForUser(userId);
    core::MatrixService& session = core::MatrixService::instance();
    // self comes first, because preview_ must not be read once the controller is gone. Of two
    // openings that wait together, the first to resume wins and the other ends silently.
    if (!self || preview_ || !intent.isCurrent(session, session.userId()))
        co_return;
    // Built before the items are moved into the selection. Row and item share an index, which
    // removeShownPreviewItem depends on.
    QVariantList rows;
    for (const MediaPreviewItem& item : items)
        rows.append(previewRow(item));
    preview_.emplace(PendingPreview{.selection = MediaPreviewSelection(std::move(items)),
                                    .rows = std::move(rows),
                                    .intent = intent,
                                    .roomId = roomId,
                                    .roomLabel = label,
                                    .uploadMode = mode});
    // The getters read preview_, so the signals follow its assignment. previewRequested comes
    // last, when the properties have already announced their new values.
    Q_EMIT previewChanged();
    Q_EMIT previewIndexChanged();
    Q_EMIT previewUploadModeChanged();
    Q_EMIT previewRequested(preview_->selection.openingCaption(initialCaption));
}

QString ChatAttachmentController::showPreviewItem(int index, const QString& captionText)
{
    if (!preview_)
        return captionText;
    const std::optional<QString> caption = preview_->selection.show(index, captionText);
    // No value means the step was refused; the caption field keeps the text it had.
    if (!caption)
        return captionText;
    Q_EMIT previewIndexChanged();
    return *caption;
}

QString ChatAttachmentController::removeShownPreviewItem()
{
    if (!preview_)
        return {};
    // Read before the removal, which may change the current index. With item 1 of three on
    // display, row 1 must go too, to keep rows and items aligned.
    const int index = preview_->selection.current();
    const std::optional<QString> caption = preview_->selection.removeCurrent();
    if (!caption) {
        // The last item went: the preview ends with nothing sent.
        cancelPreview();
        return {};
    }
    preview_->rows.removeAt(index);
    Q_EMIT previewChanged();
    Q_EMIT previewIndexChanged();
    return *caption;
}

void ChatAttachmentController::cancelPreview()
{
    if (!preview_)
        return;
    preview_.reset();
    Q_EMIT previewChanged();
}

void ChatAttachmentController::confirmPreview(const QString& captionText)
{
    if (!preview_)
        return;
    const std::optional<MediaPreviewResult> result = preview_->selection.submit(captionText, preview_->uploadMode);
    // Without a result the preview stays open and unchanged in preview_.
    if (!result)
        return;
    // Moved out before the reset, because the intent and room are still needed. The preview closes
    // before the session check, so after a session change the items are dropped and the user is
    // asked to choose again.
    PendingPreview preview = std::move(*preview_);
    preview_.reset();
    Q_EMIT previewChanged();
    if (!checkIntent(preview.intent))
        return;
    // Uses the preview's own room rather than roomId_, so a room switch while the preview was open
    // does not redirect the batch.
    core::spawn(sendMediaItemsNow(result->items, result->caption, preview.intent, preview.roomId, result->uploadMode));
}

} // namespace tessaly::features::chat
