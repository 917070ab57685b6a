#pragma once

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace tessaly::features::chat {

class ChatDetailController;

// The invitation to the room on screen: the safety banner's texts and the
// answers, each told on the screen's feedback once the server took it.
class RoomInvitation : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The invitation of a ChatDetailController.")
    Q_PROPERTY(bool isInvite READ isInvite NOTIFY changed)
    // heading, title, body, the labels and the decline confirmation's texts.
    Q_PROPERTY(QVariantMap bannerTexts READ bannerTexts NOTIFY changed)

public:
    explicit RoomInvitation(ChatDetailController& screen);

    bool isInvite() const;
    QVariantMap bannerTexts() const;

    Q_INVOKABLE void accept();
    // Call when the confirmation opens; decline compares the session.
    Q_INVOKABLE int sessionGeneration() const;
    Q_INVOKABLE void decline(int sessionGenerationAtConfirm);

Q_SIGNALS:
    void changed();
    // After a declined invitation: the frame closes the room, or the room list shows.
    void roomClosed();

private:
    ChatDetailController& screen_;
};

} // namespace tessaly::features::chat
