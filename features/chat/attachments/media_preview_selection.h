#pragma once

#include "core/media/media_upload_mode.h"
#include "features/chat/attachments/media_preview_item.h"

#include <QList>
#include <QString>
#include <optional>

namespace tessaly::features::chat {

// What the pre-send preview hands back when the user sends: the items left,
// in their order, each with its caption, the trimmed caption of the item on
// display and the upload mode chosen for this send.
struct MediaPreviewResult {
    QList<MediaPreviewItem> items;
    QString caption;
    core::MediaUploadMode uploadMode = core::MediaUploadMode::autoOptimize;
};

// "1023 B", "1.0 KB", "1.00 MB".
QString formattedSize(qint64 sizeBytes);

// The preview's own copy of the picked items and the one on display. The
// caption field's text travels with each step: the item left keeps it
// (trimmed), the item shown gives back its own.
class MediaPreviewSelection {
public:
    explicit MediaPreviewSelection(QList<MediaPreviewItem> items) : items_(std::move(items)) {}

    const QList<MediaPreviewItem>& items() const { return items_; }
    int current() const { return current_; }
    bool isEmpty() const { return items_.isEmpty(); }

    // The caption field's first text: the initial caption when given, else the first item's.
    QString openingCaption(const std::optional<QString>& initialCaption) const;
    // Shows another item; its caption comes back, none when nothing changed.
    std::optional<QString> show(int index, const QString& captionText);
    // Removes the item on display with its caption; the caption of the item
    // now on display, none when no item is left.
    std::optional<QString> removeCurrent();
    // The result of sending with the caption field's text; none without items.
    std::optional<MediaPreviewResult> submit(const QString& captionText, core::MediaUploadMode mode);

private:
    QList<MediaPreviewItem> items_;
    int current_ = 0;
};

} // namespace tessaly::features::chat
