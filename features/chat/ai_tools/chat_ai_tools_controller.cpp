/*
 * Runs the AI requests of a chat room as coroutines and reports their results through signals.
 * Requests that quote room messages pass checkConfig() and ensureConsent() before their prompt is
 * built; composer text and free questions need only checkConfig(). All of them end in runTask(),
 * which streams the answer and owns the loading state. requestSeq_ ties them together: each
 * runTask() and each cancel() raises it, and a stream holding an older number ends without a
 * result. The controller can be destroyed while a run is suspended, so a run tests its QPointer
 * after an await before it touches a member.
 */
#include "chat_ai_tools_controller.h"

#include "core/matrix/matrix_service.h"
#include "core/rooms/matrix_room_service.h"
#include "core/ai/ai_summary_history_service.h"
#include "core/ai/ai_user_key.h"
#include "core/services/guarded_zone.h"
#include "features/chat/ai_tools/room_ai_prompts.h"
#include "features/chat/media_ai/ai_room_consent_gate.h"
#include "features/chat/media_ai/media_ai_sheet_host.h"

#include <QClipboard>
#include <QGuiApplication>

namespace tessaly::features::chat {

ChatAiToolsController::ChatAiToolsController(QObject* parent)
    : QObject(parent)
{
}

void ChatAiToolsController::setRoomId(const QString& roomId)
{
    if (roomId_ == roomId)
        return;
    roomId_ = roomId;
    Q_EMIT roomIdChanged();
}

void ChatAiToolsController::setRoomEncrypted(bool encrypted)
{
    if (roomEncrypted_ == encrypted)
        return;
    roomEncrypted_ = encrypted;
    Q_EMIT roomEncryptedChanged();
}

void ChatAiToolsController::setComposerText(const QString& text)
{
    if (composerText_ == text)
        return;
    composerText_ = text;
    Q_EMIT composerTextChanged();
}

// The host is not owned. The QPointer turns null when the host is destroyed, and ensureConsent()
// then answers false in an encrypted room.
void ChatAiToolsController::setConsentHost(MediaAiSheetHost* host)
{
    if (consentHost_ == host)
        return;
    consentHost_ = host;
    Q_EMIT consentHostChanged();
}

// Only the labels leave here, not the codes. The chosen label comes back through translate() or
// translateMessage() and is written into the prompt as it stands.
QStringList ChatAiToolsController::languages() const
{
    QStringList labels;
    for (const AiTargetLanguage& language : aiTargetLanguages())
        labels.append(language.label);
    return labels;
}

// Emits on each call without comparing, as loading and loadingText share one notify signal and the
// text can change while loading stays true. Leaving out the text clears it, so setLoading(false)
// resets both.
void ChatAiToolsController::setLoading(bool loading, const QString& text)
{
    loading_ = loading;
    loadingText_ = text;
    Q_EMIT loadingChanged();
}

bool ChatAiToolsController::checkConfig()
{
    // Without a registered client no provider is set up for this user.
    if (DirectAIClient::instance())
        return true;
    // Callers stop without a message of their own when this returns false, so this signal is the
    // user's only feedback.
    Q_EMIT configurationRequested();
    return false;
}

void ChatAiToolsController::summarize() { core::spawn(runSummary()); }
void ChatAiToolsController::rewrite() { core::spawn(runRewrite()); }
void ChatAiToolsController::suggestReplies() { core::spawn(runSuggestions()); }
void ChatAiToolsController::ask(const QString& question) { core::spawn(runQuestion(question)); }

// Works in two steps. Without a label it checks the set-up and the composer first, so the user is
// not asked for a language when there is nothing to translate. With a label it goes straight to
// runTranslation(), which repeats both checks because the composer may have changed in between.
void ChatAiToolsController::translate(const QString& languageLabel)
{
    if (!languageLabel.isEmpty()) {
        core::spawn(runTranslation(languageLabel));
        return;
    }
    if (!checkConfig())
        return;
    if (composerText_.trimmed().isEmpty()) {
        Q_EMIT snackBarRequested(QStringLiteral("Vui lòng nhập tin nhắn cần dịch."));
        return;
    }
    Q_EMIT languageRequested();
}

void ChatAiToolsController::explainMessage(const QString& body)
{
    core::spawn(runMessageExplanation(body));
}

// The set-up is checked here for both branches; runMessageTranslation() does not check it, so
// another caller of that coroutine must call checkConfig() first.
void ChatAiToolsController::translateMessage(const QString& body, const QString& languageLabel)
{
    if (!checkConfig())
        return;
    if (languageLabel.isEmpty())
        Q_EMIT messageLanguageRequested(body);
    else
        core::spawn(runMessageTranslation(body, languageLabel));
}

// The body is taken by value because the coroutine outlives the caller's reference: the copy lives
// in the coroutine frame across the consent and the stream. The set-up check comes before the
// consent, so nobody is asked to allow a request that cannot run.
QCoro::Task<void> ChatAiToolsController::runMessageExplanation(QString body)
{
    QPointer<ChatAiToolsController> self(this);
    if (!checkConfig())
        co_return;
    const bool consented = co_await ensureConsent();
    if (!self || !consented)
        co_return;
    const std::optional<QString> answer = co_await runTask(
        QStringLiteral("Lỗi giải thích"), QStringLiteral("AI đang phân tích tin nhắn..."), aiExplainMessagePrompt(body));
    if (self && answer)
        Q_EMIT resultReady(QStringLiteral("📖 Giải thích nội dung"), answer->trimmed(), QString());
}

QCoro::Task<void> ChatAiToolsController::runMessageTranslation(QString body, QString languageLabel)
{
    QPointer<ChatAiToolsController> self(this);
    const bool consented = co_await ensureConsent();
    if (!self || !consented)
        co_return;
    const QString loadingText = QStringLiteral("AI đang dịch sang ") + languageLabel + QStringLiteral("...");
    const std::optional<QString> answer =
        co_await runTask(QStringLiteral("Lỗi dịch"), loadingText, aiTranslateMessagePrompt(languageLabel, body));
    if (self && answer)
        Q_EMIT translationReady(languageLabel, body, answer->trimmed());
}

// Does not abort the stream itself. Raising the number makes the running runTask() see a mismatch
// when its next piece arrives, and it then returns nothing. Loading is cleared here because an
// outdated run leaves it alone.
void ChatAiToolsController::cancel()
{
    ++requestSeq_;
    setLoading(false);
}

void ChatAiToolsController::copyToClipboard(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    Q_EMIT snackBarRequested(QStringLiteral("Đã sao chép vào bộ nhớ tạm"));
}

void ChatAiToolsController::copyTranslation(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
    Q_EMIT snackBarRequested(QStringLiteral("Đã sao chép bản dịch!"));
}

// An unencrypted room needs no consent and never reaches the gate. False covers both a refusal and
// a missing host; callers end quietly on it.
QCoro::Task<bool> ChatAiToolsController::ensureConsent()
{
    if (!roomEncrypted_)
        co_return true;
    // Without a view to ask through, room content stays on the device.
    if (!consentHost_)
        co_return false;
    const bool granted = co_await AiRoomConsentGate::ensure(*consentHost_, roomEncrypted_, roomId_);
    co_return granted;
}

// Sends one prompt and gathers the streamed pieces into a single answer. An empty optional means
// the run was outdated, the controller is gone or the request failed; the failure has then already
// been shown, so callers just return. The strings are taken by value to survive the suspensions.
QCoro::Task<std::optional<QString>> ChatAiToolsController::runTask(QString errorLabel, QString loadingText,
                                                                   QString prompt)
{
    QPointer<ChatAiToolsController> self(this);
    // Taking a new number outdates a run still streaming. With a summary running as 1, a rewrite
    // becomes 2; the summary wakes, finds 1 != 2 and gives up, while the loading text stays the
    // rewrite's.
    const int seq = ++requestSeq_;
    setLoading(true, loadingText);
    // In an encrypted room only the provider the user consented to may read
    // its content: no backup provider, no gateway.
    const AiCandidateChain chain = roomEncrypted_ ? AiCandidateChain::configuredOnly : AiCandidateChain::withBackups;
    QList<DirectAIMessage> messages;
    messages.append(DirectAIMessage{.role = QStringLiteral("user"), .content = prompt, .images = std::nullopt,
                                    .attachmentNames = {}});
    QString answer;
    QString failure;
    std::optional<QString> fallbackNote;
    try {
        const std::shared_ptr<AiTextStream> stream = DirectAIClient::instance()->chatStream(messages, chain);
        for (;;) {
            const std::optional<QString> piece = co_await stream->next();
            // The order matters: after the await the controller may be gone, so self is tested
            // before requestSeq_ is read through it. An empty piece marks the normal end of the
            // stream.
            if (!piece || !self || seq != self->requestSeq_)
                break;
            answer += *piece;
        }
        if (const std::optional<AiFallback> fallback = stream->fallback()) {
            QString note = fallback->configuredProvider;
            note += QStringLiteral(" không phản hồi — đã trả lời bằng ");
            note += fallback->answeringProvider;
            note += u'.';
            fallbackNote = note;
        }
    } catch (const std::exception& error) {
        // The error is only recorded here and shown after the number check below, so a cancelled
        // request fails silently. Pieces received before the error are dropped with it.
        failure = errorLabel;
        failure += QStringLiteral(": ");
        failure += DirectAIClient::formatErrorFor(error);
    }
    // An outdated run must not call setLoading(false): a newer request may be loading, and
    // cancel() has already cleared the state for its own case.
    if (!self || seq != requestSeq_)
        co_return std::nullopt;
    setLoading(false);
    if (!failure.isEmpty()) {
        Q_EMIT snackBarRequested(failure);
        co_return std::nullopt;
    }
    if (fallbackNote)
        Q_EMIT snackBarRequested(QStringLiteral("↪ ") + *fallbackNote);
    co_return answer;
}

// Shared path of the summary and the suggestions. The prompt arrives as a plain function pointer,
// called once the transcript is known. counted must stay valid across the awaits; both callers
// point it at a local of their own suspended coroutine. It is written only after the consent, so
// it keeps its old value on the earlier exits.
QCoro::Task<std::optional<QString>> ChatAiToolsController::runOverTranscript(int limit, QString noMessagesText,
                                                                             QString errorLabel, QString loadingText,
                                                                             QString (*prompt)(const QString&),
                                                                             int* counted)
{
    QPointer<ChatAiToolsController> self(this);
    if (!checkConfig())
        co_return std::nullopt;
    core::MatrixRoomService* rooms = core::MatrixRoomService::existing();
    // Without a room service the list is empty, which takes the same path as a room with no usable
    // messages.
    const AiTranscript transcript =
        aiTranscript(rooms ? rooms->getCachedMessages(roomId_) : core::TimelineMessages(), limit);
    // Tested before the consent, so the user is not asked about a room that has nothing to send.
    if (transcript.count == 0) {
        Q_EMIT snackBarRequested(noMessagesText);
        co_return std::nullopt;
    }
    const bool consented = co_await ensureConsent();
    if (!self || !consented)
        co_return std::nullopt;
    *counted = transcript.count;
    const QString text = prompt(transcript.text);
    co_return co_await runTask(errorLabel, loadingText, text);
}

// Uses up to 25 usable messages; counted reports how many there really were, for instance 7 in a
// short conversation. The dialog shows the bare answer, while its insert text carries the heading
// from aiSummaryInsert().
QCoro::Task<void> ChatAiToolsController::runSummary()
{
    QPointer<ChatAiToolsController> self(this);
    int counted = 0;
    const std::optional<QString> answer =
        co_await runOverTranscript(25, QStringLiteral("Chưa có đủ tin nhắn văn bản để tóm tắt."),
                                   QStringLiteral("Lỗi tóm tắt AI"), QStringLiteral("Đang tóm tắt cuộc trò chuyện..."),
                                   &aiSummaryPrompt, &counted);
    if (!self || !answer)
        co_return;
    Q_EMIT summaryProduced(*answer, counted);
    keepSummary(*answer, counted);
    Q_EMIT resultReady(QStringLiteral("📝 Tóm tắt cuộc trò chuyện"), *answer, aiSummaryInsert(*answer));
}

// Does nothing when no user is signed in. The write is spawned and not awaited, so the result
// dialog does not wait for it.
void ChatAiToolsController::keepSummary(const QString& answer, int messageCount) const
{
    const std::optional<QString> userId = core::signedInMatrixUserId();
    if (!userId)
        return;
    core::MatrixRoomService* rooms = core::MatrixRoomService::existing();
    // A room that cannot be looked up is still recorded, with an empty name.
    const std::optional<core::RoomInfo> info = rooms ? rooms->getRoomInfoById(roomId_) : std::nullopt;
    // add() never fails: a write that fails only loses the copy.
    core::spawn([](QString user, QString room, QString name, int count, QString text) -> QCoro::Task<void> {
        co_await core::AISummaryHistoryService::instance().add(user, room, name, count, text);
    }(*userId, roomId_, info ? info->name : QString(), messageCount, answer));
}

// The composer is read once, before the request, so the prompt holds the text as it was when the
// run started. The answer is offered through composerTextRequested(); composerText_ is not changed
// here.
QCoro::Task<void> ChatAiToolsController::runRewrite()
{
    QPointer<ChatAiToolsController> self(this);
    if (!checkConfig())
        co_return;
    const QString text = composerText_.trimmed();
    if (text.isEmpty()) {
        Q_EMIT snackBarRequested(QStringLiteral("Vui lòng nhập nội dung tin nhắn trước khi viết lại."));
        co_return;
    }
    const std::optional<QString> answer =
        co_await runTask(QStringLiteral("Lỗi viết lại"), QStringLiteral("AI đang trau chuốt câu từ..."), aiRewritePrompt(text));
    if (!self || !answer)
        co_return;
    Q_EMIT composerTextRequested(answer->trimmed());
    Q_EMIT snackBarRequested(QStringLiteral("✨ Đã trau chuốt tin nhắn thành công!"));
}

QCoro::Task<void> ChatAiToolsController::runTranslation(QString languageLabel)
{
    QPointer<ChatAiToolsController> self(this);
    if (!checkConfig())
        co_return;
    const QString text = composerText_.trimmed();
    if (text.isEmpty()) {
        Q_EMIT snackBarRequested(QStringLiteral("Vui lòng nhập tin nhắn cần dịch."));
        co_return;
    }
    QString loadingText = QStringLiteral("Đang dịch sang ");
    loadingText += languageLabel;
    loadingText += QStringLiteral("...");
    const std::optional<QString> answer =
        co_await runTask(QStringLiteral("Lỗi dịch"), loadingText, aiTranslatePrompt(languageLabel, text));
    if (!self || !answer)
        co_return;
    Q_EMIT composerTextRequested(answer->trimmed());
}

// Takes at most 8 messages. The count is needed only to satisfy runOverTranscript() and is not
// used afterwards.
QCoro::Task<void> ChatAiToolsController::runSuggestions()
{
    QPointer<ChatAiToolsController> self(this);
    int counted = 0;
    const std::optional<QString> answer =
        co_await runOverTranscript(8, QStringLiteral("Chưa có tin nhắn nào để gợi ý."), QStringLiteral("Lỗi gợi ý"),
                                   QStringLiteral("AI đang gợi ý câu trả lời..."), &aiSmartRepliesPrompt, &counted);
    if (!self || !answer)
        co_return;
    // An answer can arrive and still hold no usable line, such as one made only of blank lines;
    // the user then gets a message instead of an empty list.
    const QStringList suggestions = parseAiSmartReplies(*answer);
    if (suggestions.isEmpty())
        Q_EMIT snackBarRequested(QStringLiteral("AI chưa đưa ra được gợi ý nào."));
    else
        Q_EMIT suggestionsReady(suggestions);
}

// A blank question returns before checkConfig(), so it does not open the set-up dialog. The
// trimmed question is the whole prompt: no instructions and no room messages are added to it.
QCoro::Task<void> ChatAiToolsController::runQuestion(QString question)
{
    QPointer<ChatAiToolsController> self(this);
    const QString trimmed = question.trimmed();
    if (trimmed.isEmpty() || !checkConfig())
        co_return;
    const std::optional<QString> answer =
        co_await runTask(QStringLiteral("Lỗi AI"), QStringLiteral("AI đang tìm câu trả lời..."), trimmed);
    if (!self || !answer)
        co_return;
    Q_EMIT resultReady(QStringLiteral("🤖 Phản hồi từ Veska AI"), *answer, *answer);
}

} // namespace tessaly::features::chat
