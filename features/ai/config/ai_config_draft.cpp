/*
 * Turns a stored configuration into editable fields and back, and does the same for a single
 * backup. from() fills in defaults and splits the stored prompt into plain text and response
 * style; primaryConfig() is the common base of the save, test and preview configurations. Nothing
 * here emits signals, so the controller has to announce each change itself. A backup passes
 * through adding() or editing(), then confirm(), then placeBackup().
 */
#include "features/ai/config/ai_config_draft.h"

namespace tessaly::features::ai {

using core::AIConfig;
using core::AIProvider;
using core::AIProviderBackup;
using namespace Qt::StringLiterals;

namespace {

// For text leaving the draft. Text made only of blanks counts as empty: " gpt-4o-mini " gives
// "gpt-4o-mini", and two spaces give the fallback.
QString orDefault(const QString& text, const QString& fallback)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? fallback : trimmed;
}

// Unlike orDefault, this does not trim, so two stored spaces stay in the field and are replaced
// only later by baseUrlValue() or modelValue().
QString orKindDefault(const QString& text, QString kindDefault)
{
    return text.isEmpty() ? kindDefault : text;
}

} // namespace

const QList<AIPersonaPreset>& aiPersonaPresets()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The ids end up in the saved configuration, so renaming one would leave stored
    // personas matching no preset.
    static const QList<AIPersonaPreset> presets{
        {u"Assistant"_s, u"Trợ lý đa năng"_s, core::aiDefaultSystemPrompt()},
        {u"Coder"_s, u"Lập trình viên"_s,
         u"Bạn là Chuyên gia Lập trình cấp cao. Hãy giải thích kỹ thuật chuẩn xác, viết code sạch và tối ưu."_s},
        {u"Translator"_s, u"Biên dịch viên"_s,
         u"Bạn là Biên dịch viên chuyên nghiệp. Hãy dịch chuẩn xác ngữ nghĩa, phong cách tự nhiên."_s},
        {u"Friend"_s, u"Bạn thân trò chuyện"_s,
         u"Bạn là một người bạn thân thiết, vui vẻ, hóm hỉnh và luôn lắng nghe chia sẻ."_s},
    };
    return presets;
}

const QList<AIVoiceChoice>& aiVoiceChoices()
{
    static const QList<AIVoiceChoice> voices{
        {u"nova"_s, u"Nova (Nữ - Truyền cảm, tự nhiên)"_s},
        {u"alloy"_s, u"Alloy (Trung tính - Cân bằng, rõ ràng)"_s},
        {u"shimmer"_s, u"Shimmer (Nữ - Dịu dàng, ấm áp)"_s},
        {u"echo"_s, u"Echo (Nam - Trầm ấm, truyền cảm)"_s},
        {u"fable"_s, u"Fable (Nam - Hùng hồn, cuốn hút)"_s},
        {u"onyx"_s, u"Onyx (Nam - Điềm đạm, trang trọng)"_s},
    };
    return voices;
}

QStringList aiVisionModelSuggestions()
{
    return {u"ag/gemini-3.8-flash-high"_s, u"gemini-3.8-flash"_s, u"gpt-4o-mini"_s};
}

QStringList aiAudioModelSuggestions()
{
    return {u"ag/gemini-3.8-flash-high"_s, u"oc/mimo-v2.6-flash-free"_s, u"whisper-1"_s, u"gemini-3.8-flash"_s};
}

QStringList aiImageModelSuggestions()
{
    return {u"ag/gemini-3.1-flash-image"_s, u"gpt-image-2.5-flare"_s, u"dall-e-3"_s, u"imagen-3.0"_s,
            u"flux-schnell"_s};
}

QString aiKeyFieldHint(AIProvider provider)
{
    switch (provider) {
    case AIProvider::system:
        return {};
    case AIProvider::custom:
        return u"Tùy chọn (để trống nếu dùng Ollama)"_s;
    // A kind added to the enum gets this hint without a change here, while aiKeyPageUrl needs a
    // case of its own.
    default:
        return u"Dán API Key của "_s + core::displayName(provider) + u" tại đây..."_s;
    }
}

QString aiKeyPageUrl(AIProvider provider)
{
    switch (provider) {
    case AIProvider::system:
        return {};
    case AIProvider::gemini:
        return u"https://aistudio.google.com/app/apikey"_s;
    case AIProvider::deepseek:
        return u"https://platform.deepseek.com/api_keys"_s;
    case AIProvider::openai:
        return u"https://platform.openai.com/api-keys"_s;
    case AIProvider::claude:
        return u"https://console.anthropic.com/settings/keys"_s;
    case AIProvider::custom:
        return u"https://ollama.com"_s;
    }
    return {};
}

AIConfigDraft AIConfigDraft::from(const AIConfig& config)
{
    AIConfigDraft draft;
    draft.provider = config.provider;
    draft.apiKey = config.apiKey;
    // Empty stored text is shown as the provider's default, so the user sees what will be used; a
    // later save then writes that default out.
    draft.baseUrl = orKindDefault(config.baseUrl, core::defaultBaseUrl(config.provider));
    draft.model = orKindDefault(config.model, core::defaultModel(config.provider));
    draft.imageModel = config.effectiveImageModel();
    draft.enableVisionAdapter = config.enableVisionAdapter;
    draft.visionModel = config.effectiveVisionModel();
    draft.enableAudioAdapter = config.enableAudioAdapter;
    draft.audioModel = config.effectiveAudioModel();
    draft.ttsEngine = config.ttsEngine;
    draft.ttsModel = config.effectiveTtsModel();
    draft.ttsVoice = config.effectiveTtsVoice();
    // The stored prompt carries the response style inside its text. strip takes it out for the
    // editor and parse reads it into its own field; savedConfig() joins the two again with
    // applyTo. Without the strip, the style text would show up in the prompt the user edits.
    draft.systemPrompt = core::AIResponseStyle::strip(config.systemPrompt);
    draft.responseStyle = core::AIResponseStyle::parse(config.systemPrompt);
    draft.temperature = config.temperature;
    draft.maxTokens = config.maxTokens;
    draft.persona = config.persona;
    draft.enableAutoFallback = config.enableAutoFallback;
    draft.backups = config.backups;
    return draft;
}

void AIConfigDraft::changeProvider(AIProvider next)
{
    provider = next;
    // Typed values are overwritten, since they belong to the former provider. The image, vision,
    // audio and speech fields stay as they are.
    baseUrl = core::defaultBaseUrl(next);
    model = core::defaultModel(next);
    if (next == AIProvider::system)
        apiKey.clear();
}

void AIConfigDraft::choosePersona(const QString& id, const QString& prompt)
{
    // responseStyle is a separate field, so the chosen tone and length survive a persona switch.
    persona = id;
    systemPrompt = prompt;
}

QString AIConfigDraft::baseUrlValue() const
{
    return orDefault(baseUrl, core::defaultBaseUrl(provider));
}

QString AIConfigDraft::modelValue() const
{
    return orDefault(model, core::defaultModel(provider));
}

AIConfig AIConfigDraft::primaryConfig() const
{
    AIConfig config;
    config.provider = provider;
    config.apiKey = keyValue();
    config.baseUrl = baseUrlValue();
    config.model = modelValue();
    return config;
}

AIConfig AIConfigDraft::savedConfig() const
{
    AIConfig config = primaryConfig();
    // These models fall back to fixed defaults whatever the provider is; only the main model and
    // endpoint use the provider's own, through primaryConfig().
    config.imageModel = orDefault(imageModel, core::kAIDefaultImageModel);
    config.enableVisionAdapter = enableVisionAdapter;
    config.visionModel = orDefault(visionModel, core::kAIDefaultModel);
    config.enableAudioAdapter = enableAudioAdapter;
    config.audioModel = orDefault(audioModel, core::kAIDefaultAudioModel);
    config.ttsEngine = ttsEngine;
    config.ttsModel = orDefault(ttsModel, core::kAIDefaultTtsModel);
    config.ttsVoice = ttsVoice;
    config.temperature = temperature;
    config.maxTokens = maxTokens;
    config.systemPrompt = responseStyle.applyTo(systemPrompt.trimmed());
    config.persona = persona;
    config.enableAutoFallback = enableAutoFallback;
    config.backups = backups;
    return config;
}

AIConfig AIConfigDraft::testConfig() const
{
    AIConfig config = primaryConfig();
    config.temperature = temperature;
    // Replaces the limit for the test only: with 2048 in the draft, the test asks for 50 and a
    // save still writes 2048. The backups are not copied in either.
    config.maxTokens = 50;
    config.systemPrompt = responseStyle.applyTo(systemPrompt.trimmed());
    config.persona = persona;
    return config;
}

AIConfig AIConfigDraft::previewConfig() const
{
    AIConfig config = primaryConfig();
    config.ttsEngine = ttsEngine;
    config.ttsModel = orDefault(ttsModel, core::kAIDefaultTtsModel);
    config.ttsVoice = ttsVoice;
    return config;
}

AIBackupSheet AIBackupSheet::adding()
{
    AIBackupSheet sheet;
    // Going through changeProvider fills in the name, endpoint and model, which a bare sheet would
    // leave empty; only the key is left to type.
    sheet.changeProvider(AIProvider::gemini);
    return sheet;
}

AIBackupSheet AIBackupSheet::editing(const AIProviderBackup& existing)
{
    // The values are positional, so their order has to match the declaration order of
    // AIBackupSheet's fields. Four of them are strings, and swapping two would still compile.
    return {existing.provider, existing.name, existing.apiKey, existing.baseUrl, existing.model};
}

void AIBackupSheet::changeProvider(AIProvider next)
{
    provider = next;
    name = core::displayName(next);
    baseUrl = core::defaultBaseUrl(next);
    model = core::defaultModel(next);
}

AIProviderBackup AIBackupSheet::confirm(const std::optional<AIProviderBackup>& existing, const QString& newId) const
{
    AIProviderBackup entry;
    // An edited backup keeps its id and its on or off state, which the sheet has no fields for; a
    // new one starts enabled.
    entry.id = existing ? existing->id : newId;
    entry.name = orDefault(name, core::displayName(provider));
    entry.provider = provider;
    entry.apiKey = apiKey.trimmed();
    // Endpoint and model may stay empty here, unlike the name; aiBackupRowDetail then shows the
    // kind's default model without changing the entry.
    entry.baseUrl = baseUrl.trimmed();
    entry.model = model.trimmed();
    entry.isEnabled = existing ? existing->isEnabled : true;
    return entry;
}

void placeBackup(QList<AIProviderBackup>& backups, const AIProviderBackup& entry, std::optional<qsizetype> index)
{
    // With two backups, index 1 replaces the second. No index appends, and so does index 2, so an
    // entry whose place no longer exists is added rather than lost.
    if (index && *index >= 0 && *index < backups.size())
        backups[*index] = entry;
    else
        backups.append(entry);
}

QString aiBackupRowDetail(const AIProviderBackup& backup)
{
    const QString model = backup.model.isEmpty() ? core::defaultModel(backup.provider) : backup.model;
    return u"Model: "_s + model + u" • "_s + core::displayName(backup.provider);
}

} // namespace tessaly::features::ai
