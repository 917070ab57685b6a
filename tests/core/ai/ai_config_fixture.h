/*
 * Sets up an AI configuration service whose surroundings a test controls in full: environment,
 * preferences, credential store and signed-in user. Tests can plant a stored configuration behind
 * the service's back, let the service work on it, and then read the preferences and the credential
 * store directly to see where each part went.
 */
#pragma once

#include "core/ai/ai_config_service.h"
#include "tests/core/temporary_preferences.h"
#include "tests/support/environment_scope.h"
#include "tests/support/in_memory_secure_storage.h"

#include <gtest/gtest.h>

namespace tessaly::core {

inline const QString kAn = QStringLiteral("@an:hs1.example");
inline const QString kGatewayKey = QStringLiteral("gw-0123456789abcdef-abc123-89abcdef");

// A configuration service over an empty preferences file, a credential store
// in memory and a signed-in user the test sets.
class AIConfigFixture : public ::testing::Test {
protected:
    static AIConfig configWithKeys()
    {
        AIConfig config = AIConfig().copyWith({.provider = AIProvider::openai,
                                               .apiKey = QStringLiteral("sk-primary-1"),
                                               .baseUrl = QStringLiteral("https://api.openai.com/v1"),
                                               .model = QStringLiteral("gpt-4o")});
        // One backup is enabled and one is not, and both have keys, so a test can tell whether a
        // disabled backup's key is kept too.
        config.backups = {
            {QStringLiteral("b1"), QStringLiteral("One"), AIProvider::deepseek, QStringLiteral("sk-backup-1"),
             QString(), QString(), true},
            {QStringLiteral("b2"), QStringLiteral("Two"), AIProvider::claude, QStringLiteral("sk-backup-2"),
             QString(), QString(), false},
        };
        return config;
    }

    // As an older build left it: keys included.
    void storePreferences(const AIConfig& config, const QString& user = kAn)
    {
        // Written straight to the store under the service's own key name, so nothing strips the
        // API keys on the way.
        preferences.store().setString(service.preferencesKey(user), QString::fromStdString(config.toJson().dump()));
    }
    std::optional<QString> storedPreferences(const QString& user = kAn) const
    {
        return preferences.store().getString(service.preferencesKey(user));
    }
    ModelJson secureEntry(const QString& user = kAn) const
    {
        // Reads the in-memory store's map directly, so the result does not depend on the service's
        // own loading.
        return ModelJson::parse(secure.values.value(service.secureKey(user)).toStdString());
    }

    testing::EnvironmentScope gatewayUrl_{"TESSALY_AI_GATEWAY_URL", "https://gateway.test/v1"};
    testing::EnvironmentScope gatewayKey_{"TESSALY_AI_GATEWAY_KEY", kGatewayKey.toUtf8()};
    testing::TemporaryPreferences preferences;
    testing::InMemorySecureStorage secure;
    // Empty means nobody is signed in. The service asks through a callback, so a test can change
    // the user after construction.
    std::optional<QString> signedIn;
    // Declared last because it uses the members above; it is also destroyed first, while they
    // still exist.
    AIConfigService service{SecureDraftKeys(secure), [this] { return signedIn; }};
};

} // namespace tessaly::core
