/*
 * Runs the turns of the open conversation. sendMessage makes sure a session exists, appends the
 * user's record and a placeholder, and passes the placeholder's position to imageTurn or chatTurn,
 * which fill it through writeAt. A turn remembers the epoch it began in; interrupt raises the
 * epoch, so later writes and saves of that turn fail the isCurrent test. For a streamed answer,
 * readPieces shows the text as it arrives while chatTurn waits for one completion, reached by the
 * end of the stream or by a stop.
 */
#include "features/ai/models/chat_messages_notifier.h"

#include "core/ai/ai_error_text.h"
#include "core/ai/direct_ai_client.h"
#include "core/services/guarded_zone.h"
#include "core/utils/shared_completion.h"
#include "features/ai/models/ai_sessions_notifier.h"

#include <QPointer>

namespace tessaly::features::ai {

// One streamed answer: what its reader has seen and the one-shot end.
struct ChatMessagesNotifier::Stream {
    std::shared_ptr<core::AiChatStream> source;
    QPointer<ChatMessagesNotifier> owner;
    quint64 epoch = 0;
    qsizetype position = 0;
    // Gathers the text, fallback note, error and stop mark from which the final record is built.
    StreamEnd end;
    std::shared_ptr<core::SharedCompletion> done = std::make_shared<core::SharedCompletion>();
};

ChatMessagesNotifier::ChatMessagesNotifier(ChatMessagesDeps deps, QObject* parent)
    : platform::ObservableValue<QList<ChatMessage>>({}, parent), deps_(std::move(deps))
{
}

ChatMessagesNotifier::~ChatMessagesNotifier()
{
    dispose();
}

void ChatMessagesNotifier::dispose()
{
    disposed_ = true;
    // Emptying stop_ before the call makes this run once; the destructor's second dispose finds
    // nothing left to stop.
    if (Stop stop = std::exchange(stop_, {}))
        stop.run();
}

void ChatMessagesNotifier::setStop(Stop stop)
{
    // The signal marks a change between idle and generating; replacing one running stop with
    // another is not announced.
    const bool was = isGenerating();
    stop_ = std::move(stop);
    if (was != isGenerating() && !disposed_)
        Q_EMIT generatingChanged();
}

void ChatMessagesNotifier::stopGeneration()
{
    if (stop_)
        stop_.run();
}

void ChatMessagesNotifier::interrupt()
{
    // Raised before the stop, so the woken chatTurn finds its epoch outdated and neither writes
    // nor saves. A plain stopGeneration leaves the epoch alone, and the partial answer is finished
    // and saved.
    ++epoch_;
    stopGeneration();
}

void ChatMessagesNotifier::replaceConversation(QList<ChatMessage> messages)
{
    interrupt();
    set(std::move(messages));
}

void ChatMessagesNotifier::writeAt(quint64 epoch, qsizetype position, ChatMessage record)
{
    if (!isCurrent(epoch) || position >= value().size())
        return;
    QList<ChatMessage> messages = value();
    messages[position] = std::move(record);
    set(std::move(messages));
}

QCoro::Task<void> ChatMessagesNotifier::sendMessage(ChatTurnInput turn)
{
    if (!hasSomethingToSend(turn))
        co_return;
    const QPointer<ChatMessagesNotifier> self(this);
    const core::AIConfig config = deps_.config();
    const QString title = turnTitle(turn);
    // Taken before the first wait, so a conversation switch during session creation is noticed.
    const quint64 epoch = epoch_;
    if (const std::optional<QString> open = deps_.currentSessionId->value()) {
        // A session opened but still without messages takes its title from this first turn; the
        // rename runs alongside the turn.
        if (value().isEmpty())
            core::spawn(deps_.sessions().renameSession(*open, title));
    } else {
        const AIChatSession session =
            co_await deps_.sessions().createSession(config.model, core::providerName(config.provider), title);
        // Disposed, or another conversation was opened meanwhile.
        if (!self || !isCurrent(epoch))
            co_return;
        deps_.currentSessionId->set(session.id);
    }

    QList<ChatMessage> messages = value();
    messages.append(userRecord(turn));
    // With four records before the turn, the user's record gets index 4 and the placeholder index
    // 5, which is the position kept here.
    const qsizetype position = messages.size();
    messages.append(answerPlaceholder());
    set(std::move(messages));

    if (const std::optional<QString> prompt = imageCommandPrompt(turn.text))
        co_await imageTurn(config, *prompt, epoch, position);
    else
        co_await chatTurn(config, epoch, position);
}

QCoro::Task<void> ChatMessagesNotifier::imageTurn(core::AIConfig config, QString prompt, quint64 epoch,
                                                  qsizetype position)
{
    const QPointer<ChatMessagesNotifier> self(this);
    const QString model = config.effectiveImageModel();
    writeAt(epoch, position, imageProgress(prompt));
    const std::optional<QByteArray> bytes = co_await deps_.client->generateImage(config, prompt);
    // Only disposal is tested here; a conversation switch is caught by the epoch test in writeAt
    // and saveCurrentSession.
    if (!self || disposed_)
        co_return;
    if (!bytes || bytes->isEmpty()) {
        // A failure replaces the placeholder but starts no save.
        writeAt(epoch, position, imageFailure(noImageDataText(model)));
        co_return;
    }
    writeAt(epoch, position, imageResult(model, prompt, *bytes));
    saveCurrentSession(epoch);
}

QCoro::Task<void> ChatMessagesNotifier::chatTurn(core::AIConfig config, quint64 epoch, qsizetype position)
{
    const QPointer<ChatMessagesNotifier> self(this);
    auto stream = std::make_shared<Stream>();
    stream->owner = this;
    stream->epoch = epoch;
    stream->position = position;
    // The callback holds the stream weakly, because the stream owns the source that is given this
    // callback; a strong pointer could keep both alive in a cycle.
    const std::weak_ptr<Stream> heard = stream;
    // The request takes the records before the placeholder: position 5 sends records 0 to 4,
    // ending with the user's message.
    stream->source =
        deps_.client->chatStream(config, requestMessages(value().mid(0, position)),
                                 [heard](const core::AIConfig& configured, const core::AIConfig& answering) {
                                     if (const std::shared_ptr<Stream> target = heard.lock())
                                         target->end.fallbackNote = fallbackNote(configured, answering);
                                 });
    const quint64 turn = ++turns_;
    // A stop that comes after the end returns early, so a completed answer is not marked as
    // stopped.
    setStop({turn, [stream] {
                 if (stream->done->isDone())
                     return;
                 stream->end.stopped = true;
                 stream->done->complete();
             }});
    // The task starts running at once and is awaited last, so pieces are read while this method
    // waits for done.
    QCoro::Task<void> reading = readPieces(stream);

    co_await core::SharedCompletion::wait(stream->done);
    // The turn number keeps this turn from clearing the stop of a later one.
    if (self && stop_.turn == turn)
        setStop({});
    // After a stop the reader may still be waiting for a piece, so the request is cancelled before
    // the reader is awaited.
    stream->source->cancel();
    if (self && isCurrent(epoch)) {
        writeAt(epoch, position, finalAnswer(stream->end));
        saveCurrentSession(epoch);
    }
    // The turn ends once its request has wound down.
    co_await std::move(reading);
}

QCoro::Task<void> ChatMessagesNotifier::readPieces(std::shared_ptr<Stream> stream)
{
    try {
        while (true) {
            const std::optional<QString> piece = co_await stream->source->next();
            if (!piece)
                break;
            ChatMessagesNotifier* owner = stream->owner;
            // Pieces after the end (a stop, the owner gone) are dropped.
            if (stream->done->isDone() || !owner || owner->disposed_)
                break;
            // Each write shows the whole text so far: pieces "ab" and "cd" appear as "ab", then
            // "abcd".
            stream->end.received += *piece;
            owner->writeAt(stream->epoch, stream->position,
                           streamingAnswer(stream->end.received, stream->end.fallbackNote));
        }
    } catch (...) {
        // An exception after the end, such as one following a stop, does not turn the answer into
        // an error.
        if (!stream->done->isDone())
            stream->end.error = core::formatErrorFor(std::current_exception());
    }
    // Reached after a normal end, an early break and an exception alike; without it chatTurn would
    // wait on.
    stream->done->complete();
}

void ChatMessagesNotifier::saveCurrentSession(quint64 epoch)
{
    if (!isCurrent(epoch))
        return;
    const std::optional<QString> open = deps_.currentSessionId->value();
    if (!open)
        return;
    QList<AIChatSessionMessage> stored;
    for (const ChatMessage& message : value()) {
        const bool hasImages = message.images && !message.images->isEmpty();
        const bool hasNames = message.attachmentNames && !message.attachmentNames->isEmpty();
        // Error records and wholly empty ones are left out; a message without text stays if it has
        // pictures or attachment names.
        if (!message.isError && (!message.content.isEmpty() || hasImages || hasNames))
            stored.append(toSessionMessage(message));
    }
    core::spawn(deps_.sessions().updateSessionMessages(*open, std::move(stored)));
}

QCoro::Task<void> ChatMessagesNotifier::regenerateLastResponse()
{
    const QList<ChatMessage>& messages = value();
    for (qsizetype i = messages.size() - 1; i >= 0; --i) {
        if (messages[i].role != u"user")
            continue;
        // The turn is rebuilt before the list is cut, as the cut removes its record. With user
        // messages at 0 and 2 and answers at 1 and 3, i is 2, records 0 and 1 stay, and
        // sendMessage appends the turn anew.
        ChatTurnInput again = resendOf(messages[i]);
        if (!hasSomethingToSend(again))
            co_return;
        replaceConversation(messages.mid(0, i));
        co_await sendMessage(std::move(again));
        co_return;
    }
}

void ChatMessagesNotifier::switchSession(const QString& sessionId)
{
    deps_.currentSessionId->set(sessionId);
    QList<ChatMessage> messages;
    // An id that is not in the list leaves the conversation empty.
    for (const AIChatSession& session : deps_.sessions().value()) {
        if (session.id != sessionId)
            continue;
        for (const AIChatSessionMessage& message : session.messages)
            messages.append(fromSessionMessage(message));
        break;
    }
    replaceConversation(std::move(messages));
}

QCoro::Task<void> ChatMessagesNotifier::startNewSession()
{
    const QPointer<ChatMessagesNotifier> self(this);
    interrupt();
    // Read after interrupt has raised it; an earlier value would fail the test below every time.
    const quint64 epoch = epoch_;
    const core::AIConfig config = deps_.config();
    const AIChatSession session = co_await deps_.sessions().createSession(
        config.model, core::providerName(config.provider), kNewSessionTitle.toString());
    // A conversation opened meanwhile stays open.
    if (!self || !isCurrent(epoch))
        co_return;
    deps_.currentSessionId->set(session.id);
    replaceConversation({});
}

} // namespace tessaly::features::ai
