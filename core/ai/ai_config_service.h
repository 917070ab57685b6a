#pragma once

#include "core/ai/ai_config.h"
#include "core/ai/ai_user_key.h"
#include "core/stores/draft_storage.h"

#include <QCoroTask>
#include <QString>
#include <functional>
#include <optional>

namespace tessaly::core {

// Each user's AI configuration: the keys in the credential store, the rest
// in the preferences. Keys left in the preferences by older builds move to
// the credential store when loaded.
class AIConfigService {
public:
    // Over the process's credential store and signed-in user by default.
    explicit AIConfigService(SecureDraftKeys keys = {}, CurrentAIUser currentUser = signedInMatrixUserId);

    static AIConfigService& instance();

    // Never fails: the default configuration stands in for what cannot be read.
    QCoro::Task<AIConfig> loadConfig(std::optional<QString> userId = std::nullopt);
    // The keys first, then the rest; a failed write reaches the caller.
    QCoro::Task<void> saveConfig(AIConfig config, std::optional<QString> userId = std::nullopt);

    // The last configuration loaded or saved when it belongs to the signed-in
    // user, else the default one: never another account's keys.
    AIConfig cachedConfig() const;
    // The user's configuration (the signed-in user's without one), loaded
    // unless the last one loaded or saved is already theirs.
    QCoro::Task<AIConfig> currentConfig(std::optional<QString> userId = std::nullopt);

    // The gateway key as the configuration screen shows it.
    static QString maskApiKey();

    // The two storage keys of the user (the signed-in one without an id).
    QString preferencesKey(const std::optional<QString>& userId) const;
    QString secureKey(const std::optional<QString>& userId) const;

private:
    struct StoredKeys;

    // The given user id, else the signed-in one; none is nobody.
    std::optional<QString> resolve(const std::optional<QString>& userId) const;
    QCoro::Task<StoredKeys> readKeys(std::optional<QString> owner, AIProvider provider);
    QCoro::Task<void> loadStored(std::optional<QString> owner);
    QCoro::Task<void> saveFor(AIConfig config, std::optional<QString> owner);
    void remember(AIConfig config, std::optional<QString> owner);

    SecureDraftKeys keys_;
    CurrentAIUser currentUser_;
    AIConfig cached_;
    // Whose configuration cached_ is, once anything was loaded or saved.
    bool hasCached_ = false;
    std::optional<QString> cachedOwner_;
};

} // namespace tessaly::core
