#pragma once

#include "features/chat/media_ai/media_ai_consent.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <optional>

namespace tessaly::features::chat {

// The view that asks for consent.
class MediaAiConsentView {
public:
    virtual ~MediaAiConsentView() = default;
    // The view's object: work that resumes after it was destroyed touches nothing.
    virtual QObject* viewObject() = 0;
    virtual bool isMounted() const = 0;
    // Opens the consent dialog with the message, else its default text; none
    // when it was closed without a choice.
    virtual QCoro::Task<std::optional<MediaAiConsentChoice>> showConsentModal(std::optional<QString> message) = 0;
};

// Asks for the room's consent when the room's AI tools need one.
class AiRoomConsentGate {
public:
    AiRoomConsentGate() = delete;

    static const QString kMessage;

    // True when the AI action may proceed.
    static QCoro::Task<bool> ensure(MediaAiConsentView& view, bool isEncrypted, QString roomId);
    // Without a view to ask through, only a consent given before counts.
    static QCoro::Task<bool> ensure(MediaAiConsentView* view, bool isEncrypted, QString roomId);
    // Shows the modal while the view is there and records a given consent;
    // whether one was given.
    static QCoro::Task<bool> ask(MediaAiConsentView& view, QString roomId, std::optional<QString> message);
};

} // namespace tessaly::features::chat
