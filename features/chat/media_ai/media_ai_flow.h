#pragma once

#include "features/chat/media_ai/ai_room_consent_gate.h"
#include "features/chat/media_ai/media_ai_service.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <chrono>
#include <optional>

namespace tessaly::features::chat {

// The view through which the media AI flow asks and shows.
class MediaAiFlowView : public MediaAiConsentView {
public:
    // The chosen action among those offered, none when the sheet was dismissed.
    virtual QCoro::Task<std::optional<MediaAiAction>> showActionSheet(QString fileName,
                                                                       QList<MediaAiAction> actions) = 0;
    // The trimmed question, none when cancelled or empty.
    virtual QCoro::Task<std::optional<QString>> promptUserForQuestion() = 0;
    // Completes when the result sheet closes.
    virtual QCoro::Task<void> showResultSheet(MediaAiRequest request) = 0;
    virtual void showSnackBar(const QString& text, std::chrono::milliseconds duration) = 0;
};

// Asking the AI about a file of a room: consent, the action, the question,
// the decrypted file and the streamed answer.
class MediaAiFlow {
public:
    MediaAiFlow() = delete;

    static const QString kLoadingText;
    static const QString kUndecryptableText;

    // Completes when the result sheet closed or the flow was abandoned. The
    // decrypted file stays in memory: no plain copy is written.
    static QCoro::Task<void> startFlow(MediaAiFlowView& view, QString eventId, QString fileName, bool isEncrypted,
                                       QString roomId, std::optional<QString> mimeType = std::nullopt);
};

} // namespace tessaly::features::chat
