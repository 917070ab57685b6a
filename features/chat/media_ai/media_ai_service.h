#pragma once

#include "features/chat/media_ai/direct_ai_client.h"
#include "features/chat/media_ai/media_ai_action.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

namespace tessaly::features::chat {

class MediaAiConsentStore;

// A downloaded, decrypted file of a room and what the user asks of it.
struct MediaAiRequest {
    MediaAiAction action = MediaAiAction::describeImage;
    QByteArray bytes;
    QString fileName;
    bool isEncrypted = false;
    QString mimeType;
    QString roomId;
    std::optional<QString> question;
};

// Runs one AI analysis of a room's file: checks the size limit, the room's
// consent and that the action's input reaches the AI, shrinks large images,
// writes the instruction and streams the answer from the AI client.
class MediaAiService {
public:
    static constexpr qint64 kMaxPayloadBytes = 20 * 1024 * 1024;
    static constexpr qsizetype kOptimizeFromBytes = 256000;
    static constexpr int kMaxImageSide = 1280;
    static constexpr int kJpegQuality = 82;

    explicit MediaAiService(MediaAiConsentStore& consent);
    static MediaAiService& instance();

    // The answer's pieces in order; the stream raises the failed precondition
    // or the request's error. In an encrypted room only the configured
    // provider is asked, the one the user consented to.
    std::shared_ptr<AiTextStream> executeStreaming(MediaAiRequest request);

    // Smaller JPEG bytes for a large image, else the bytes as given.
    static QByteArray optimizeImageForAi(const QByteArray& bytes);
    static QList<DirectAIMessage> buildMessages(MediaAiAction action, const QByteArray& bytes, const QString& fileName,
                                                const QString& mimeType, const std::optional<QString>& question);
    // Raises before anything is sent.
    void validatePreconditions(const MediaAiRequest& request) const;
    static void logDiagnostic(const QString& action, qint64 size, const QString& mimeType, const QString& status);

private:
    MediaAiConsentStore& consent_;
};

} // namespace tessaly::features::chat
