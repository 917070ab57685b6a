/*
 * Drives the message composer: it follows the text, offers mentions, interprets keys and sends.
 * Changes made here go through the bound text controller, whose change signal leads back to
 * textChanged. A send takes a snapshot of room, text and targets, prepares the draft, awaits the
 * room service and reports the outcome to the draft, while the echo empties the composer in
 * between. One composer send runs at a time, and a Return pressed meanwhile is remembered. Quick
 * likes and standalone texts bypass all of this.
 */
#include "chat_composer_controller.h"

#include "core/matrix/matrix_service.h"
#include "core/rooms/matrix_room_service.h"
#include "core/rooms/media/media_send_intent.h"
#include "core/rooms/sending/message_send_exception.h"
#include "core/services/chat_preferences_service.h"
#include "features/chat/composer/composer_draft_session.h"
#include "features/chat/composer/composer_editing.h"
#include "features/chat/composer/draft_send_preparation.h"
#include "features/chat/composer/emoticons.h"
#include "features/chat/message_actions/quick_template_store.h"
#include "shared/widgets/feedback/shown_error.h"
#include "shared/widgets/feedback/snack_bar_messenger.h"

#include <QDebug>
#include <functional>
#include <optional>

namespace tessaly::features::chat {

namespace {

core::MatrixRoomService& rooms()
{
    return core::MatrixRoomService::instance(core::MatrixService::instance());
}

} // namespace

// One send's own record, shared by the coroutine, the echo callback and the change tracker, since
// the controller may be gone before they finish. The user can switch room, reply or edit target
// during an await, so later steps compare the live members with these copies.
struct ChatComposerController::SendRun {
    QString roomId;
    QString rawText;
    QString transactionId;
    std::optional<core::MediaSendIntent> intent;
    QString text;
    QString editId;
    QString replyId;
    QPointer<ComposerDraftSession> draft;
    DraftSendPreparation prepared;
    // Set by any change during the send, so text that was altered and then typed back to the same
    // characters still counts as changed.
    bool composerChanged = false;
    bool echoed = false;
    // Empty while it is not known whether the message went out, and also when the send was dropped
    // before its request; the draft is then told nothing.
    std::optional<bool> outcome;
};

ChatComposerController::ChatComposerController(QObject* parent) : QObject(parent)
{
    // Gives text_ a target from the start, because the other methods use it without a null test.
    bindText(&own_);
    mentionTimer_.setSingleShot(true);
    mentionTimer_.setInterval(kMentionDebounceMs);
    connect(&mentionTimer_, &QTimer::timeout, this, &ChatComposerController::checkMentionInput);
    connect(&rooms(), &core::MatrixRoomService::roomListChanged, this, &ChatComposerController::refreshRoomState);
}

ChatComposerController::~ChatComposerController() = default;

void ChatComposerController::setRoomId(const QString& roomId)
{
    if (roomId == roomId_)
        return;
    roomId_ = roomId;
    Q_EMIT roomIdChanged();
    refreshRoomState();
}

void ChatComposerController::setReplyEventId(const QString& id)
{
    if (id == replyEventId_)
        return;
    replyEventId_ = id;
    Q_EMIT targetsChanged();
}

void ChatComposerController::setEditEventId(const QString& id)
{
    if (id == editEventId_)
        return;
    editEventId_ = id;
    Q_EMIT targetsChanged();
}

// Null, or an object that is not a TextEditingController, switches back to the controller's own
// text.
void ChatComposerController::setTextSource(QObject* source)
{
    auto* controller = qobject_cast<TextEditingController*>(source);
    bindText(controller ? controller : &own_);
}

QObject* ChatComposerController::draftSession() const
{
    return draft_.data();
}

void ChatComposerController::setDraftSession(QObject* session)
{
    auto* draft = qobject_cast<ComposerDraftSession*>(session);
    if (draft == draft_)
        return;
    draft_ = draft;
    Q_EMIT draftSessionChanged();
}

void ChatComposerController::setView(QQuickItem* view)
{
    if (view == view_)
        return;
    view_ = view;
    Q_EMIT viewChanged();
}

// The old connection is cut first, so the former controller no longer drives this one. The closing
// textChanged is needed because the new controller's text may differ without having just signalled
// a change.
void ChatComposerController::bindText(TextEditingController* controller)
{
    if (controller == text_)
        return;
    disconnect(textConnection_);
    text_ = controller;
    textConnection_ = connect(controller, &TextEditingController::changed, this, &ChatComposerController::textChanged);
    Q_EMIT textSourceChanged();
    textChanged();
}

void ChatComposerController::textChanged()
{
    // When an emoticon is replaced this goes out twice, first for the text as typed and then for
    // the rewritten one.
    Q_EMIT valueChanged();
    // The rewrite announces itself again; that change sees the flag and does the rest.
    if (!replacingEmoticon_ && mayEndTypedEmoticon(text_->text())) {
        if (std::optional<TextEditingValue> replaced = replaceTypedEmoticon(text_->value())) {
            replacingEmoticon_ = true;
            text_->setValue(std::move(*replaced));
            replacingEmoticon_ = false;
            return;
        }
    }
    const bool content = !text_->text().trimmed().isEmpty();
    if (content != hasContent_) {
        hasContent_ = content;
        Q_EMIT hasContentChanged();
    }
    // Each change restarts the timer, so the member list is searched only after typing has paused.
    mentionTimer_.start();
}

void ChatComposerController::setSendingMedia(bool sending)
{
    if (sending == isSendingMedia_)
        return;
    isSendingMedia_ = sending;
    Q_EMIT sendingChanged();
}

// Runs on a room switch and on every room list change. The three values are compared together, so
// a list change that concerns other rooms emits nothing. An unknown room reads as no invitation
// and an empty name.
void ChatComposerController::refreshRoomState()
{
    const auto room = rooms().getRoomById(roomId_);
    const bool unavailable = !roomId_.isEmpty() && rooms().isDirectRoomPeerUnavailable(roomId_);
    const bool invite = room && room->membership() == "invite";
    const QString name = room ? QString::fromStdString(room->displayName()) : QString();
    if (unavailable == peerUnavailable_ && invite == isInvite_ && name == chatName_)
        return;
    peerUnavailable_ = unavailable;
    isInvite_ = invite;
    chatName_ = name;
    Q_EMIT roomStateChanged();
}

// English is the fallback for any other language code.
QString ChatComposerController::wideHint() const
{
    if (languageCode_ == QLatin1String("zh"))
        return QStringLiteral("输入 @ 提及他人，向 ") + chatName_ + QStringLiteral(" 发送消息...");
    if (languageCode_ == QLatin1String("vi"))
        return QStringLiteral("Nhập @ để nhắc tên, tin nhắn tới ") + chatName_ + QStringLiteral("...");
    if (languageCode_ == QLatin1String("km"))
        return QStringLiteral("វាយ @ ដើម្បីដាក់ឈ្មោះ, ផ្ញើសារទៅកាន់ ") + chatName_ + QStringLiteral("...");
    return QStringLiteral("Type @ to mention, message to ") + chatName_ + QStringLiteral("...");
}

QVariantList ChatComposerController::mentionCandidates() const
{
    QVariantList out;
    if (!mention_.hasCandidates())
        return out;
    for (const core::MentionCandidate& candidate : mention_.candidates) {
        QVariantMap row;
        // An empty user id marks the entry that addresses everyone; its tap name comes from
        // mentionNameFor, while a person's is the display name.
        const bool special = candidate.userId.isEmpty();
        row[QStringLiteral("special")] = special;
        row[QStringLiteral("userId")] = candidate.userId;
        if (special) {
            row[QStringLiteral("title")] = QStringLiteral("Tất cả mọi người (@all)");
            row[QStringLiteral("subtitle")] = QStringLiteral("Gửi thông báo đến toàn bộ thành viên trong nhóm");
            row[QStringLiteral("tapName")] = mentionNameFor(candidate);
        } else {
            const QString& id = candidate.userId;
            // An id containing '=' or '/', or one that equals the title, is kept out of the
            // subtitle; the row still carries it under userId.
            const bool hideId = id.contains(u'=') || id.contains(u'/') || id == candidate.displayName;
            row[QStringLiteral("title")] = candidate.displayName;
            row[QStringLiteral("subtitle")] = hideId ? QString() : id;
            row[QStringLiteral("tapName")] = candidate.displayName;
        }
        out << row;
    }
    return out;
}

QStringList ChatComposerController::quickMessages()
{
    return {
        QStringLiteral("Tôi đang bận, sẽ phản hồi lại bạn sau nhé! 🙏"),
        QStringLiteral("Đã nhận được thông tin, cảm ơn bạn! ✅"),
        QStringLiteral("OK bạn nhé! 👍"),
        QStringLiteral("Vui lòng kiểm tra lại tài liệu / báo cáo giúp tôi."),
        QStringLiteral("Báo cáo tiến độ đã được cập nhật."),
        QStringLiteral("Xin chào! Rất vui được trao đổi công việc cùng bạn. 🤝"),
        QStringLiteral("Chúc bạn một ngày làm việc tràn đầy năng lượng! 🚀✨"),
    };
}

QStringList ChatComposerController::quickMessagesWithSaved() const
{
    // The fixed messages come first. The saved ones are loaded on each call for the user signed in
    // at that moment.
    return quickMessages() + QuickTemplateStore::load(core::MatrixService::instance().userId().value_or(QString()));
}

QStringList ChatComposerController::emojiList()
{
    // Split once and then kept for the life of the process. The escaped entries carry U+FE0F,
    // which asks for the emoji form of a character that also has a text form.
    static const QStringList list = QString::fromUtf8(
        "😀 😃 😄 😁 😆 😅 😂 🤣 😊 😇 🙂 🙃 😉 😌 😍 🥰 😘 😗 😙 😚 😋 😛 😝 😜 🤪 🤨 🧐 🤓 😎 🤩 🥳 😏 😒 😞 "
        "😔 😟 😕 🙁 😣 😖 😫 😩 🥺 😢 😭 😤 😠 😡 🤬 🤯 😳 🥵 🥶 😱 😨 😰 😥 😓 🤗 🤔 🤭 🤫 🤥 😶 😐 😑 😬 🙄 "
        "😯 😦 👍 👎 👌 \u270C\uFE0F 🤞 🤟 🤘 🤙 👈 👉 👆 👇 \u261D\uFE0F ✋ 🤚 \U0001F590\uFE0F 🖖 👋 💪 🙏 👏 🤝 🙌 👐 "
        "🤲 🔥 ✨ 🎉 \u2764\uFE0F 🧡 💛 💚 💙 💜 🖤 🤍 🤎 💔 💯")
                                        .split(u' ', Qt::SkipEmptyParts);
    return list;
}

// Text and selection are set as one value, so a listener does not see the new text with the old
// selection.
void ChatComposerController::setFieldValue(const QString& text, int selectionStart, int selectionEnd)
{
    TextEditingValue value;
    value.text = text;
    value.selection = {selectionStart, selectionEnd};
    text_->setValue(std::move(value));
}

// Returns whether the key was used up. During input method composition every key is left alone,
// Return included, because it may confirm the composed text. Open suggestions come next, and the
// rule for Return last.
bool ChatComposerController::handleKey(int key, int modifiers, bool composing)
{
    if (composing)
        return false;
    if (mention_.hasCandidates()) {
        switch (key) {
        case Qt::Key_Down:
            setMention(mention_.moveSelection(1));
            return true;
        case Qt::Key_Up:
            setMention(mention_.moveSelection(-1));
            return true;
        case Qt::Key_Escape:
            setMention(mention_.closed());
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Tab:
            // Without a valid selection or a name, Return and Enter continue to the send rule
            // below, while Tab ends as unhandled.
            if (mention_.selectedIndex >= 0 && mention_.selectedIndex < static_cast<int>(mention_.candidates.size())) {
                const QString name = mentionNameFor(mention_.candidates[mention_.selectedIndex]);
                if (!name.isEmpty()) {
                    selectMention(name);
                    return true;
                }
            }
            break;
        default:
            break;
        }
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    const bool ctrlEnter = core::ChatPreferencesService::instance().current().ctrlEnterToSend;
    if (enterSends(Qt::KeyboardModifiers(modifiers), ctrlEnter)) {
        // Blank text uses up the key, so it neither sends nor adds a newline.
        if (text_->text().trimmed().isEmpty())
            return true;
        if (isSending_)
            waitForReturn();
        else
            sendMessage();
        return true;
    }
    // A Return that does not send becomes a newline here, in place of any selected text, and the
    // key is reported as handled.
    text_->setValue(insertAtSelection(text_->value(), QStringLiteral("\n")));
    return true;
}

void ChatComposerController::applyMarkdownFormatting(const QString& prefix, const QString& suffix)
{
    // The chat:: prefix is needed: inside the class the bare name finds this member and hides the
    // free function. The same holds for applyLinePrefix.
    text_->setValue(chat::applyMarkdownFormatting(text_->value(), prefix, suffix));
    Q_EMIT focusRequested();
}

void ChatComposerController::applyLinePrefix(const QString& prefix)
{
    text_->setValue(chat::applyLinePrefix(text_->value(), prefix));
    Q_EMIT focusRequested();
}

void ChatComposerController::insertEmoji(const QString& emoji)
{
    text_->setValue(insertAtSelection(text_->value(), emoji));
}

void ChatComposerController::selectMention(const QString& name)
{
    if (name.isEmpty())
        return;
    // insertMention needs the state that is still open, so it is closed only afterwards.
    text_->setValue(insertMention(text_->value(), mention_, name));
    // setValue has just restarted the timer through textChanged; left running, it would check the
    // inserted name for suggestions again.
    mentionTimer_.stop();
    setMention(mention_.closed());
}

void ChatComposerController::checkMentionInput()
{
    std::vector<core::MentionCandidate> participants;
    if (const auto room = rooms().getRoomById(roomId_)) {
        // Only members who left or were banned are skipped, so someone who is merely invited can
        // be mentioned.
        for (const auto& member : room->participants())
            if (member.membership != "leave" && member.membership != "ban")
                participants.push_back(
                    {QString::fromStdString(member.userId), QString::fromStdString(member.displayName)});
    }
    setMention(mentionStateFor(text_->value(), mention_, participants));
}

void ChatComposerController::setMention(MentionSuggestionState state)
{
    // An equal state is not announced, so a check that finds the same suggestions does not make
    // the view rebuild its list.
    if (state == mention_)
        return;
    mention_ = std::move(state);
    Q_EMIT mentionChanged();
}

void ChatComposerController::clearEdit()
{
    // The text is emptied before the draft leaves editing mode, so this change is still signalled
    // while that mode is on.
    text_->setText(QString());
    if (draft_)
        draft_->setEditing(false);
}

// Clears the reply in the draft only; replyEventId_ keeps its value until setReplyEventId is
// called, which is why handleEcho also emits replyCleared.
void ChatComposerController::clearReply()
{
    if (draft_)
        draft_->setReply(std::nullopt);
}

// Takes the place of the bar on show. Without a view, or without a messenger near it, nothing
// appears.
void ChatComposerController::showFailure(const QString& message)
{
    if (auto* messenger = view_ ? widgets::SnackBarMessenger::nearest(view_) : nullptr) {
        messenger->hideCurrent();
        messenger->showSnackBar({.message = message, .error = true});
    }
}

void ChatComposerController::showNotice(const QString& message)
{
    if (auto* messenger = view_ ? widgets::SnackBarMessenger::nearest(view_) : nullptr) {
        messenger->hideCurrent();
        messenger->showSnackBar({.message = message});
    }
}

// Keeps the text rather than a flag, so sendWaitingReturn can tell whether the user typed on.
// Another Return replaces it with the text of that moment.
void ChatComposerController::waitForReturn()
{
    waitingText_ = text_->text();
    Q_EMIT sendingChanged();
    showNotice(core::MessageSendException::sendPending().message());
}

// Two quick Returns on "hi" send it once: the second stores "hi", the echo empties the composer,
// and the empty text no longer equals the stored one.
void ChatComposerController::sendWaitingReturn(bool previousSent)
{
    // The slot is emptied before anything else, so a remembered Return is used up whether or not
    // it leads to a send.
    const std::optional<QString> waiting = std::exchange(waitingText_, std::nullopt);
    if (!waiting)
        return;
    Q_EMIT sendingChanged();
    // Only the text the Return was meant for: typing since asks for a Return of its own.
    if (previousSent && text_->text() == *waiting)
        sendMessage();
}

// Needs a run whose intent is already captured, since the optional is dereferenced untested. The
// room is compared as well as the session, because the same login can show another room.
bool ChatComposerController::isCurrent(const SendRun& run) const
{
    const auto& session = core::MatrixService::instance();
    return roomId_ == run.roomId && run.intent->isCurrent(session, session.userId());
}

void ChatComposerController::sendMessage()
{
    send();
}

QCoro::Task<void> ChatComposerController::send()
{
    // After the first await the controller may be gone, so its members are then reached through
    // self.
    QPointer<ChatComposerController> self(this);
    const QString roomId = roomId_;
    if (rooms().isDirectRoomPeerUnavailable(roomId) || text_->value().isComposing())
        co_return;
    auto run = std::make_shared<SendRun>();
    run->roomId = roomId;
    // rawText stays exactly as typed, for the draft and for the comparison in handleEcho; the
    // trimmed text with its emoticons replaced is what gets sent.
    run->rawText = text_->text();
    const auto& session = core::MatrixService::instance();
    run->intent = core::MediaSendIntent::capture(session, session.userId(), roomId);
    run->text = processAllEmoticons(run->rawText.trimmed());
    // No await lies between this test and setting isSending_, so two calls cannot both get past
    // it.
    if (run->text.isEmpty() || isSending_ || isSendingMedia_)
        co_return;
    run->editId = editEventId_;
    run->replyId = replyEventId_;
    isSending_ = true;
    Q_EMIT sendingChanged();
    // An edit runs without the draft, so no earlier transaction id is looked up for it and it gets
    // a new one.
    if (run->editId.isEmpty())
        run->draft = draft_;
    // A restored text whose send was cut off goes under its first id, so the server keeps it once.
    const std::optional<QString> earlier = run->draft ? run->draft->earlierTransactionId(run->rawText) : std::nullopt;
    run->transactionId = earlier.value_or(core::MatrixRoomService::newTransactionId());
    // Connected before the first await so that no change during the send is missed; the controller
    // as context also ends the connection if it is destroyed.
    const QMetaObject::Connection tracker =
        connect(text_, &TextEditingController::changed, this, [run] { run->composerChanged = true; });

    std::optional<TextSendFailure> failure;
    try {
        std::optional<QString> replyId;
        if (!run->replyId.isEmpty())
            replyId = run->replyId;
        auto preparing = DraftSendPreparation::run(
            run->draft, {run->rawText, replyId, run->transactionId},
            [self, run] { return self && self->isCurrent(*run); }, draftTimeLimit_);
        run->prepared = co_await std::move(preparing);
        // Preparing may take a while. If the controller, room or session has changed by now,
        // nothing is sent and the outcome stays empty.
        if (self && self->isCurrent(*run)) {
            // The service may call this after the controller is gone; the echo is recorded even
            // then, because the failure handling below reads it.
            std::function<void()> onEcho = [self, run] {
                if (self)
                    self->handleEcho(run);
                else
                    run->echoed = true;
            };
            // With both an edit and a reply target set, the edit wins.
            if (!run->editId.isEmpty()) {
                auto sending = rooms().editMessage(roomId, run->editId, run->text, onEcho, run->transactionId);
                co_await std::move(sending);
            } else if (run->replyId.isEmpty()) {
                auto sending = rooms().sendTextMessage(roomId, run->text, onEcho, run->transactionId);
                co_await std::move(sending);
            } else {
                auto sending = rooms().sendReply(run->text, run->replyId, roomId, onEcho, run->transactionId);
                co_await std::move(sending);
            }
            run->outcome = true;
            // An edit keeps the reading position.
            if (run->editId.isEmpty() && self && self->isCurrent(*run))
                Q_EMIT self->scrollToBottomRequested();
        }
    } catch (const std::exception& error) {
        failure = TextSendFailure::of(error);
    }
    if (failure) {
        // For a failure with a known outcome the echo decides what the draft hears: true if it had
        // come, false if not. An unknown outcome leaves the value empty.
        if (failure->outcomeKnown())
            run->outcome = run->echoed;
        if (self && self->isCurrent(*run))
            self->showFailure(
                failure->message(run->echoed, QStringLiteral("Không thể gửi tin nhắn. Nội dung được giữ lại.")));
    }
    // Left connected, the tracker would keep this run alive and add one more listener with each
    // send.
    disconnect(tracker);
    // Runs even when the controller is gone, since the prepared draft belongs to the run.
    if (run->outcome)
        run->prepared.finish(*run->outcome);
    if (self) {
        // Cleared before the waiting Return is looked at, because send refuses while the flag is
        // set. An unknown outcome counts as not sent, so the waiting text stays in the composer.
        self->isSending_ = false;
        Q_EMIT self->sendingChanged();
        self->sendWaitingReturn(run->outcome.value_or(false) && self->isCurrent(*run));
    }
}

// Acts once per run, however often it is called. The echo is recorded before the check for the
// current room, so a send left behind by a room switch still counts as echoed while the composer
// now on show is left alone.
void ChatComposerController::handleEcho(const std::shared_ptr<SendRun>& run)
{
    if (run->echoed)
        return;
    run->echoed = true;
    if (!isCurrent(*run))
        return;
    // Text altered since the Return stays: "hi" extended to "hi there" during the send is not
    // erased.
    if (!run->composerChanged && text_->text() == run->rawText)
        text_->setText(QString());
    Q_EMIT typingStopRequested();
    // A reply target chosen during the send differs from the run's and is kept. Two empty ids
    // match as well, so a send without a reply also emits replyCleared.
    if (replyEventId_ == run->replyId) {
        clearReply();
        Q_EMIT replyCleared();
    }
    if (!run->editId.isEmpty()) {
        // If the user has moved on to editing another message, that edit stays open.
        if (editEventId_ == run->editId) {
            if (draft_)
                draft_->setEditing(false);
            Q_EMIT editCleared();
        }
        return;
    }
    Q_EMIT scrollToBottomRequested();
}

// Does not look at isSending_, so it can go out while a composer send is still running.
void ChatComposerController::sendQuickLike()
{
    sendPlain(QPointer<ChatComposerController>(this), roomId_, QStringLiteral("👍"), true);
}

void ChatComposerController::sendStandaloneText(const QString& text)
{
    sendPlain(QPointer<ChatComposerController>(this), roomId_, text, false);
}

// A text outside the composer: neither the composer nor the draft is touched.
QCoro::Task<void> ChatComposerController::sendPlain(QPointer<ChatComposerController> self, QString roomId, QString text,
                                                    bool quickLike)
{
    QString failure;
    try {
        auto sending = rooms().sendTextMessage(roomId, text);
        co_await std::move(sending);
        if (self)
            Q_EMIT self->scrollToBottomRequested();
        // Success ends here; everything after the handlers deals with a failure.
        co_return;
    } catch (const core::MessageSendException& error) {
        failure = error.message();
    } catch (const std::exception&) {
        failure = widgets::shownError(std::current_exception());
    }
    // Logged before the check of self, so a failed quick like leaves a trace even when the
    // controller is gone.
    if (quickLike)
        qDebug().noquote() << QStringLiteral("⚠️ Error sending quick like: ") + failure;
    if (!self)
        co_return;
    if (auto* messenger = self->view_ ? widgets::SnackBarMessenger::nearest(self->view_) : nullptr) {
        // Only a quick like takes down the bar on show and marks its own as an error; a standalone
        // text's bar comes without either.
        if (quickLike)
            messenger->hideCurrent();
        messenger->showSnackBar({.message = QStringLiteral("Gửi tin nhắn thất bại: ") + failure, .error = quickLike});
    }
}

} // namespace tessaly::features::chat
