// The configuration screen's working copy and the backup sheet: what a
// save, a test and a preview are built from, the provider and kind changes,
// and where a confirmed backup lands.
#include "features/ai/config/ai_config_draft.h"

#include <gtest/gtest.h>

namespace tessaly::features::ai {
namespace {

using core::AIConfig;
using core::AIProvider;
using core::AIProviderBackup;
using namespace Qt::StringLiterals;

// A stored configuration whose values mostly differ from the defaults, so that a field lost or
// reset on the way through the draft shows up. The style is applied to the prompt here because the
// stored form holds both in one string.
AIConfig storedOpenAi()
{
    AIConfig config;
    config.provider = AIProvider::openai;
    config.apiKey = u"sk-typed"_s;
    config.baseUrl = u"https://proxy.example/v1"_s;
    config.model = u"gpt-4o"_s;
    config.maxTokens = 777;
    config.persona = u"Pirate"_s;
    config.systemPrompt = core::AIResponseStyle{core::AITone::formal, core::AILength::short_}.applyTo(u"Be brief."_s);
    config.backups = {AIProviderBackup{.id = u"1"_s, .name = u"B"_s, .provider = AIProvider::deepseek}};
    return config;
}

TEST(AIConfigDraftTest, EmptiedFieldsSaveTheKindDefaultsAndTheFixedFallbacks)
{
    // Runs for each provider, since the endpoint and the model fall back to values that depend on
    // the kind.
    for (const AIProvider kind : core::allAIProviders()) {
        AIConfigDraft draft = AIConfigDraft::from(storedOpenAi());
        // Comes before the fields are emptied, because a provider change fills in the endpoint and
        // the model itself.
        draft.changeProvider(kind);
        // White space alone counts as empty, here and for the audio model below.
        draft.baseUrl = u"  "_s;
        draft.model.clear();
        draft.visionModel.clear();
        draft.audioModel = u" "_s;
        draft.imageModel.clear();
        draft.ttsModel.clear();

        const AIConfig saved = draft.savedConfig();
        SCOPED_TRACE(core::providerName(kind).toStdString());
        EXPECT_EQ(saved.baseUrl, core::defaultBaseUrl(kind));
        EXPECT_EQ(saved.model, core::defaultModel(kind));
        // These four fallbacks are the same for each provider.
        EXPECT_EQ(saved.visionModel, u"orvextessaly"_s);
        EXPECT_EQ(saved.audioModel, u"ag/gemini-3.8-flash-high"_s);
        EXPECT_EQ(saved.imageModel, u"ag/gemini-3.1-flash-image"_s);
        EXPECT_EQ(saved.ttsModel, u"tts-1"_s);
    }
}

TEST(AIConfigDraftTest, OpensWithTheStyleBlockTakenOutAndSavesItBackWithTheRestCarriedThrough)
{
    AIConfigDraft draft = AIConfigDraft::from(storedOpenAi());
    // Opening splits the stored prompt: the plain text goes to the prompt field and the style
    // block becomes tone and length. Saving joins them again, so the block must not stay in the
    // text or it would be added twice.
    EXPECT_EQ(draft.systemPrompt, u"Be brief."_s);
    EXPECT_EQ(draft.responseStyle, (core::AIResponseStyle{core::AITone::formal, core::AILength::short_}));

    draft.apiKey = u"  sk-typed  "_s;
    AIConfig expected = storedOpenAi();
    // Compares the whole configuration, so fields the screen does not show are covered as well.
    EXPECT_EQ(draft.savedConfig(), expected) << "an unchanged draft saves what was stored; the key trimmed";

    // A default style means auto for tone and length, and the saved prompt is then the typed text
    // alone.
    draft.responseStyle = {};
    EXPECT_EQ(draft.savedConfig().systemPrompt, u"Be brief."_s) << "auto for both stores no block";
    EXPECT_EQ(draft.savedConfig().maxTokens, 777);
    EXPECT_EQ(draft.savedConfig().persona, u"Pirate"_s) << "an unknown persona goes back unchanged";
}

TEST(AIConfigDraftTest, ProviderChangeReplacesEndpointAndModelAndEmptiesTheKeyOnlyForTheGateway)
{
    AIConfigDraft draft = AIConfigDraft::from(storedOpenAi());
    // Set to a distinct value to show that a provider change leaves the temperature alone.
    draft.temperature = 0.3;
    draft.changeProvider(AIProvider::claude);
    // The key survives a change from openai to claude; only the change to "system" below empties
    // it.
    EXPECT_EQ(draft.apiKey, u"sk-typed"_s);
    EXPECT_EQ(draft.baseUrl, core::defaultBaseUrl(AIProvider::claude));
    EXPECT_EQ(draft.model, core::defaultModel(AIProvider::claude));
    EXPECT_EQ(draft.temperature, 0.3);
    // The backup list belongs to the configuration as a whole, not to the chosen provider.
    EXPECT_EQ(draft.backups.size(), 1);

    draft.changeProvider(AIProvider::system);
    EXPECT_TRUE(draft.apiKey.isEmpty());
}

TEST(AIConfigDraftTest, APersonaReplacesTheTypedPromptButNotTheStyle)
{
    AIConfigDraft draft = AIConfigDraft::from(storedOpenAi());
    // Typed text is overwritten without being kept anywhere, and the persona changes from the
    // stored "Pirate" to the preset's id.
    draft.systemPrompt = u"typed by hand"_s;
    const AIPersonaPreset& coder = aiPersonaPresets().at(1);
    draft.choosePersona(coder.id, coder.prompt);
    EXPECT_EQ(draft.persona, u"Coder"_s);
    EXPECT_EQ(draft.systemPrompt, coder.prompt);
    // The formal tone comes from the stored prompt's style block; choosing a persona replaces only
    // the text.
    EXPECT_EQ(draft.responseStyle.tone, core::AITone::formal);
}

TEST(AIConfigDraftTest, TheTestAsksTheFieldsAloneWithFiftyTokensAndThePreviewTheDefaults)
{
    AIConfigDraft draft = AIConfigDraft::from(storedOpenAi());
    // These edits separate the two derived configurations: the connection test has to ignore the
    // speech settings and the adapter switch, while the preview has to use the speech settings.
    draft.ttsEngine = u"ai_generative"_s;
    draft.ttsVoice = u"onyx"_s;
    draft.ttsModel.clear();
    draft.enableVisionAdapter = false;

    const AIConfig test = draft.testConfig();
    // Replaces the stored 777, which keeps the answer to a connection test short.
    EXPECT_EQ(test.maxTokens, 50);
    // With the backups left out, only the provider being tested can answer, so a success says
    // something about these fields.
    EXPECT_TRUE(test.backups.isEmpty());
    EXPECT_TRUE(test.enableVisionAdapter) << "the adapters play no part in the test";
    // The draft's "ai_generative" is not passed on; the test keeps the default engine.
    EXPECT_EQ(test.ttsEngine, u"system"_s);
    EXPECT_EQ(test.systemPrompt, storedOpenAi().systemPrompt) << "the style is applied";
    EXPECT_EQ(test.baseUrl, u"https://proxy.example/v1"_s);

    const AIConfig preview = draft.previewConfig();
    // The preview takes neither the stored 777 nor the stored prompt, but the default for each.
    EXPECT_EQ(preview.maxTokens, 2048);
    EXPECT_EQ(preview.ttsEngine, u"ai_generative"_s);
    // The cleared field gets the same fallback as in a save.
    EXPECT_EQ(preview.ttsModel, u"tts-1"_s);
    EXPECT_EQ(preview.ttsVoice, u"onyx"_s);
    EXPECT_EQ(preview.systemPrompt, core::aiDefaultSystemPrompt());
}

TEST(AIBackupSheetTest, AddingAtOnceGivesAnEnabledGeminiBackupWithTheClockId)
{
    // Without an existing entry the given string becomes the id. Nothing was typed, so the name,
    // endpoint and model are those the sheet opens with for gemini.
    const AIProviderBackup added = AIBackupSheet::adding().confirm(std::nullopt, u"1734600000123"_s);
    EXPECT_EQ(added, (AIProviderBackup{.id = u"1734600000123"_s,
                                       .name = u"Google Gemini"_s,
                                       .provider = AIProvider::gemini,
                                       .apiKey = {},
                                       .baseUrl = core::defaultBaseUrl(AIProvider::gemini),
                                       .model = core::defaultModel(AIProvider::gemini),
                                       .isEnabled = true}));
}

TEST(AIBackupSheetTest, EditingKeepsIdAndStateAndAKindChangeKeepsOnlyTheKey)
{
    // Endpoint and model are empty and the entry is disabled, to show that opening and confirming
    // the sheet neither fills in nor switches on anything by itself.
    const AIProviderBackup existing{.id = u"42"_s, .name = u"Mine"_s, .provider = AIProvider::openai,
                                    .apiKey = u"sk-b"_s, .baseUrl = {}, .model = {}, .isEnabled = false};
    AIBackupSheet sheet = AIBackupSheet::editing(existing);
    EXPECT_TRUE(sheet.model.isEmpty()) << "an empty stored model opens empty";
    // The list row names the model that takes effect, the kind's default, although the stored
    // field is empty.
    EXPECT_EQ(aiBackupRowDetail(existing), u"Model: "_s + core::defaultModel(AIProvider::openai) + u" • "_s + core::displayName(AIProvider::openai));

    sheet.changeProvider(AIProvider::deepseek);
    EXPECT_EQ(sheet.apiKey, u"sk-b"_s);
    // The user's own name "Mine" is replaced too; of the editable fields only the key is kept.
    EXPECT_EQ(sheet.name, core::displayName(AIProvider::deepseek));
    EXPECT_EQ(sheet.baseUrl, core::defaultBaseUrl(AIProvider::deepseek));
    EXPECT_EQ(sheet.model, core::defaultModel(AIProvider::deepseek));

    sheet.name = u"   "_s;
    // Given the existing entry, confirming keeps its id "42" and ignores the "999" offered for new
    // ones.
    const AIProviderBackup edited = sheet.confirm(existing, u"999"_s);
    EXPECT_EQ(edited.id, u"42"_s);
    EXPECT_FALSE(edited.isEnabled);
    EXPECT_EQ(edited.name, core::displayName(AIProvider::deepseek)) << "an empty name takes the kind's";
}

TEST(AIBackupSheetTest, AConfirmedEntryReplacesItsIndexOrGoesToTheEnd)
{
    struct Case {
        const char* name;
        std::optional<qsizetype> index;
        QStringList ids;
    };
    // Only indexes 0 and 1 exist in the list of two. Index 2, one past the end, and -1 append
    // instead of failing, so an index that no longer fits cannot overwrite another entry.
    const QList<Case> cases{
        {"no index appends", std::nullopt, {u"a"_s, u"b"_s, u"new"_s}},
        {"first replaced", 0, {u"new"_s, u"b"_s}},
        {"last replaced", 1, {u"a"_s, u"new"_s}},
        {"past the end appends", 2, {u"a"_s, u"b"_s, u"new"_s}},
        {"negative appends", -1, {u"a"_s, u"b"_s, u"new"_s}},
    };
    for (const Case& c : cases) {
        // Built anew for each case, because placing an entry changes the list.
        QList<AIProviderBackup> list{{.id = u"a"_s}, {.id = u"b"_s}};
        placeBackup(list, {.id = u"new"_s}, c.index);
        QStringList ids;
        for (const AIProviderBackup& entry : list)
            ids << entry.id;
        EXPECT_EQ(ids, c.ids) << c.name;
    }
}

} // namespace
} // namespace tessaly::features::ai
