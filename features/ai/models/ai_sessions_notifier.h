#pragma once

#include "features/ai/models/ai_chat_session.h"
#include "platform/state/observable.h"

#include <QCoroTask>
#include <QList>
#include <functional>
#include <memory>
#include <optional>

namespace tessaly::core {
class SharedCompletion;
}

namespace tessaly::features::ai {

class AISessionService;

inline constexpr QStringView kHistorySaveError =
    u"Không lưu được lịch sử Trợ lý AI trên thiết bị này (bộ nhớ đầy hoặc bị chặn). Cuộc trò chuyện vẫn hiện nhưng "
    u"sẽ mất khi tải lại.";

// One user's stored assistant conversations as state, newest first. Every
// change replaces the list and then writes all of it; a change made before
// the stored list has been merged in waits for that merge before it writes,
// so no write ever drops the stored sessions.
class AISessionsNotifier : public platform::ObservableValue<QList<AIChatSession>> {
    Q_OBJECT
public:
    using ErrorCallback = std::function<void(const QString&)>;

    // Starts loading at once.
    AISessionsNotifier(std::optional<QString> userId, ErrorCallback onError, AISessionService& service,
                       QObject* parent = nullptr);
    AISessionsNotifier(std::optional<QString> userId, ErrorCallback onError, QObject* parent = nullptr);
    ~AISessionsNotifier() override;

    const std::optional<QString>& userId() const { return userId_; }
    // The first load has been merged into the state.
    bool isMerged() const;

    // Keeps the sessions made meanwhile and adds the stored ones not among them.
    QCoro::Task<void> loadSessions();
    QCoro::Task<AIChatSession> createSession(QString model, QString providerId, QString title);
    // Moves updatedAt, not the session's place in the list.
    QCoro::Task<void> renameSession(QString sessionId, QString title);
    QCoro::Task<void> deleteSession(QString sessionId);
    QCoro::Task<void> clearAllSessions();
    QCoro::Task<void> updateSessionMessages(QString sessionId, QList<AIChatSessionMessage> messages);

    // A load or write still waiting afterwards changes nothing.
    void dispose();

private:
    QCoro::Task<void> persist();

    std::optional<QString> userId_;
    ErrorCallback onError_;
    AISessionService& service_;
    std::shared_ptr<core::SharedCompletion> merged_;
    bool disposed_ = false;
};

} // namespace tessaly::features::ai
