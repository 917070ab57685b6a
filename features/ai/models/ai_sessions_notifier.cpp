/*
 * Holds the conversation list in memory and mirrors it to the session service. A change copies the
 * current list, edits the copy, publishes it with set and then awaits persist, so observers see it
 * before it is stored. The constructor starts the load, which joins the stored sessions to those
 * already present and completes merged_, the one-shot signal that persist waits for.
 */
#include "features/ai/models/ai_sessions_notifier.h"

#include "core/services/guarded_zone.h"
#include "core/utils/shared_completion.h"
#include "features/ai/models/ai_session_service.h"

#include <QPointer>
#include <QSet>

namespace tessaly::features::ai {

AISessionsNotifier::AISessionsNotifier(std::optional<QString> userId, ErrorCallback onError, AISessionService& service,
                                       QObject* parent)
    : platform::ObservableValue<QList<AIChatSession>>({}, parent), userId_(std::move(userId)),
      onError_(std::move(onError)), service_(service), merged_(std::make_shared<core::SharedCompletion>())
{
    // The load is not awaited, so the list may still be empty when the constructor returns.
    core::spawn(loadSessions());
}

AISessionsNotifier::AISessionsNotifier(std::optional<QString> userId, ErrorCallback onError, QObject* parent)
    : AISessionsNotifier(std::move(userId), std::move(onError), AISessionService::instance(), parent)
{
}

AISessionsNotifier::~AISessionsNotifier()
{
    dispose();
}

bool AISessionsNotifier::isMerged() const
{
    return merged_->isDone();
}

void AISessionsNotifier::dispose()
{
    // The flag is set before the completion, because a woken write tests it to decide whether to
    // go on.
    disposed_ = true;
    // Waiting writes wake up and find the notifier gone.
    merged_->complete();
}

QCoro::Task<void> AISessionsNotifier::loadSessions()
{
    // The notifier may be destroyed during the wait, so self is tested before any member is read.
    const QPointer<AISessionsNotifier> self(this);
    QList<AIChatSession> loaded = co_await service_.loadSessions(userId_);
    if (!self || disposed_)
        co_return;
    QList<AIChatSession> sessions = value();
    QSet<QString> present;
    for (const AIChatSession& session : sessions)
        present.insert(session.id);
    // On equal ids the session in memory wins: with A in memory and A and B stored, only B is
    // added.
    for (AIChatSession& session : loaded) {
        if (!present.contains(session.id))
            sessions.append(std::move(session));
    }
    sortByUpdatedAt(sessions);
    set(std::move(sessions));
    // Completed only after the merged list is set, since the waiting writes read value() as soon
    // as they resume.
    merged_->complete();
}

QCoro::Task<AIChatSession> AISessionsNotifier::createSession(QString model, QString providerId, QString title)
{
    AIChatSession session = service_.createSession(
        {.title = std::move(title), .providerId = std::move(providerId), .model = std::move(model)});
    QList<AIChatSession> sessions = value();
    // The new session carries the current time, so the front is its place without sorting.
    sessions.prepend(session);
    set(std::move(sessions));
    co_await persist();
    co_return session;
}

QCoro::Task<void> AISessionsNotifier::renameSession(QString sessionId, QString title)
{
    QList<AIChatSession> sessions = value();
    for (AIChatSession& session : sessions) {
        if (session.id == sessionId)
            session = session.copyWith(title, localNow());
    }
    set(std::move(sessions));
    co_await persist();
}

QCoro::Task<void> AISessionsNotifier::deleteSession(QString sessionId)
{
    QList<AIChatSession> sessions = value();
    sessions.removeIf([&sessionId](const AIChatSession& session) { return session.id == sessionId; });
    set(std::move(sessions));
    co_await persist();
}

QCoro::Task<void> AISessionsNotifier::clearAllSessions()
{
    set({});
    co_await persist();
}

QCoro::Task<void> AISessionsNotifier::updateSessionMessages(QString sessionId, QList<AIChatSessionMessage> messages)
{
    QList<AIChatSession> sessions = value();
    for (AIChatSession& session : sessions) {
        if (session.id == sessionId)
            session = session.copyWith(session.title, localNow(), messages);
    }
    // The changed session now has the latest time, so sorting brings it to the front.
    sortByUpdatedAt(sessions);
    set(std::move(sessions));
    co_await persist();
}

QCoro::Task<void> AISessionsNotifier::persist()
{
    const QPointer<AISessionsNotifier> self(this);
    if (!merged_->isDone()) {
        co_await core::SharedCompletion::wait(merged_);
        if (!self || disposed_)
            co_return;
    }
    // The list at the moment of writing: the last change is the last written.
    const bool saved = co_await service_.saveSessions(value(), userId_);
    // A failed write is reported through the callback, if one was given, and the list in memory
    // stays as it is.
    if (self && !disposed_ && !saved && onError_)
        onError_(kHistorySaveError.toString());
}

} // namespace tessaly::features::ai
