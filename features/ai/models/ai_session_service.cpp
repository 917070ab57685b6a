/*
 * Keeps one user's conversations as a single JSON array in the preferences store, so a load parses
 * the whole list and a save rewrites it. Both take their key from the same function, which is what
 * lets a load find what an earlier save wrote for that user. Exceptions end inside these methods:
 * they become a line on the debug console and an empty list or false. Creating a session touches
 * no storage, so the caller has to save the list that holds it.
 */
#include "features/ai/models/ai_session_service.h"

#include "core/ai/ai_diagnostics.h"
#include "core/ai/ai_user_key.h"
#include "core/utils/debug_console.h"
#include "platform/storage/preferences_store.h"

namespace tessaly::features::ai {

using core::ModelJson;

AISessionService& AISessionService::instance()
{
    // Allocated once and never deleted, so references handed out stay valid until the process
    // ends.
    static AISessionService* const service = new AISessionService();
    return *service;
}

QString AISessionService::storageKeyFor(const std::optional<QString>& userId)
{
    // An empty id is nobody signed in, as an absent one.
    const bool given = userId && !userId->isEmpty();
    return QStringLiteral("veska_ai_sessions_v2_") + core::aiUserKey(given ? userId : core::signedInMatrixUserId());
}

QCoro::Task<QList<AIChatSession>> AISessionService::loadSessions(std::optional<QString> userId)
{
    QList<AIChatSession> sessions;
    try {
        const std::optional<QString> text = platform::PreferencesStore::instance().getString(storageKeyFor(userId));
        if (!text || text->isEmpty())
            co_return sessions;
        const ModelJson stored = ModelJson::parse(text->toStdString());
        if (!stored.is_array())
            co_return sessions;
        for (const ModelJson& element : stored) {
            if (!element.is_object())
                continue;
            // The inner try confines a broken element to itself: with three stored sessions and
            // the second unreadable, the first and third are still returned.
            try {
                sessions.append(AIChatSession::fromJson(element));
            } catch (...) {
                core::debugConsole(QStringLiteral("⚠️ Bỏ qua phiên hội thoại AI hỏng trong bộ nhớ: ")
                                   + core::aiErrorText(std::current_exception()));
            }
        }
    } catch (...) {
        core::debugConsole(QStringLiteral("⚠️ Không đọc được lịch sử hội thoại AI: ")
                           + core::aiErrorText(std::current_exception()));
        co_return QList<AIChatSession>();
    }
    sortByUpdatedAt(sessions);
    co_return sessions;
}

QCoro::Task<bool> AISessionService::saveSessions(QList<AIChatSession> sessions, std::optional<QString> userId)
{
    try {
        platform::PreferencesStore& store = platform::PreferencesStore::instance();
        const QString key = storageKeyFor(userId);
        ModelJson list = ModelJson::array();
        for (const AIChatSession& session : sessions) {
            ModelJson json = session.toJson();
            // Pictures are erased from the JSON copy only; the sessions passed in keep theirs.
            for (ModelJson& message : json["messages"])
                message.erase("images");
            list.push_back(std::move(json));
        }
        store.setString(key, QString::fromStdString(list.dump()));
        co_return store.sync();
    } catch (...) {
        core::debugConsole(QStringLiteral("⚠️ Không lưu được lịch sử hội thoại AI: ")
                           + core::aiErrorText(std::current_exception()));
        co_return false;
    }
}

AIChatSession AISessionService::createSession(NewSession request) const
{
    // One clock reading serves both times, so a new session starts with updatedAt equal to
    // createdAt.
    const core::MicroDateTime now = localNow();
    return {
        .id = newSessionId(),
        .title = request.title.value_or(kNewSessionTitle.toString()),
        .createdAt = now,
        .updatedAt = now,
        .messages = {},
        .providerId = std::move(request.providerId),
        .model = std::move(request.model),
    };
}

} // namespace tessaly::features::ai
