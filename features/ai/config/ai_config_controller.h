/*
 * Declares the object QML binds the configuration screen to, and the functions through which it
 * reaches the stored configuration. The properties over the draft share one draftChanged signal,
 * so a single edit makes QML read them all again, derived ones such as keyHint included. The
 * sheet, the connection test and the voice preview have their own state and signals beside that.
 * The invokables that start a wait return without its result, which arrives later through signals.
 */
#pragma once

#include "features/ai/config/ai_backup_sheet_controller.h"
#include "features/ai/config/ai_config_draft.h"

#include <QColor>
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>

namespace tessaly::core {
// Only a pointer is held here, so the forward declaration is enough and the client's header stays
// out of this one.
class DirectAIClient;
}

namespace tessaly::features::ai {

// What the configuration screen reads and writes; the view's providers
// when QML makes the screen.
struct AIConfigScreenDeps {
    // Returns a copy, so the draft never edits the stored configuration in place. Called in the
    // constructor and again after a late load.
    std::function<core::AIConfig()> config;
    std::function<bool()> isLoaded;
    // Started only when isLoaded gave false. It should finish at once if loading ended in between,
    // or the screen would stay in its loading state.
    std::function<QCoro::Task<void>()> loaded;
    // Publishes and stores the configuration; raises when it could not store it.
    std::function<QCoro::Task<void>(core::AIConfig)> update;
    // Borrowed, not owned: it must be set before testConnectionTask runs and stay alive until that
    // finishes.
    core::DirectAIClient* client = nullptr;
    // Milliseconds since the epoch, for the ids of new backups.
    std::function<qint64()> nowMs;
};

// The AI configuration screen's working copy and its actions. Nothing is
// written until save(); leaving drops every edit.
class AIConfigController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* view MEMBER view_ NOTIFY viewChanged)
    // The fill of the saved notice.
    Q_PROPERTY(QColor primaryColor MEMBER primaryColor_ NOTIFY viewChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    // One map per kind: "name", "displayName", "isDefault".
    Q_PROPERTY(QVariantList providers READ providers CONSTANT)
    Q_PROPERTY(QString provider READ provider WRITE changeProvider NOTIFY draftChanged)
    Q_PROPERTY(QString providerDisplayName READ providerDisplayName NOTIFY draftChanged)
    Q_PROPERTY(QString maskedSystemKey READ maskedSystemKey CONSTANT)
    Q_PROPERTY(QString keyHint READ keyHint NOTIFY draftChanged)
    Q_PROPERTY(QString keyPageUrl READ keyPageUrl NOTIFY draftChanged)
    Q_PROPERTY(bool obscureApiKey MEMBER obscureApiKey_ NOTIFY obscureApiKeyChanged)
    Q_PROPERTY(QString apiKey READ apiKey WRITE setApiKey NOTIFY draftChanged)
    Q_PROPERTY(QString baseUrl READ baseUrl WRITE setBaseUrl NOTIFY draftChanged)
    Q_PROPERTY(QString model READ model WRITE setModel NOTIFY draftChanged)
    Q_PROPERTY(QStringList modelSuggestions READ modelSuggestions NOTIFY draftChanged)
    Q_PROPERTY(QString defaultModel READ defaultModel NOTIFY draftChanged)
    Q_PROPERTY(QString imageModel READ imageModel WRITE setImageModel NOTIFY draftChanged)
    Q_PROPERTY(bool visionEnabled READ visionEnabled WRITE setVisionEnabled NOTIFY draftChanged)
    Q_PROPERTY(QString visionModel READ visionModel WRITE setVisionModel NOTIFY draftChanged)
    Q_PROPERTY(bool audioEnabled READ audioEnabled WRITE setAudioEnabled NOTIFY draftChanged)
    Q_PROPERTY(QString audioModel READ audioModel WRITE setAudioModel NOTIFY draftChanged)
    Q_PROPERTY(QString ttsEngine READ ttsEngine WRITE setTtsEngine NOTIFY draftChanged)
    Q_PROPERTY(QString ttsModel READ ttsModel WRITE setTtsModel NOTIFY draftChanged)
    Q_PROPERTY(QString ttsVoice READ ttsVoice WRITE setTtsVoice NOTIFY draftChanged)
    Q_PROPERTY(QString systemPrompt READ systemPrompt WRITE setSystemPrompt NOTIFY draftChanged)
    Q_PROPERTY(QString persona READ persona NOTIFY draftChanged)
    Q_PROPERTY(QString tone READ tone NOTIFY draftChanged)
    Q_PROPERTY(QString length READ length NOTIFY draftChanged)
    Q_PROPERTY(double temperature READ temperature WRITE setTemperature NOTIFY draftChanged)
    Q_PROPERTY(QString temperatureText READ temperatureText NOTIFY draftChanged)
    Q_PROPERTY(bool autoFallback READ autoFallback WRITE setAutoFallback NOTIFY draftChanged)
    // One map per backup: "name", "detail", "enabled".
    Q_PROPERTY(QVariantList backups READ backups NOTIFY draftChanged)
    Q_PROPERTY(AIBackupSheetController* sheet READ sheet NOTIFY sheetChanged)
    Q_PROPERTY(bool testing READ testing NOTIFY testChanged)
    Q_PROPERTY(QString testResult READ testResult NOTIFY testChanged)
    Q_PROPERTY(bool testSuccess READ testSuccess NOTIFY testChanged)
    Q_PROPERTY(bool previewing READ previewing NOTIFY previewChanged)

public:
    // Delegates to the other constructor with dependencies from the view's providers, which must
    // be installed first; otherwise the program ends.
    explicit AIConfigController(QObject* parent = nullptr);
    // config and isLoaded are called during construction, so they must be set in deps, and so must
    // loaded when isLoaded can give false.
    AIConfigController(AIConfigScreenDeps deps, QObject* parent);
    ~AIConfigController() override;

    const AIConfigDraft& draft() const { return draft_; }
    bool loading() const { return loading_; }
    static QVariantList providers();
    QString provider() const { return core::providerName(draft_.provider); }
    // Does not use setText, because a provider switch rewrites several draft fields at once and
    // drops the last test result.
    void changeProvider(const QString& name);
    QString providerDisplayName() const { return core::displayName(draft_.provider); }
    static QString maskedSystemKey();
    QString keyHint() const { return aiKeyFieldHint(draft_.provider); }
    QString keyPageUrl() const { return aiKeyPageUrl(draft_.provider); }
    QString apiKey() const { return draft_.apiKey; }
    // Like the other text setters, stores the text as typed. Trimming waits until a configuration
    // is built, so a space is not taken away while the user is still typing.
    void setApiKey(const QString& text) { setText(&AIConfigDraft::apiKey, text); }
    QString baseUrl() const { return draft_.baseUrl; }
    void setBaseUrl(const QString& text) { setText(&AIConfigDraft::baseUrl, text); }
    QString model() const { return draft_.model; }
    void setModel(const QString& text) { setText(&AIConfigDraft::model, text); }
    QStringList modelSuggestions() const { return core::suggestedModels(draft_.provider); }
    QString defaultModel() const { return core::defaultModel(draft_.provider); }
    QString imageModel() const { return draft_.imageModel; }
    void setImageModel(const QString& text) { setText(&AIConfigDraft::imageModel, text); }
    bool visionEnabled() const { return draft_.enableVisionAdapter; }
    void setVisionEnabled(bool on) { setFlag(&AIConfigDraft::enableVisionAdapter, on); }
    QString visionModel() const { return draft_.visionModel; }
    void setVisionModel(const QString& text) { setText(&AIConfigDraft::visionModel, text); }
    bool audioEnabled() const { return draft_.enableAudioAdapter; }
    void setAudioEnabled(bool on) { setFlag(&AIConfigDraft::enableAudioAdapter, on); }
    QString audioModel() const { return draft_.audioModel; }
    void setAudioModel(const QString& text) { setText(&AIConfigDraft::audioModel, text); }
    QString ttsEngine() const { return draft_.ttsEngine; }
    void setTtsEngine(const QString& text) { setText(&AIConfigDraft::ttsEngine, text); }
    QString ttsModel() const { return draft_.ttsModel; }
    void setTtsModel(const QString& text) { setText(&AIConfigDraft::ttsModel, text); }
    QString ttsVoice() const { return draft_.ttsVoice; }
    void setTtsVoice(const QString& text) { setText(&AIConfigDraft::ttsVoice, text); }
    QString systemPrompt() const { return draft_.systemPrompt; }
    void setSystemPrompt(const QString& text) { setText(&AIConfigDraft::systemPrompt, text); }
    QString persona() const { return draft_.persona; }
    QString tone() const { return core::aiToneName(draft_.responseStyle.tone); }
    QString length() const { return core::aiLengthName(draft_.responseStyle.length); }
    double temperature() const { return draft_.temperature; }
    void setTemperature(double value);
    // One decimal matches the grid that setTemperature keeps. A stored value off that grid, such
    // as 0.72, is shown as 0.7 but stays 0.72 in the draft until it is set to another step.
    QString temperatureText() const { return QString::number(draft_.temperature, 'f', 1); }
    bool autoFallback() const { return draft_.enableAutoFallback; }
    void setAutoFallback(bool on) { setFlag(&AIConfigDraft::enableAutoFallback, on); }
    QVariantList backups() const;
    // Null while no sheet is open. The controller owns the sheet, so QML should read this again
    // after sheetChanged and not keep the old pointer.
    AIBackupSheetController* sheet() const { return sheet_; }
    bool testing() const { return testing_; }
    // Empty before the first test finishes, and emptied again when a test starts or the provider
    // changes.
    QString testResult() const { return testResult_.value_or(QString()); }
    // Keeps the value of the last finished test, even while a new one runs, so it means something
    // only beside a result.
    bool testSuccess() const { return testSuccess_; }
    bool previewing() const { return previewing_; }

    // The persona presets as maps: "id", "label", "prompt".
    Q_INVOKABLE static QVariantList personas();
    // The voices as maps: "id", "label".
    Q_INVOKABLE static QVariantList voices();
    Q_INVOKABLE static QStringList visionSuggestions() { return aiVisionModelSuggestions(); }
    Q_INVOKABLE static QStringList audioSuggestions() { return aiAudioModelSuggestions(); }
    Q_INVOKABLE static QStringList imageSuggestions() { return aiImageModelSuggestions(); }

    Q_INVOKABLE void choosePersona(const QString& id);
    Q_INVOKABLE void chooseTone(const QString& name);
    Q_INVOKABLE void chooseLength(const QString& name);
    Q_INVOKABLE void resetBaseUrl() { setBaseUrl(core::defaultBaseUrl(draft_.provider)); }
    // Replaces the key with the clipboard's plain text, trimmed.
    Q_INVOKABLE void pasteKey();
    // The index counts in the order of backups(); one outside the list is ignored.
    Q_INVOKABLE void setBackupEnabled(int index, bool on);
    Q_INVOKABLE void deleteBackup(int index);
    // Opens the sheet for the backup at index, or for a new one when it is -1.
    Q_INVOKABLE void openBackupSheet(int index = -1);
    // Does nothing while a test is running, so two results cannot overtake each other.
    Q_INVOKABLE void testConnection();
    // Works as a toggle: during a preview it stops the speech instead of starting it again.
    Q_INVOKABLE void previewVoice();
    // Does nothing while loading, since the draft is then still due to be replaced. The outcome
    // arrives as saved or saveFailed, unless the controller is gone first.
    Q_INVOKABLE void save();

    // Can be awaited directly, but then skips the check in testConnection() for a test already
    // running.
    QCoro::Task<void> testConnectionTask();
    // Leaves out the loading check that save() makes. A failed update does not raise out of the
    // task but ends in saveFailed.
    QCoro::Task<void> saveTask();

Q_SIGNALS:
    void viewChanged();
    void loadingChanged();
    void draftChanged();
    void obscureApiKeyChanged();
    void sheetChanged();
    // Covers testing, testResult and testSuccess together; they are set before it is emitted, so a
    // handler sees a matching set.
    void testChanged();
    void previewChanged();
    // Saved: the view pops the screen.
    void saved();
    // A save failed with this text; the screen stays with its edits.
    void saveFailed(const QString& text);

private:
    QCoro::Task<void> start();
    QCoro::Task<void> previewTask();
    void setText(QString AIConfigDraft::*field, const QString& text);
    void setFlag(bool AIConfigDraft::*field, bool on);
    void closeSheet(bool apply);
    void notify(const QString& message, QColor background, bool error);

    // Has to stay above draft_, which is initialised from deps_.config(): members are built in
    // declaration order, so the other way round would call a function that does not exist yet.
    AIConfigScreenDeps deps_;
    // Not owned. The QPointer turns null when the item is destroyed, so a notice sent late does
    // not follow a dangling pointer.
    QPointer<QQuickItem> view_;
    QColor primaryColor_;
    AIConfigDraft draft_;
    bool loading_ = false;
    bool obscureApiKey_ = true;
    QPointer<AIBackupSheetController> sheet_;
    bool testing_ = false;
    std::optional<QString> testResult_;
    bool testSuccess_ = false;
    bool previewing_ = false;
};

} // namespace tessaly::features::ai
