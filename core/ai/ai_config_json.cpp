/*
 * Converts AI configurations and their backups to JSON and back. Reading goes through small typed
 * helpers: an absent member takes a default, while one of the wrong type throws and rejects the
 * whole configuration. The provider is read before the rest, because the default address and model
 * depend on it. The member names in toJson and fromJson must stay in step, since a name known to
 * one side alone is silently replaced by its default on the next load.
 */
#include "core/ai/ai_config.h"

#include "core/veska/json_fields.h"

#include <QDateTime>
#include <limits>

namespace tessaly::core {

using json_fields::field;
using json_fields::strictBool;
using json_fields::strictInt;
using json_fields::strictText;

namespace {

// A missing provider is looked up as an empty name, which leaves the choice of fallback to
// aiProviderFromName.
AIProvider providerOf(const ModelJson& json)
{
    return aiProviderFromName(strictText(field(json, {"provider"})).value_or(QString()));
}

// Integers pass too, so a stored 1 reads as 1.0. The range is not checked here.
double strictNumber(const ModelJson& json, std::string_view key, double fallback)
{
    const json_fields::Field member = field(json, {key});
    if (!member.value)
        return fallback;
    if (!member.value->is_number())
        throw ModelJsonError(std::string(key), "a number");
    return member.value->get<double>();
}

int strictInt32(const ModelJson& json, std::string_view key, int fallback)
{
    const std::optional<qint64> value = strictInt(field(json, {key}));
    if (!value)
        return fallback;
    // Checked on the 64-bit value before narrowing: 2147483647 is accepted, while 2147483648
    // throws instead of wrapping to a negative number.
    if (*value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
        throw ModelJsonError(std::string(key), "a 32-bit integer");
    return int(*value);
}

// The fallback covers an absent member; a stored empty text is kept as it is.
QString text(const ModelJson& json, std::string_view key, const QString& fallback)
{
    return strictText(field(json, {key})).value_or(fallback);
}

bool flag(const ModelJson& json, std::string_view key, bool fallback)
{
    return strictBool(field(json, {key})).value_or(fallback);
}

// Gives the backups in stored order, or an empty list when the member is absent. One bad entry
// throws for the whole list, so a configuration never loads with some of its backups silently
// missing.
QList<AIProviderBackup> backupsOf(const ModelJson& json)
{
    const json_fields::Field member = field(json, {"backups"});
    if (!member.value)
        return {};
    if (!member.value->is_array())
        throw ModelJsonError("backups", "an array of objects");
    QList<AIProviderBackup> backups;
    for (const ModelJson& entry : *member.value) {
        if (!entry.is_object())
            throw ModelJsonError("backups", "an array of objects");
        backups.append(AIProviderBackup::fromJson(entry));
    }
    return backups;
}

} // namespace

// Writes the key as it is held. AIConfigService blanks it on a copy before this JSON goes to the
// preferences.
ModelJson AIProviderBackup::toJson() const
{
    ModelJson json = ModelJson::object();
    json["id"] = id.toStdString();
    json["name"] = name.toStdString();
    json["provider"] = providerName(provider).toStdString();
    json["apiKey"] = apiKey.toStdString();
    json["baseUrl"] = baseUrl.toStdString();
    json["model"] = model.toStdString();
    json["isEnabled"] = isEnabled;
    return json;
}

// The id matters beyond this object: AIConfigService files each backup's key under it in the
// credential store, so a changed id loses its key there.
AIProviderBackup AIProviderBackup::fromJson(const ModelJson& json)
{
    json_fields::requireObject(json, "backup");
    const AIProvider provider = providerOf(json);
    // Name, address and model fall back to values of the provider just read. migrateModel also
    // runs on a stored model, so a retired id is replaced while loading.
    return {
        .id = text(json, "id", QString::number(QDateTime::currentMSecsSinceEpoch())),
        .name = text(json, "name", displayName(provider)),
        .provider = provider,
        .apiKey = text(json, "apiKey", QString()),
        .baseUrl = text(json, "baseUrl", defaultBaseUrl(provider)),
        .model = migrateModel(provider, text(json, "model", defaultModel(provider))),
        .isEnabled = flag(json, "isEnabled", true),
    };
}

// Includes the primary key and, through each backup's toJson, the backup keys; the same blanking
// beforehand applies.
ModelJson AIConfig::toJson() const
{
    ModelJson json = ModelJson::object();
    json["provider"] = providerName(provider).toStdString();
    json["apiKey"] = apiKey.toStdString();
    json["baseUrl"] = baseUrl.toStdString();
    json["model"] = model.toStdString();
    json["imageModel"] = imageModel.toStdString();
    json["enableVisionAdapter"] = enableVisionAdapter;
    json["visionModel"] = visionModel.toStdString();
    json["enableAudioAdapter"] = enableAudioAdapter;
    json["audioModel"] = audioModel.toStdString();
    json["ttsEngine"] = ttsEngine.toStdString();
    json["ttsModel"] = ttsModel.toStdString();
    json["ttsVoice"] = ttsVoice.toStdString();
    json["temperature"] = temperature;
    json["maxTokens"] = maxTokens;
    json["systemPrompt"] = systemPrompt.toStdString();
    json["persona"] = persona.toStdString();
    // Started as an array so that an empty list is written as one, which backupsOf accepts; a null
    // would make it throw.
    ModelJson backupList = ModelJson::array();
    for (const AIProviderBackup& backup : backups)
        backupList.push_back(backup.toJson());
    json["backups"] = std::move(backupList);
    json["enableAutoFallback"] = enableAutoFallback;
    return json;
}

AIConfig AIConfig::fromJson(const ModelJson& json)
{
    json_fields::requireObject(json, "AI configuration");
    const AIProvider provider = providerOf(json);
    // Supplies the fallbacks from the struct's own initialisers, so changing a default there
    // changes it here as well.
    const AIConfig defaults;
    // Address and model use the provider's defaults rather than those of the struct: a stored
    // deepseek configuration without a model gets deepseek's default model, not kAIDefaultModel.
    return {
        .provider = provider,
        .apiKey = text(json, "apiKey", QString()),
        .baseUrl = text(json, "baseUrl", defaultBaseUrl(provider)),
        .model = migrateModel(provider, text(json, "model", defaultModel(provider))),
        .imageModel = text(json, "imageModel", defaults.imageModel),
        .enableVisionAdapter = flag(json, "enableVisionAdapter", true),
        .visionModel = text(json, "visionModel", defaults.visionModel),
        .enableAudioAdapter = flag(json, "enableAudioAdapter", true),
        .audioModel = text(json, "audioModel", defaults.audioModel),
        .ttsEngine = text(json, "ttsEngine", defaults.ttsEngine),
        .ttsModel = text(json, "ttsModel", defaults.ttsModel),
        .ttsVoice = text(json, "ttsVoice", defaults.ttsVoice),
        .temperature = strictNumber(json, "temperature", defaults.temperature),
        .maxTokens = strictInt32(json, "maxTokens", defaults.maxTokens),
        .systemPrompt = text(json, "systemPrompt", defaults.systemPrompt),
        .persona = text(json, "persona", defaults.persona),
        .backups = backupsOf(json),
        .enableAutoFallback = flag(json, "enableAutoFallback", true),
    };
}

} // namespace tessaly::core
