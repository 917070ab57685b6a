#pragma once

#include "core/providers/shortcut_bus_provider.h"
#include "core/rooms/timeline/timeline_message.h"
#include "platform/state/provider_container.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <vector>

namespace tessaly::features::chat {

// The newest of the messages (newest first) the user may still correct:
// their own, plain text and not recalled.
std::optional<core::TimelineMessage> lastOwnEditableMessage(const std::vector<core::TimelineMessage>& newestFirst);

// The desktop frame's chat shortcuts for the room screen: every event for
// this room, or for whichever room is shown, becomes one request to the
// screen; marking the room read it does itself.
class ChatRoomShortcuts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString roomId READ roomId WRITE setRoomId NOTIFY roomIdChanged)
public:
    explicit ChatRoomShortcuts(QObject* parent = nullptr);
    ChatRoomShortcuts(platform::ProviderContainer& providers, QObject* parent = nullptr);

    const QString& roomId() const { return roomId_; }
    void setRoomId(const QString& roomId);

Q_SIGNALS:
    void roomIdChanged();
    void focusComposerRequested();
    void uploadFileRequested();
    void voiceMessageRequested();
    void editLastMessageRequested();
    void searchRequested();
    // Both snipping shortcuts open the composer's capture sheet.
    void screenCaptureRequested();

private:
    void handle(const core::ChatShortcutEvent& event);

    QString roomId_;
    core::ChatShortcutSubscription subscription_;
};

} // namespace tessaly::features::chat
