#pragma once

#include "features/ai/editor/ai_image_edit_target.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <chrono>
#include <memory>

namespace tessaly::core {
class AiHttpClient;
class DirectAIClient;
} // namespace tessaly::core

namespace tessaly::features::ai {

// Sends one JPEG and a prompt to an image model and gives back its picture.
class AIImageEditService {
public:
    // Made on first use over its own usage-recording client; never released.
    static AIImageEditService& instance();

    explicit AIImageEditService(std::shared_ptr<core::AiHttpClient> httpClient);
    ~AIImageEditService();
    AIImageEditService(const AIImageEditService&) = delete;
    AIImageEditService& operator=(const AIImageEditService&) = delete;

    // For the response head, and again for the body.
    std::chrono::milliseconds requestTimeout{std::chrono::seconds(180)};

    // The bytes exactly as the provider sent them; every failure is an
    // AIImageEditException with the user's text.
    QCoro::Task<QByteArray> edit(QByteArray jpeg, QString model, QString prompt, AIImageEditTarget target);

private:
    QCoro::Task<QByteArray> editOpenAI(QByteArray jpeg, QString model, QString prompt, AIImageEditTarget target);
    QCoro::Task<QByteArray> editGemini(QByteArray jpeg, QString model, QString prompt, AIImageEditTarget target);

    std::unique_ptr<core::DirectAIClient> client_;
};

} // namespace tessaly::features::ai
