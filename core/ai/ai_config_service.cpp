/*
 * Loads and saves a user's AI configuration split over two stores, and keeps the last one in a
 * single cache slot. Loading parses the preferences, overlays the keys from the credential store
 * and remembers the result; if keys were still in the preferences, it saves again to move them
 * out. Saving writes the keys, then the blanked rest, then the cache. A user id is resolved to an
 * owner before any await, and that owner selects both storage keys and guards the cache.
 */
#include "core/ai/ai_config_service.h"

#include "core/ai/ai_diagnostics.h"
#include "core/ai/ai_endpoint_settings.h"
#include "core/utils/debug_console.h"
#include "core/veska/json_fields.h"
#include "platform/storage/preferences_store.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

namespace tessaly::core {

using json_fields::field;
using json_fields::strictText;

// What the credential store yielded: no primary means none was usable, and backups maps backup ids
// to keys.
struct AIConfigService::StoredKeys {
    std::optional<QString> primary;
    ModelJson backups = ModelJson::object();
};

namespace {

// A stored backup key in its text form; null counts as none.
QString keyText(const ModelJson& value)
{
    if (value.is_null())
        return {};
    // Text is taken unquoted; another type keeps its JSON form, so a number 12 becomes the key 12.
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString::fromStdString(value.dump());
}

// Builds the credential store entry. The provider is stored beside the primary key so that
// readKeys can tell when that key was saved for a different one.
ModelJson secureEntryOf(const AIConfig& config, const std::optional<QString>& owner)
{
    ModelJson backups = ModelJson::object();
    // Filed by id rather than position, so reordering the backups keeps each key with its owner. A
    // repeated id keeps the last key.
    for (const AIProviderBackup& backup : config.backups)
        backups[backup.id.toStdString()] = backup.apiKey.toStdString();
    ModelJson entry = ModelJson::object();
    entry["provider"] = providerName(config.provider).toStdString();
    entry["primary"] = config.apiKey.toStdString();
    entry["backups"] = std::move(backups);
    // Two user ids can share a key part; the entry names its own.
    if (owner)
        entry["userId"] = owner->toStdString();
    return entry;
}

// The keys are set to empty texts, not left unset, because copyWith keeps whatever is unset.
AIConfig withoutKeys(const AIConfig& config)
{
    QList<AIProviderBackup> backups;
    for (const AIProviderBackup& backup : config.backups)
        backups.append(backup.copyWith({.apiKey = QString()}));
    return config.copyWith({.apiKey = QString(), .backups = backups});
}

bool holdsAnyKey(const AIConfig& config)
{
    if (!config.apiKey.isEmpty())
        return true;
    return std::any_of(config.backups.cbegin(), config.backups.cend(),
                       [](const AIProviderBackup& backup) { return !backup.apiKey.isEmpty(); });
}

QString preferencesKeyOf(const std::optional<QString>& owner)
{
    return QStringLiteral("veska_ai_config_v4_") + aiUserKey(owner);
}

QString secureKeyOf(const std::optional<QString>& owner)
{
    return QStringLiteral("veska_ai_sec__") + aiUserKey(owner);
}

} // namespace

AIConfigService::AIConfigService(SecureDraftKeys keys, CurrentAIUser currentUser)
    : keys_(keys), currentUser_(std::move(currentUser))
{
}

AIConfigService& AIConfigService::instance()
{
    // Never deleted, so the reference stays valid until the process ends, even during static
    // destruction.
    static AIConfigService* service = new AIConfigService();
    return *service;
}

std::optional<QString> AIConfigService::resolve(const std::optional<QString>& userId) const
{
    // An empty id counts as none. The result can still be none when nobody is signed in, and that
    // is an owner of its own.
    return userId && !userId->isEmpty() ? userId : currentUser_();
}

QString AIConfigService::preferencesKey(const std::optional<QString>& userId) const
{
    return preferencesKeyOf(resolve(userId));
}

QString AIConfigService::secureKey(const std::optional<QString>& userId) const
{
    return secureKeyOf(resolve(userId));
}

QCoro::Task<AIConfig> AIConfigService::loadConfig(std::optional<QString> userId)
{
    const std::optional<QString> owner = resolve(userId);
    std::exception_ptr failure;
    try {
        co_await loadStored(owner);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        debugConsole(QStringLiteral("⚠️ Error loading AI config: ") + aiErrorText(failure));
        // The default replaces the cache under this owner, so a failed load cannot leave an
        // earlier user's configuration to be returned below.
        remember(AIConfig(), owner);
    }
    co_return AIConfig(cached_);
}

QCoro::Task<void> AIConfigService::loadStored(std::optional<QString> owner)
{
    const std::optional<QString> stored = platform::PreferencesStore::instance().getString(preferencesKeyOf(owner));
    // Missing or empty preferences give the default configuration; malformed JSON throws to
    // loadConfig.
    const AIConfig base =
        stored && !stored->isEmpty() ? AIConfig::fromJson(ModelJson::parse(stored->toStdString())) : AIConfig();
    // The provider from the preferences goes along, since the primary key is accepted only for
    // that provider.
    const StoredKeys keys = co_await readKeys(owner, base.provider);

    QString primary = keys.primary.value_or(QString());
    // The credential store wins. A key left in the preferences fills the gap unless it equals the
    // gateway's, which is not kept as a user's own.
    if (primary.isEmpty() && base.apiKey != AIEndpointSettings::gatewayKey())
        primary = base.apiKey;
    QList<AIProviderBackup> backups;
    for (const AIProviderBackup& backup : base.backups) {
        const auto it = keys.backups.find(backup.id.toStdString());
        const QString storedKey = it != keys.backups.end() ? keyText(*it) : QString();
        // A backup without a stored key keeps the one from the preferences, if it had one.
        backups.append(storedKey.isEmpty() ? backup : backup.copyWith({.apiKey = storedKey}));
    }
    const AIConfig config = base.copyWith({.apiKey = primary, .backups = backups});
    remember(config, owner);
    // Any key still in the preferences, the gateway's included, is moved or
    // dropped so that none stays there in the clear.
    if (holdsAnyKey(base))
        co_await saveFor(config, owner);
}

QCoro::Task<AIConfigService::StoredKeys> AIConfigService::readKeys(std::optional<QString> owner, AIProvider provider)
{
    // Declared outside the try: a read or parse error is logged and returns what was filled so
    // far, at worst nothing, so the rest of the configuration still loads.
    StoredKeys keys;
    try {
        const std::optional<QString> text = co_await keys_.read(secureKeyOf(owner));
        if (!text || text->isEmpty())
            co_return keys;
        const ModelJson entry = ModelJson::parse(text->toStdString());
        json_fields::requireObject(entry, "AI keys");
        const std::optional<QString> entryOwner = strictText(field(entry, {"userId"}));
        // An entry that names no user is accepted; one that names a user is refused when the owner
        // is different or none.
        if (entryOwner && entryOwner != owner) {
            debugConsole(QStringLiteral("🛡️ AI keys belong to another account. Ignoring them."));
            co_return keys;
        }
        const std::optional<QString> storedProvider = strictText(field(entry, {"provider"}));
        // With openai in the preferences and claude in the entry, the primary key is left out. The
        // backup keys below are still read, as they go by id.
        if (storedProvider && *storedProvider != providerName(provider)) {
            debugConsole(QStringLiteral("🛡️ AI keys provider mismatch (expected ") + providerName(provider)
                         + QStringLiteral(", found ") + *storedProvider + QStringLiteral("). Resetting primary key."));
        } else {
            keys.primary = strictText(field(entry, {"primary"}));
        }
        const json_fields::Field backups = field(entry, {"backups"});
        if (backups.value && backups.value->is_object())
            keys.backups = *backups.value;
    } catch (...) {
        debugConsole(QStringLiteral("⚠️ SecureStorage read error for AI keys: ") + aiErrorText(std::current_exception()));
    }
    co_return keys;
}

QCoro::Task<void> AIConfigService::saveConfig(AIConfig config, std::optional<QString> userId)
{
    // The owner is fixed at the call, so a change of signed-in user during the writes cannot
    // redirect them.
    return saveFor(std::move(config), resolve(userId));
}

QCoro::Task<void> AIConfigService::saveFor(AIConfig config, std::optional<QString> owner)
{
    // Keys go first. If this write throws, the preferences are untouched, so a key being moved out
    // of them is not lost.
    co_await keys_.write(secureKeyOf(owner), QString::fromStdString(secureEntryOf(config, owner).dump()));
    auto& preferences = platform::PreferencesStore::instance();
    preferences.setString(preferencesKeyOf(owner), QString::fromStdString(withoutKeys(config).toJson().dump()));
    // Throws before remember(), so the cache does not take on a configuration that was not fully
    // stored.
    if (!preferences.sync())
        throw std::runtime_error("AI config: preferences file not writable");
    remember(std::move(config), owner);
}

AIConfig AIConfigService::cachedConfig() const
{
    // hasCached_ is needed because no owner is a valid owner: before the first load, nobody signed
    // in would otherwise match the empty slot.
    return hasCached_ && cachedOwner_ == currentUser_() ? cached_ : AIConfig();
}

QCoro::Task<AIConfig> AIConfigService::currentConfig(std::optional<QString> userId)
{
    const std::optional<QString> owner = resolve(userId);
    // There is one slot, so switching between two users loads again at each switch.
    if (hasCached_ && cachedOwner_ == owner)
        co_return AIConfig(cached_);
    co_return co_await loadConfig(owner);
}

// Configuration and owner are replaced together; setting one alone would attribute keys to the
// wrong account.
void AIConfigService::remember(AIConfig config, std::optional<QString> owner)
{
    cached_ = std::move(config);
    cachedOwner_ = std::move(owner);
    hasCached_ = true;
}

QString AIConfigService::maskApiKey()
{
    const QString key = AIEndpointSettings::gatewayKey();
    // Shows the first 7 characters, 12 bullets and what follows character 29. A 33-character key
    // ends in its last 4; one of 29 or fewer shows no tail.
    return key.left(7) + QString(12, QChar(0x2022)) + key.mid(29);
}

} // namespace tessaly::core
