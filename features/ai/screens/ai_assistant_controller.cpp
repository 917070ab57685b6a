/*
 * Connects the assistant screen to the shared providers: listeners turn provider changes into the
 * message model and Qt signals, while getters such as sessions() and model() read the providers
 * anew at each call. User actions go the other way, to the notifiers behind the conversation and
 * the session list, often as spawned coroutines whose effects come back through the same
 * listeners. The controller itself keeps the streaming flag, the pending attachments and the stamp
 * of the answer being read aloud.
 */
#include "features/ai/screens/ai_assistant_controller.h"

#include "core/providers/ai_providers.h"
#include "core/ai/message_speech_service.h"
#include "core/services/guarded_zone.h"
#include "features/ai/providers/ai_session_providers.h"
#include "features/ai/screens/ai_screen_rules.h"
#include "platform/state/view_providers.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <algorithm>

namespace tessaly::features::ai {

// The view's container is dereferenced here, so it has to exist before QML creates the controller.
AiAssistantController::AiAssistantController(QObject* parent)
    : AiAssistantController(*platform::viewProviders(), parent)
{
}

AiAssistantController::AiAssistantController(platform::ProviderContainer& providers, QObject* parent)
    : QObject(parent), providers_(providers)
{
    // The listeners capture this. subscriptions_ is the last member declared and so the first
    // destroyed, ahead of the model and flags that the listeners touch.
    subscriptions_.push_back(providers_.listen(chatMessagesProvider, [this](auto&) { followConversation(); }));
    subscriptions_.push_back(providers_.listen(aiSessionsProvider, [this](auto&) { Q_EMIT sessionsChanged(); }));
    subscriptions_.push_back(providers_.listen(currentSessionIdProvider, [this](auto&) { Q_EMIT sessionsChanged(); }));
    subscriptions_.push_back(providers_.listen(core::aiConfigProvider, [this](auto&) { Q_EMIT configChanged(); }));
    subscriptions_.push_back(providers_.listen(aiHistorySaveErrorProvider, [this](auto&) { showSaveError(); }));
    // The conversation can be older than the screen, so the model is filled once with what is
    // already there.
    followConversation();
}

AiAssistantController::~AiAssistantController()
{
    // The speech service is a shared instance that outlives the controller; without this call the
    // reading would go on after the screen is gone.
    core::MessageSpeechService::instance().stop();
}

void AiAssistantController::followConversation()
{
    messages_.setMessages(providers_.read(chatMessagesProvider).value());
    const QList<ChatMessage>& shown = messages_.messages();
    // One streaming record anywhere in the list is enough. The signal goes out only when the flag
    // flips, so an answer arriving in ten pieces announces its start and its end, not each piece.
    const bool streaming = std::any_of(shown.cbegin(), shown.cend(), [](const ChatMessage& m) { return m.isStreaming; });
    if (streaming != streaming_) {
        streaming_ = streaming;
        Q_EMIT streamingChanged();
    }
}

void AiAssistantController::showSaveError()
{
    PerUserText& saveError = providers_.read(aiHistorySaveErrorProvider);
    const std::optional<QString> text = saveError.value();
    if (!text)
        return;
    Q_EMIT snackBarRequested(*text, 6000);
    // Resetting the text changes the provider being listened to and may lead back into this
    // method; the check for a missing text above ends that second pass.
    saveError.set(std::nullopt);
}

QString AiAssistantController::currentSessionId() const
{
    return providers_.read(currentSessionIdProvider).value().value_or(QString());
}

QString AiAssistantController::sessionTitle() const
{
    const QString current = currentSessionId();
    for (const AIChatSession& session : providers_.read(aiSessionsProvider).value()) {
        // A missing id is read as an empty string, and the second condition keeps that from
        // matching a session.
        if (session.id == current && !current.isEmpty())
            return session.title;
    }
    return {};
}

QVariantList AiAssistantController::sessions() const
{
    const QString current = currentSessionId();
    // Taken once, so the time texts of all rows are measured from the same moment.
    const QDateTime now = QDateTime::currentDateTime();
    QVariantList rows;
    for (const AIChatSession& session : providers_.read(aiSessionsProvider).value()) {
        rows.append(QVariantMap{
            {QStringLiteral("id"), session.id},
            {QStringLiteral("title"), session.title},
            {QStringLiteral("subtitle"), QString::number(session.messages.size()) + QStringLiteral(" tin nhắn • ") +
                                             sessionTimeText(session.updatedAt, now)},
            {QStringLiteral("current"), !current.isEmpty() && session.id == current},
        });
    }
    return rows;
}

QString AiAssistantController::providerName() const
{
    return core::displayName(providers_.read(core::aiConfigProvider).value().provider);
}

QString AiAssistantController::providerTag() const
{
    return ai::providerTag(providers_.read(core::aiConfigProvider).value().provider);
}

QString AiAssistantController::model() const
{
    return providers_.read(core::aiConfigProvider).value().model;
}

bool AiAssistantController::setupBannerShown() const
{
    return showsSetupBanner(providers_.read(core::aiConfigProvider).value());
}

bool AiAssistantController::streaming() const
{
    return streaming_;
}

bool AiAssistantController::send(const QString& text)
{
    // Attachments alone make a turn: blank text with one picture pending is sent, blank text with
    // nothing pending is refused. Both refusals come before anything is cleared, so the
    // attachments survive them.
    if (text.trimmed().isEmpty() && pending_.empty())
        return false;
    ChatMessagesNotifier& conversation = providers_.read(chatMessagesProvider).notifier();
    if (conversation.isGenerating())
        return false;
    // turnWith() reads the pending lists, so the turn has to be built before they are cleared; the
    // other way round only the text would be sent.
    ChatTurnInput turn = pending_.turnWith(text);
    pending_.clear();
    core::spawn(conversation.sendMessage(std::move(turn)));
    return true;
}

bool AiAssistantController::generateImage(const QString& description)
{
    const QString trimmed = description.trimmed();
    // A picture request is an ordinary message with a command in front: "  red cat " is sent as
    // "/image red cat". It therefore passes the checks of send(), returns false while an answer is
    // running and takes the pending attachments along.
    return !trimmed.isEmpty() && send(QStringLiteral("/image ") + trimmed);
}

void AiAssistantController::stop()
{
    providers_.read(chatMessagesProvider).notifier().stopGeneration();
}

void AiAssistantController::regenerate()
{
    core::spawn(providers_.read(chatMessagesProvider).notifier().regenerateLastResponse());
}

void AiAssistantController::startNewSession()
{
    core::spawn(providers_.read(chatMessagesProvider).notifier().startNewSession());
}

void AiAssistantController::switchSession(const QString& sessionId)
{
    providers_.read(chatMessagesProvider).notifier().switchSession(sessionId);
}

void AiAssistantController::renameSession(const QString& sessionId, const QString& title)
{
    const QString trimmed = title.trimmed();
    if (!trimmed.isEmpty())
        core::spawn(providers_.read(aiSessionsProvider).notifier().renameSession(sessionId, trimmed));
}

void AiAssistantController::deleteSession(const QString& sessionId)
{
    // Compared before the deletion starts, since the deletion may itself change the current id.
    const bool wasCurrent = sessionId == currentSessionId();
    core::spawn(providers_.read(aiSessionsProvider).notifier().deleteSession(sessionId));
    if (wasCurrent)
        startNewSession();
}

void AiAssistantController::clearAllSessions()
{
    core::spawn(clearThenStartNew());
}

QCoro::Task<void> AiAssistantController::clearThenStartNew()
{
    // The list and the conversation belong to the user of this moment.
    AISessionsNotifier& sessions = providers_.read(aiSessionsProvider).notifier();
    ChatMessagesNotifier& conversation = providers_.read(chatMessagesProvider).notifier();
    // Clearing suspends, and the conversation's notifier may be destroyed meanwhile; the pointer
    // then turns null and no session is started. Nothing after the wait touches the controller, so
    // the screen may be closed by then.
    QPointer<ChatMessagesNotifier> alive(&conversation);
    co_await sessions.clearAllSessions();
    if (alive)
        co_await conversation.startNewSession();
}

void AiAssistantController::copyAnswer(const QString& content)
{
    QGuiApplication::clipboard()->setText(content);
    Q_EMIT snackBarRequested(QStringLiteral("Đã sao chép phản hồi!"), 1000);
}

void AiAssistantController::toggleSpeak(const QString& stamp, const QString& content)
{
    core::spawn(speak(stamp, content));
}

// The strings are taken by value because the coroutine runs on after toggleSpeak() has returned
// and its references have ended.
QCoro::Task<void> AiAssistantController::speak(QString stamp, QString content)
{
    if (speaking_ == stamp) {
        core::MessageSpeechService::instance().stop();
        setSpeaking({});
        co_return;
    }
    setSpeaking(stamp);
    QPointer<AiAssistantController> self(this);
    co_await core::MessageSpeechService::instance().speakWithConfig(providers_.read(core::aiConfigProvider).value(),
                                                                    content);
    // If answer B is started while A is being read, speaking_ already holds B when A's wait ends,
    // and A must not wipe it. The pointer is tested first because the controller may be gone by
    // then.
    if (self && speaking_ == stamp)
        setSpeaking({});
}

void AiAssistantController::setSpeaking(const QString& stamp)
{
    if (speaking_ == stamp)
        return;
    speaking_ = stamp;
    Q_EMIT speakingChanged();
}

} // namespace tessaly::features::ai
