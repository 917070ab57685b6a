#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace tessaly::core {
enum class MessageSpeechResult;
}

namespace tessaly::features::chat {

class MessageActionsController;

// A message's text and details: its event details, the text to select or
// copy, reading it aloud and keeping it as a quick template.
class MessageReading : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The reading part of a MessageActionsController.")

public:
    explicit MessageReading(MessageActionsController& actions);

    // Event id, sender, time, type and raw body.
    Q_INVOKABLE QVariantMap eventDetails(const QString& eventId) const;
    // "" when there is nothing to select.
    Q_INVOKABLE QString selectableText(const QString& eventId) const;
    // Copies and tells the user on a snack bar, or a toast when asToast.
    Q_INVOKABLE void copyText(const QString& text, const QString& notice, bool asToast);
    Q_INVOKABLE void speak(const QString& eventId);
    Q_INVOKABLE void stopSpeaking();
    Q_INVOKABLE void saveTemplate(const QString& eventId);

private:
    static void tellSpeaking(MessageActionsController& actions, core::MessageSpeechResult result, const QString& text);

    MessageActionsController& actions_;
};

} // namespace tessaly::features::chat
