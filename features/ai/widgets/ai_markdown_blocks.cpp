/*
 * Puts a code block's text on the system clipboard and confirms it with a one-second message in
 * the nearest snack bar.
 */
#include "features/ai/widgets/ai_markdown_blocks.h"

#include "shared/widgets/feedback/snack_bar_messenger.h"

#include <QClipboard>
#include <QGuiApplication>

namespace tessaly::features::ai {

const QString AiMarkdownBlocks::kCopiedMessage = QStringLiteral("Đã sao chép đoạn mã!");

void AiMarkdownBlocks::copyCode(QQuickItem* context, const QString& code) const
{
    QGuiApplication::clipboard()->setText(code);
    // Without a snack bar near the context, the copy still stands but no message appears.
    if (widgets::SnackBarMessenger* messenger = widgets::SnackBarMessenger::nearest(context)) {
        messenger->hideCurrent();
        messenger->showSnackBar({.message = kCopiedMessage, .duration = std::chrono::seconds(1)});
    }
}

} // namespace tessaly::features::ai
