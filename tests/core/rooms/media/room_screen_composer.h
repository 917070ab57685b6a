#pragma once

#include "features/chat/composer/chat_composer_controller.h"
#include "features/chat/room_shell/chat_detail_controller.h"
#include "platform/state/provider_container.h"

#include <QCoroTask>
#include <QString>

namespace tessaly::testing {

// The room screen and its composer as the views bind them: the screen's
// room, draft-bound text and draft session reach the composer, and a room
// opened is a room change of the same screen, as the user makes it.
class RoomScreenComposer {
public:
    RoomScreenComposer();

    // Shows the room; done once its draft was read, with what the field then holds.
    QCoro::Task<QString> open(QString roomId);
    // The field holds the text as typed, the caret at its end.
    void type(const QString& text);
    // Return in the field, which sends or waits for the text in flight.
    void pressReturn();
    // A text in flight or one waiting for it.
    bool busy() const;

private:
    platform::ProviderContainer providers_;
    features::chat::ChatDetailController screen_;
    features::chat::ChatComposerController composer_;
    bool shown_ = false;
};

} // namespace tessaly::testing
