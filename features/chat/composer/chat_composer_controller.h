#pragma once

#include "features/chat/composer/draft_send_preparation.h"
#include "features/chat/composer/mention_suggestion_state.h"
#include "features/chat/composer/text_editing_controller.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QTimer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <chrono>
#include <memory>
#include <optional>

namespace tessaly::features::chat {

class ComposerDraftSession;

// The room composer: its text, the keys of its field, formatting, emoji and
// mentions, and the sending of what was typed. The screen gives it the room,
// the reply and edit targets, the draft-bound text and the draft session;
// what the screen must change after a send it is told by signals.
class ChatComposerController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString roomId READ roomId WRITE setRoomId NOTIFY roomIdChanged)
    Q_PROPERTY(QString replyEventId READ replyEventId WRITE setReplyEventId NOTIFY targetsChanged)
    Q_PROPERTY(QString editEventId READ editEventId WRITE setEditEventId NOTIFY targetsChanged)
    Q_PROPERTY(QObject* textSource READ textSource WRITE setTextSource NOTIFY textSourceChanged)
    Q_PROPERTY(QObject* draftSession READ draftSession WRITE setDraftSession NOTIFY draftSessionChanged)
    Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY viewChanged)
    Q_PROPERTY(QString languageCode MEMBER languageCode_ NOTIFY roomStateChanged)
    Q_PROPERTY(QString text READ text NOTIFY valueChanged)
    Q_PROPERTY(int selectionStart READ selectionStart NOTIFY valueChanged)
    Q_PROPERTY(int selectionEnd READ selectionEnd NOTIFY valueChanged)
    Q_PROPERTY(bool hasContent READ hasContent NOTIFY hasContentChanged)
    Q_PROPERTY(bool isSending READ isSending NOTIFY sendingChanged)
    Q_PROPERTY(bool isSendingMedia READ isSendingMedia WRITE setSendingMedia NOTIFY sendingChanged)
    Q_PROPERTY(bool peerUnavailable READ peerUnavailable NOTIFY roomStateChanged)
    Q_PROPERTY(bool isInvite READ isInvite NOTIFY roomStateChanged)
    Q_PROPERTY(QString wideHint READ wideHint NOTIFY roomStateChanged)
    Q_PROPERTY(bool mentionOpen READ mentionOpen NOTIFY mentionChanged)
    Q_PROPERTY(QVariantList mentionCandidates READ mentionCandidates NOTIFY mentionChanged)
    Q_PROPERTY(int mentionSelectedIndex READ mentionSelectedIndex NOTIFY mentionChanged)
    Q_PROPERTY(QStringList quickMessages READ quickMessages CONSTANT)
    Q_PROPERTY(QStringList emojiList READ emojiList CONSTANT)
public:
    static constexpr int kMentionDebounceMs = 120;

    explicit ChatComposerController(QObject* parent = nullptr);
    ~ChatComposerController() override;

    const QString& roomId() const { return roomId_; }
    void setRoomId(const QString& roomId);
    const QString& replyEventId() const { return replyEventId_; }
    void setReplyEventId(const QString& id);
    const QString& editEventId() const { return editEventId_; }
    void setEditEventId(const QString& id);
    QObject* textSource() const { return text_; }
    // Without one the composer keeps a text of its own.
    void setTextSource(QObject* source);
    QObject* draftSession() const;
    void setDraftSession(QObject* session);

    QQuickItem* view() const { return view_; }
    // Where the failure snack bars show: the messenger around this item.
    void setView(QQuickItem* view);

    TextEditingController& controller() { return *text_; }
    const QString& text() const { return text_->text(); }
    int selectionStart() const { return text_->value().selection.start; }
    int selectionEnd() const { return text_->value().selection.end; }
    bool hasContent() const { return hasContent_; }
    bool isSending() const { return isSending_; }
    bool isSendingMedia() const { return isSendingMedia_; }
    // A Return pressed while the previous text was in flight; its text goes once that send succeeded.
    bool returnWaiting() const { return waitingText_.has_value(); }
    void setSendingMedia(bool sending);
    bool peerUnavailable() const { return peerUnavailable_; }
    bool isInvite() const { return isInvite_; }
    QString wideHint() const;
    bool mentionOpen() const { return mention_.hasCandidates(); }
    QVariantList mentionCandidates() const;
    int mentionSelectedIndex() const { return mention_.selectedIndex; }
    const MentionSuggestionState& mention() const { return mention_; }
    static QStringList quickMessages();
    // The fixed ones, then the user's own saved from his messages.
    Q_INVOKABLE QStringList quickMessagesWithSaved() const;
    static QStringList emojiList();

    // What the field shows now, after the user typed or moved the caret.
    Q_INVOKABLE void setFieldValue(const QString& text, int selectionStart, int selectionEnd);
    // Whether the key was taken: the mention keys first, then Enter sends or
    // starts a new line. Keys while an input method composes are left to it.
    Q_INVOKABLE bool handleKey(int key, int modifiers, bool composing);
    Q_INVOKABLE void sendMessage();
    Q_INVOKABLE void sendQuickLike();
    Q_INVOKABLE void sendStandaloneText(const QString& text);
    Q_INVOKABLE void applyMarkdownFormatting(const QString& prefix, const QString& suffix);
    Q_INVOKABLE void applyLinePrefix(const QString& prefix);
    Q_INVOKABLE void insertEmoji(const QString& emoji);
    Q_INVOKABLE void selectMention(const QString& name);
    // Leaves edit mode: the composer empties, the draft stops being frozen.
    Q_INVOKABLE void clearEdit();
    // The draft keeps no reply target any more.
    Q_INVOKABLE void clearReply();
    // The mention list as the text before the caret asks for it now.
    void checkMentionInput();

    void setDraftTimeLimitForTesting(std::chrono::milliseconds limit) { draftTimeLimit_ = limit; }
    // The send of a run; done when it ends, whatever the outcome.
    QCoro::Task<void> send();

Q_SIGNALS:
    void roomIdChanged();
    void targetsChanged();
    void textSourceChanged();
    void draftSessionChanged();
    void viewChanged();
    void valueChanged();
    void hasContentChanged();
    void sendingChanged();
    void roomStateChanged();
    void mentionChanged();
    // After the echo of a send, for the screen.
    void replyCleared();
    void editCleared();
    void scrollToBottomRequested();
    void typingStopRequested();
    void focusRequested();

private:
    struct SendRun;
    void bindText(TextEditingController* controller);
    void textChanged();
    void refreshRoomState();
    void setMention(MentionSuggestionState state);
    void showFailure(const QString& message);
    void showNotice(const QString& message);
    // Return while a text is in flight: said so, and kept for after it.
    void waitForReturn();
    void sendWaitingReturn(bool previousSent);
    void handleEcho(const std::shared_ptr<SendRun>& run);
    bool isCurrent(const SendRun& run) const;
    static QCoro::Task<void> sendPlain(QPointer<ChatComposerController> self, QString roomId, QString text,
                                       bool quickLike);

    QString roomId_;
    QString replyEventId_;
    QString editEventId_;
    TextEditingController own_;
    QPointer<TextEditingController> text_;
    QPointer<ComposerDraftSession> draft_;
    QPointer<QQuickItem> view_;
    QString languageCode_;
    QString chatName_;
    bool hasContent_ = false;
    bool isSending_ = false;
    bool isSendingMedia_ = false;
    bool peerUnavailable_ = false;
    bool isInvite_ = false;
    bool replacingEmoticon_ = false;
    std::optional<QString> waitingText_;
    MentionSuggestionState mention_;
    QTimer mentionTimer_;
    std::chrono::milliseconds draftTimeLimit_ = DraftSendPreparation::kTimeLimit;
    QMetaObject::Connection textConnection_;
};

} // namespace tessaly::features::chat
