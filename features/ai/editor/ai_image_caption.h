#pragma once

#include "core/ai/ai_chat_stream.h"
#include "core/ai/ai_config.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

namespace tessaly::core {
class DirectAIClient;
}

namespace tessaly::features::ai {

// A caption to post with a photo and an alt text for blind readers, both in Vietnamese.
struct AIImageCaption {
    QString caption;
    QString altText;

    static QString prompt();
    // Labelled lines win; an answer without any is the caption as a whole.
    static AIImageCaption parse(const QString& answer);
    // Through the chat client's fallback chain; an empty answer raises
    // AIImageEditException, a failing chain its AiRequestException.
    static QCoro::Task<AIImageCaption> generate(core::DirectAIClient& client, core::AIConfig config, QByteArray jpeg,
                                                core::AiFallbackHandler onFallback = {});
};

} // namespace tessaly::features::ai
