#pragma once

#include "core/rooms/timeline/timeline_message.h"
#include "features/chat/composer/composer_draft_session.h"
#include "features/chat/composer/text_editing_controller.h"

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

namespace tessaly::features::chat {

class ChatDetailController;

// The room screen's composer: the text the room's draft keeps and the
// message it replies to or edits. A message's map reads empty for none.
class RoomComposerState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The composer of a ChatDetailController.")
    Q_PROPERTY(QVariantMap replyingTo READ replyingTo NOTIFY targetsChanged)
    Q_PROPERTY(QVariantMap editingMessage READ editingMessage NOTIFY targetsChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    // The composer's text, which the draft session keeps.
    Q_PROPERTY(QObject* textSource READ textSource CONSTANT)
    Q_PROPERTY(QObject* draftSession READ draftSession NOTIFY draftSessionChanged)

public:
    explicit RoomComposerState(ChatDetailController& screen);
    ~RoomComposerState() override;

    QVariantMap replyingTo() const;
    QVariantMap editingMessage() const;
    QString text() const { return text_.text(); }
    void setText(const QString& text);
    QObject* textSource() { return &text_; }
    QObject* draftSession() const { return draft_.get(); }

    Q_INVOKABLE void setReplyingTo(const QString& eventId);
    Q_INVOKABLE void setEditing(const QString& eventId);
    // Each ends only its own target: a sent reply must not end an edit begun meanwhile.
    Q_INVOKABLE void clearReplyingTo();
    Q_INVOKABLE void clearEditing();
    Q_INVOKABLE void clearReplyEdit();
    // With an empty composer and no edit running: edits the user's newest text message.
    Q_INVOKABLE void editMyLastMessage();

    // The screen's room draft, bound once the session can keep it.
    void bindDraft();
    // Another room: its draft is bound anew, without text or targets.
    void reset();

Q_SIGNALS:
    void targetsChanged();
    void textChanged();
    void draftSessionChanged();
    // A reply or edit started: the composer takes the focus.
    void focusRequested();

private:
    void disposeDraft();

    ChatDetailController& screen_;
    TextEditingController text_;
    std::unique_ptr<ComposerDraftSession> draft_;
    std::optional<core::TimelineMessage> replyingTo_;
    std::optional<core::TimelineMessage> editing_;
};

} // namespace tessaly::features::chat
