#pragma once

#include "core/ai/ai_usage_event.h"
#include "platform/state/observable.h"

#include <QCoroTask>
#include <QList>
#include <optional>

namespace tessaly::core {

class AIUsageService;

// One user's usage log as state: none while the first load runs, then the
// events, reloaded whenever the log of this user changes. Without a user it
// is the empty list and never reads the store.
class AIUsageNotifier : public platform::ObservableValue<std::optional<QList<AIUsageEvent>>> {
    Q_OBJECT
public:
    explicit AIUsageNotifier(std::optional<QString> userId, AIUsageService& service, QObject* parent = nullptr);
    explicit AIUsageNotifier(std::optional<QString> userId, QObject* parent = nullptr);

    const std::optional<QString>& userId() const { return userId_; }
    QCoro::Task<void> reload();
    // The announcement that follows reloads the state.
    QCoro::Task<void> clear();
    // Stops listening; a load that finishes afterwards changes nothing.
    void dispose();

private:
    std::optional<QString> userId_;
    AIUsageService& service_;
    QMetaObject::Connection subscription_;
    bool disposed_ = false;
};

} // namespace tessaly::core
