#pragma once

#include "core/ai/ai_config.h"
#include "core/ai/ai_response_style.h"

#include <QList>
#include <QString>
#include <optional>

namespace tessaly::features::ai {

// A persona the configuration screen offers: its stored id, card label and prompt.
struct AIPersonaPreset {
    QString id;
    QString label;
    QString prompt;
};
const QList<AIPersonaPreset>& aiPersonaPresets();

// The speech voices offered for the provider's speech model: id and chip label.
struct AIVoiceChoice {
    QString id;
    QString label;
};
const QList<AIVoiceChoice>& aiVoiceChoices();

QStringList aiVisionModelSuggestions();
QStringList aiAudioModelSuggestions();
QStringList aiImageModelSuggestions();

// The key field's hint and the page where a key is made; both empty for the gateway.
QString aiKeyFieldHint(core::AIProvider provider);
QString aiKeyPageUrl(core::AIProvider provider);

// The configuration screen's working copy: filled from the stored
// configuration, edited freely, turned back into a configuration only for
// the test, the voice preview and the save.
struct AIConfigDraft {
    core::AIProvider provider = core::AIProvider::system;
    QString apiKey;
    QString baseUrl;
    QString model;
    QString imageModel;
    bool enableVisionAdapter = true;
    QString visionModel;
    bool enableAudioAdapter = true;
    QString audioModel;
    QString ttsEngine;
    QString ttsModel;
    QString ttsVoice;
    QString systemPrompt;
    core::AIResponseStyle responseStyle;
    double temperature = 0.7;
    int maxTokens = 2048;
    QString persona;
    bool enableAutoFallback = true;
    QList<core::AIProviderBackup> backups;

    static AIConfigDraft from(const core::AIConfig& config);

    // Endpoint and model follow the new kind; the key goes only for the gateway.
    void changeProvider(core::AIProvider next);
    // The preset's prompt replaces the typed one.
    void choosePersona(const QString& id, const QString& prompt);

    // Trimmed key, and the kind's defaults for an empty endpoint or model.
    QString keyValue() const { return apiKey.trimmed(); }
    QString baseUrlValue() const;
    QString modelValue() const;

    core::AIConfig savedConfig() const;
    // The primary provider alone, with a short answer and the style applied.
    core::AIConfig testConfig() const;
    core::AIConfig previewConfig() const;

private:
    // The defaults with the primary provider, key, endpoint and model of the fields.
    core::AIConfig primaryConfig() const;
};

// The backup sheet's own fields while it is open.
struct AIBackupSheet {
    core::AIProvider provider = core::AIProvider::gemini;
    QString name;
    QString apiKey;
    QString baseUrl;
    QString model;

    static AIBackupSheet adding();
    static AIBackupSheet editing(const core::AIProviderBackup& existing);
    // Name, endpoint and model follow the new kind; the key is kept.
    void changeProvider(core::AIProvider next);
    // The entry the sheet confirms; a new one takes the id given.
    core::AIProviderBackup confirm(const std::optional<core::AIProviderBackup>& existing, const QString& newId) const;
};

// Replaces the entry at index when it is in the list, else appends it.
void placeBackup(QList<core::AIProviderBackup>& backups, const core::AIProviderBackup& entry,
                 std::optional<qsizetype> index);

// "Model: <model or the kind's default> • <kind>".
QString aiBackupRowDetail(const core::AIProviderBackup& backup);

} // namespace tessaly::features::ai
