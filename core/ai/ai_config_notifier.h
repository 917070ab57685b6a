#pragma once

#include "core/ai/ai_config.h"
#include "platform/state/observable.h"

#include <QCoroTask>
#include <optional>

namespace tessaly::core {

class AIConfigService;

// One user's AI configuration as state: the default one until the stored
// one has loaded, then whatever updateConfig sets.
class AIConfigNotifier : public platform::ObservableValue<AIConfig> {
    Q_OBJECT
public:
    // Starts loading at once.
    explicit AIConfigNotifier(std::optional<QString> userId, AIConfigService& service, QObject* parent = nullptr);
    explicit AIConfigNotifier(std::optional<QString> userId, QObject* parent = nullptr);

    const std::optional<QString>& userId() const { return userId_; }
    // The first load has finished, successfully or not.
    bool isLoaded() const { return isLoaded_; }
    // Listeners see the new configuration before it is saved; a failed save
    // reaches the caller and leaves the state as set.
    QCoro::Task<void> updateConfig(AIConfig config);
    // A load that finishes afterwards changes nothing.
    void dispose() { disposed_ = true; }

Q_SIGNALS:
    void loaded();

private:
    QCoro::Task<void> init();

    std::optional<QString> userId_;
    AIConfigService& service_;
    bool isLoaded_ = false;
    bool disposed_ = false;
};

} // namespace tessaly::core
