/*
 * Joins a chat screen controller and a composer controller as one object a test can drive without
 * views. The text source is handed over once at construction, while room and draft session follow
 * by signal. Opening a room sets its id first, completes the screen on the first call alone, then
 * waits for the draft before reading the field.
 */
#include "tests/core/rooms/media/room_screen_composer.h"

#include "features/chat/composer/composer_draft_session.h"

namespace tessaly::testing {

using features::chat::ComposerDraftSession;

RoomScreenComposer::RoomScreenComposer() : screen_(providers_)
{
    features::chat::RoomComposerState& state = *screen_.composer();
    composer_.setTextSource(state.textSource());
    QObject::connect(&screen_, &features::chat::ChatDetailController::roomIdChanged, &composer_,
                     [this] { composer_.setRoomId(screen_.roomId()); });
    QObject::connect(&state, &features::chat::RoomComposerState::draftSessionChanged, &composer_,
                     [this, &state] { composer_.setDraftSession(state.draftSession()); });
}

QCoro::Task<QString> RoomScreenComposer::open(QString roomId)
{
    screen_.setRoomId(roomId);
    if (!shown_) {
        shown_ = true;
        screen_.componentComplete();
    }
    // The cast gives null when no draft session of this type is set; the text is then returned
    // without a wait.
    if (auto* draft = qobject_cast<ComposerDraftSession*>(screen_.composer()->draftSession()))
        co_await draft->ready();
    co_return composer_.text();
}

void RoomScreenComposer::type(const QString& text)
{
    const int end = static_cast<int>(text.size());
    composer_.setFieldValue(text, end, end);
}

void RoomScreenComposer::pressReturn()
{
    composer_.handleKey(Qt::Key_Return, Qt::NoModifier, false);
}

bool RoomScreenComposer::busy() const
{
    return composer_.isSending() || composer_.returnWaiting();
}

} // namespace tessaly::testing
