/*
 * Holds the preview's items and moves caption text between the caption field and the item on
 * display. While the list has items, current_ is a valid index, and show and removeCurrent
 * preserve that. Field text reaches an item through show or submit.
 */
#include "features/chat/attachments/media_preview_selection.h"

namespace tessaly::features::chat {

QString formattedSize(qint64 sizeBytes)
{
    // The unit is chosen before rounding: 1536 gives "1.5 KB", and 1048575 still gives "1024.0
    // KB".
    if (sizeBytes < 1024)
        return QString::number(sizeBytes) + QStringLiteral(" B");
    if (sizeBytes >= 1024 * 1024)
        return QString::number(double(sizeBytes) / (1024.0 * 1024.0), 'f', 2) + QStringLiteral(" MB");
    return QString::number(double(sizeBytes) / 1024.0, 'f', 1) + QStringLiteral(" KB");
}

QString MediaPreviewSelection::openingCaption(const std::optional<QString>& initialCaption) const
{
    if (initialCaption)
        return *initialCaption;
    return items_.isEmpty() ? QString() : items_.front().caption;
}

std::optional<QString> MediaPreviewSelection::show(int index, const QString& captionText)
{
    // No index passes this check on an empty list, so items_[current_] is not touched then.
    if (index == current_ || index < 0 || index >= items_.size())
        return std::nullopt;
    items_[current_].caption = captionText.trimmed();
    current_ = index;
    return items_[current_].caption;
}

std::optional<QString> MediaPreviewSelection::removeCurrent()
{
    if (items_.isEmpty())
        return std::nullopt;
    items_.removeAt(current_);
    if (items_.isEmpty())
        return std::nullopt;
    // The next item slides into the freed index; removing the last of three leaves two, and
    // current_ goes from 2 to 1.
    current_ = std::min(current_, int(items_.size()) - 1);
    return items_[current_].caption;
}

std::optional<MediaPreviewResult> MediaPreviewSelection::submit(const QString& captionText,
                                                                core::MediaUploadMode mode)
{
    if (items_.isEmpty())
        return std::nullopt;
    const QString caption = captionText.trimmed();
    items_[current_].caption = caption;
    return MediaPreviewResult{.items = items_, .caption = caption, .uploadMode = mode};
}

} // namespace tessaly::features::chat
