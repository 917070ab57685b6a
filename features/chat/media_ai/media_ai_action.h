#pragma once

#include <QList>
#include <QString>

namespace tessaly::features::chat {

enum class MediaAiAction { describeImage, ocrDocument, summarizeContent, askQuestion };

// What of a file can reach the AI: the image itself, its text, or only its name.
enum class MediaAiInputKind { image, text, other };

// The action's name, as keys and diagnostics spell it.
QString mediaAiActionName(MediaAiAction action);
// The title the sheets show for it.
QString mediaAiActionTitle(MediaAiAction action);
// The line under the title in the action sheet.
QString mediaAiActionSubtitle(MediaAiAction action);
// The app icon of its row.
QString mediaAiActionIcon(MediaAiAction action);

MediaAiInputKind mediaAiInputKind(const QString& mimeType, const QString& fileName);
// The actions whose input reaches the AI for that kind of file, in order.
QList<MediaAiAction> offeredMediaAiActions(MediaAiInputKind kind);

} // namespace tessaly::features::chat
