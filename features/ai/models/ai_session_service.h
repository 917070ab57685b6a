#pragma once

#include "features/ai/models/ai_chat_session.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <optional>

namespace tessaly::features::ai {

// The assistant conversations of each user on this device: the whole list
// as one preferences entry under "veska_ai_sessions_v2_" and the AI user key.
class AISessionService {
public:
    struct NewSession {
        std::optional<QString> title = std::nullopt;
        QString providerId = QStringLiteral("gemini");
        QString model = QStringLiteral("gemini-2.0-flash");
    };

    virtual ~AISessionService() = default;

    static AISessionService& instance();
    // Without a user id (or with an empty one), the signed-in user's key, or
    // "anonymous".
    static QString storageKeyFor(const std::optional<QString>& userId);

    // Newest first; empty when nothing can be read. Never fails.
    virtual QCoro::Task<QList<AIChatSession>> loadSessions(std::optional<QString> userId = std::nullopt);
    // Whether the store took the write; the pictures are left out. Never fails.
    virtual QCoro::Task<bool> saveSessions(QList<AIChatSession> sessions, std::optional<QString> userId = std::nullopt);
    // A new session; nothing is stored.
    AIChatSession createSession(NewSession request) const;
    AIChatSession createSession() const { return createSession(NewSession{}); }
};

} // namespace tessaly::features::ai
