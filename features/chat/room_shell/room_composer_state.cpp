/*
 * Holds the composer's text and its reply or edit target, and keeps them in step with the room's
 * draft session. bindDraft() creates the session, whose callbacks read the screen's messages and
 * set the reply target; reset() drops it along with text and targets. Starting a reply ends an
 * edit and the other way round, and the session, if there is one, is told before the target here
 * changes.
 */
#include "features/chat/room_shell/room_composer_state.h"

#include "core/matrix/matrix_service.h"
#include "core/media/pending_media_message.h"
#include "core/rooms/timeline/timeline_visibility.h"
#include "features/chat/composer/bind_composer_draft.h"
#include "features/chat/room_shell/chat_detail_controller.h"
#include "features/chat/room_shell/chat_room_shortcuts.h"
#include "features/chat/room_shell/timeline_rows.h"

#include <QPointer>

namespace tessaly::features::chat {
namespace {

using core::PendingMediaMessage;
using core::TimelineMessage;

QVariantMap messageMap(const std::optional<TimelineMessage>& message)
{
    if (!message)
        return {};
    return {{QStringLiteral("eventId"), message->eventId},
            {QStringLiteral("senderId"), message->senderId},
            {QStringLiteral("senderName"), message->senderName},
            {QStringLiteral("body"), stripReplyFallbackAndHtml(message->body)},
            {QStringLiteral("isMe"), message->isMe},
            {QStringLiteral("isMedia"), isMediaMessage(*message)},
            {QStringLiteral("isVideo"), message->type == core::MessageType::video},
            {QStringLiteral("fileName"), message->filename.value_or(QString())}};
}

} // namespace

RoomComposerState::RoomComposerState(ChatDetailController& screen) : screen_(screen)
{
    connect(&text_, &TextEditingController::changed, this, &RoomComposerState::textChanged);
}

RoomComposerState::~RoomComposerState()
{
    // Members are destroyed in reverse order, so the session also goes before text_, which it was
    // bound to.
    if (draft_)
        draft_->dispose();
}

QVariantMap RoomComposerState::replyingTo() const
{
    return messageMap(replyingTo_);
}

QVariantMap RoomComposerState::editingMessage() const
{
    return messageMap(editing_);
}

void RoomComposerState::setText(const QString& text)
{
    // Stops a two-way binding from writing its own value back, which would throw the cursor to the
    // end while the user types in the middle.
    if (text == text_.text())
        return;
    TextEditingValue value = text_.value();
    value.text = text;
    // The old selection and composing range may lie beyond the new text, so the cursor goes to its
    // end, at 5 for "hello", and composing is cleared.
    value.selection = TextRange::collapsed(static_cast<int>(text.size()));
    value.composing = {};
    text_.setValue(std::move(value));
}

void RoomComposerState::disposeDraft()
{
    if (!draft_)
        return;
    draft_->dispose();
    draft_.reset();
}

void RoomComposerState::bindDraft()
{
    // An active session is kept, so repeated calls are harmless to it; one that is no longer
    // active is disposed of and replaced.
    if (draft_ && draft_->isActive())
        return;
    disposeDraft();
    core::MatrixService* matrix = screen_.session();
    if (matrix && !screen_.roomId().isEmpty()) {
        // The callbacks hold a guarded pointer and a copy of the room id, so they can run after
        // this object is gone or the screen has moved on. The second one then answers false, and
        // the message list reads empty once the object is gone.
        QPointer<RoomComposerState> self(this);
        const QString room = screen_.roomId();
        draft_ = bindComposerDraft(
            text_, [self] { return !self.isNull(); }, [self, room] { return self && self->screen_.roomId() == room; },
            [self] { return self ? self->screen_.messages() : std::vector<TimelineMessage>(); },
            [self](std::optional<TimelineMessage> message) {
                if (!self)
                    return;
                self->replyingTo_ = std::move(message);
                Q_EMIT self->targetsChanged();
            },
            room, *matrix);
    }
    Q_EMIT draftSessionChanged();
}

void RoomComposerState::reset()
{
    // The session goes before the text is emptied; otherwise it could take the emptying for the
    // user's own change to the old room's draft. No new session is made here, that is left to
    // bindDraft().
    if (draft_) {
        disposeDraft();
        Q_EMIT draftSessionChanged();
    }
    text_.setText(QString());
    replyingTo_.reset();
    editing_.reset();
    Q_EMIT targetsChanged();
}

void RoomComposerState::setReplyingTo(const QString& eventId)
{
    const std::optional<TimelineMessage> message = screen_.messageById(eventId);
    // Pending uploads carry local ids and cannot be replied to; an unknown id is ignored just the
    // same, without touching the present target.
    if (!message || !core::canReplyTo(*message) || PendingMediaMessage::isLocalId(message->eventId))
        return;
    if (draft_) {
        draft_->setEditing(false);
        draft_->setReply(message->eventId);
    }
    replyingTo_ = message;
    editing_.reset();
    Q_EMIT targetsChanged();
    Q_EMIT focusRequested();
}

void RoomComposerState::setEditing(const QString& eventId)
{
    const std::optional<TimelineMessage> message = screen_.messageById(eventId);
    if (!message || !message->isMe || PendingMediaMessage::isLocalId(message->eventId))
        return;
    // Comes before setText() below, so that the session already knows an edit is running when the
    // message's body replaces the user's text.
    if (draft_)
        draft_->setEditing(true);
    editing_ = message;
    replyingTo_.reset();
    text_.setText(stripReplyFallbackAndHtml(message->body));
    Q_EMIT targetsChanged();
    Q_EMIT focusRequested();
}

void RoomComposerState::editMyLastMessage()
{
    // editing_ is tested besides the text because the user may have emptied the text of a running
    // edit, which must not be swapped for another.
    if (!text_.text().isEmpty() || editing_ || screen_.messages().empty())
        return;
    // setEditing() looks the message up again by id and applies its own checks, so a message with
    // a local id is still refused.
    if (const std::optional<TimelineMessage> message = lastOwnEditableMessage(screen_.messages()))
        setEditing(message->eventId);
}

void RoomComposerState::clearReplyingTo()
{
    if (draft_)
        draft_->setReply(std::nullopt);
    replyingTo_.reset();
    Q_EMIT targetsChanged();
}

// Drops only the target; the text in the composer stays and has to be cleared separately.
void RoomComposerState::clearEditing()
{
    if (draft_)
        draft_->setEditing(false);
    editing_.reset();
    Q_EMIT targetsChanged();
}

// Goes through both methods so that the session hears of each; targetsChanged is therefore emitted
// twice.
void RoomComposerState::clearReplyEdit()
{
    clearReplyingTo();
    clearEditing();
}

} // namespace tessaly::features::chat
