/*
 * Runs the configuration screen: edits go into a draft, draftChanged tells the bindings, and
 * saveTask hands the finished configuration to deps_.update. If the configuration is not loaded at
 * construction, start() replaces the draft once it is. Loading, testing, previewing and saving are
 * coroutines that can outlive the controller, so each holds a QPointer to it and checks that after
 * its wait before touching members.
 */
#include "features/ai/config/ai_config_controller.h"

#include "core/providers/ai_providers.h"
#include "core/ai/ai_config_service.h"
#include "core/ai/direct_ai_client.h"
#include "core/ai/message_speech_service.h"
#include "core/services/guarded_zone.h"
#include "features/ai/providers/ai_session_providers.h"
#include "platform/state/view_providers.h"
#include "shared/widgets/feedback/shown_error.h"
#include "shared/widgets/feedback/snack_bar_messenger.h"

#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QMimeData>
#include <qcorosignal.h>

namespace tessaly::features::ai {

using namespace Qt::StringLiterals;

namespace {

const QString kPreviewGreeting =
    u"Xin chào! Tôi là Trợ lý AI Tessaly. Chúc bạn một ngày làm việc tràn đầy năng lượng và hiệu quả."_s;

// Builds the dependencies for a controller made by QML. The notifier is looked up again on each
// call, whereas the client pointer is read once here and kept.
AIConfigScreenDeps configViewDeps()
{
    platform::ProviderContainer* providers = platform::viewProviders();
    if (!providers)
        qFatal("AIConfigController: the app installs its view providers before views are built");
    auto notifier = [providers]() -> core::AIConfigNotifier& {
        return providers->read(core::aiConfigProvider).notifier();
    };
    return AIConfigScreenDeps{
        .config = [providers] { return providers->read(core::aiConfigProvider).value(); },
        .isLoaded = [notifier] { return notifier().isLoaded(); },
        .loaded = [notifier]() -> QCoro::Task<void> {
            // A coroutine lambda's captures stay in the closure, not in the coroutine frame, so
            // notifier is called before the wait and only the reference is kept across it.
            core::AIConfigNotifier& current = notifier();
            // qCoro waits for the next emission of the signal, so one that came earlier would be
            // missed without this test.
            if (!current.isLoaded())
                co_await qCoro(&current, &core::AIConfigNotifier::loaded);
        },
        .update = [notifier](core::AIConfig config) { return notifier().updateConfig(std::move(config)); },
        .client = providers->read(directAiClientProvider).value(),
        .nowMs = [] { return QDateTime::currentMSecsSinceEpoch(); },
    };
}

} // namespace

AIConfigController::AIConfigController(QObject* parent) : AIConfigController(configViewDeps(), parent) {}

AIConfigController::AIConfigController(AIConfigScreenDeps deps, QObject* parent)
    : QObject(parent), deps_(std::move(deps)), draft_(AIConfigDraft::from(deps_.config()))
{
    if (!deps_.isLoaded()) {
        // Set before the task is spawned, so that start() clearing it is the later write even when
        // the load finishes at once.
        loading_ = true;
        core::spawn(start());
    }
}

AIConfigController::~AIConfigController()
{
    // The speech service is shared rather than owned, so it has to be told to stop when the screen
    // goes.
    core::MessageSpeechService::instance().stop();
}

QCoro::Task<void> AIConfigController::start()
{
    const QPointer<AIConfigController> self(this);
    co_await deps_.loaded();
    if (!self)
        co_return;
    // The whole draft is replaced, so an edit made while loading does not survive. Both members
    // are set before either signal, so a handler of draftChanged already sees loading as false.
    draft_ = AIConfigDraft::from(deps_.config());
    loading_ = false;
    Q_EMIT draftChanged();
    Q_EMIT loadingChanged();
}

QVariantList AIConfigController::providers()
{
    QVariantList rows;
    for (const core::AIProvider kind : core::allAIProviders())
        rows.append(QVariantMap{{u"name"_s, core::providerName(kind)},
                                {u"displayName"_s, core::displayName(kind)},
                                {u"isDefault"_s, kind == core::AIProvider::system}});
    return rows;
}

QString AIConfigController::maskedSystemKey()
{
    return core::AIConfigService::maskApiKey();
}

void AIConfigController::changeProvider(const QString& name)
{
    if (name.isEmpty())
        return;
    draft_.changeProvider(core::aiProviderFromName(name));
    // The old result belonged to the former provider's endpoint and model, so it is dropped with
    // the switch.
    testResult_.reset();
    Q_EMIT draftChanged();
    Q_EMIT testChanged();
}

// Shared by the text setters: the member pointer picks the field. An unchanged text emits nothing,
// which keeps a two-way QML binding from answering its own update.
void AIConfigController::setText(QString AIConfigDraft::*field, const QString& text)
{
    if (draft_.*field == text)
        return;
    draft_.*field = text;
    Q_EMIT draftChanged();
}

void AIConfigController::setFlag(bool AIConfigDraft::*field, bool on)
{
    if (draft_.*field == on)
        return;
    draft_.*field = on;
    Q_EMIT draftChanged();
}

void AIConfigController::setTemperature(double value)
{
    // The slider moves in tenths; keep the stored value on that grid.
    const double stepped = qBound(0.0, std::round(value * 10.0) / 10.0, 1.0);
    // qFuzzyCompare is relative and does not work against 0, so both sides are shifted by 1. For
    // example, 0.74 becomes 0.7, and a draft already at 0.7 emits nothing; 1.26 rounds to 1.3 and
    // is capped at 1.
    if (qFuzzyCompare(stepped + 1.0, draft_.temperature + 1.0))
        return;
    draft_.temperature = stepped;
    Q_EMIT draftChanged();
}

QVariantList AIConfigController::backups() const
{
    QVariantList rows;
    for (const core::AIProviderBackup& backup : draft_.backups)
        rows.append(QVariantMap{
            {u"name"_s, backup.name}, {u"detail"_s, aiBackupRowDetail(backup)}, {u"enabled"_s, backup.isEnabled}});
    return rows;
}

QVariantList AIConfigController::personas()
{
    QVariantList rows;
    for (const AIPersonaPreset& preset : aiPersonaPresets())
        rows.append(QVariantMap{{u"id"_s, preset.id}, {u"label"_s, preset.label}, {u"prompt"_s, preset.prompt}});
    return rows;
}

QVariantList AIConfigController::voices()
{
    QVariantList rows;
    for (const AIVoiceChoice& voice : aiVoiceChoices())
        rows.append(QVariantMap{{u"id"_s, voice.id}, {u"label"_s, voice.label}});
    return rows;
}

void AIConfigController::choosePersona(const QString& id)
{
    // An id that matches no preset leaves the draft as it is and emits nothing.
    for (const AIPersonaPreset& preset : aiPersonaPresets()) {
        if (preset.id == id) {
            draft_.choosePersona(preset.id, preset.prompt);
            Q_EMIT draftChanged();
            return;
        }
    }
}

void AIConfigController::chooseTone(const QString& name)
{
    if (const auto tone = core::aiToneFromName(name)) {
        draft_.responseStyle = draft_.responseStyle.copyWith({.tone = *tone});
        Q_EMIT draftChanged();
    }
}

void AIConfigController::chooseLength(const QString& name)
{
    if (const auto length = core::aiLengthFromName(name)) {
        draft_.responseStyle = draft_.responseStyle.copyWith({.length = *length});
        Q_EMIT draftChanged();
    }
}

void AIConfigController::pasteKey()
{
    // The clipboard may hold no MIME data, or data without text; the key is then left alone. Text
    // made only of blanks is trimmed to nothing and empties the key.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data && data->hasText())
        setApiKey(data->text().trimmed());
}

void AIConfigController::setBackupEnabled(int index, bool on)
{
    // The bounds come first because at() must not be given an index outside the list.
    if (index < 0 || index >= draft_.backups.size() || draft_.backups.at(index).isEnabled == on)
        return;
    draft_.backups[index] = draft_.backups.at(index).copyWith({.isEnabled = on});
    Q_EMIT draftChanged();
}

void AIConfigController::deleteBackup(int index)
{
    if (index < 0 || index >= draft_.backups.size())
        return;
    draft_.backups.removeAt(index);
    Q_EMIT draftChanged();
}

void AIConfigController::openBackupSheet(int index)
{
    closeSheet(false);
    // With two backups, index 1 edits the second, while -1 or 2 fails this test and opens the
    // sheet for a new one.
    const bool editing = index >= 0 && index < draft_.backups.size();
    sheet_ = new AIBackupSheetController(editing ? std::optional(draft_.backups.at(index)) : std::nullopt,
                                         editing ? std::optional<qsizetype>(index) : std::nullopt, this);
    connect(sheet_, &AIBackupSheetController::confirmed, this, [this] { closeSheet(true); });
    connect(sheet_, &AIBackupSheetController::closed, this, [this] { closeSheet(false); });
    Q_EMIT sheetChanged();
}

void AIConfigController::closeSheet(bool apply)
{
    if (!sheet_)
        return;
    if (apply) {
        const QString newId = QString::number(deps_.nowMs());
        placeBackup(draft_.backups, sheet_->sheet().confirm(sheet_->existing(), newId), sheet_->index());
        Q_EMIT draftChanged();
    }
    // This can run inside a signal of the sheet itself, where deleting it at once would destroy
    // the sender mid-emission; deleteLater waits for the event loop. Clearing sheet_ before
    // sheetChanged lets QML read null.
    sheet_->deleteLater();
    sheet_ = nullptr;
    Q_EMIT sheetChanged();
}

void AIConfigController::testConnection()
{
    if (!testing_)
        core::spawn(testConnectionTask());
}

QCoro::Task<void> AIConfigController::testConnectionTask()
{
    const QPointer<AIConfigController> self(this);
    testing_ = true;
    testResult_.reset();
    Q_EMIT testChanged();
    QString text;
    bool success = false;
    // The outcome goes into locals, since the controller may be gone when the wait ends and
    // members may be written only after the self check.
    try {
        text = co_await deps_.client->testConnection(draft_.testConfig());
        success = true;
    } catch (const std::exception& error) {
        text = QString::fromStdString(error.what()).remove(u"Exception: "_s);
    }
    if (!self)
        co_return;
    testing_ = false;
    testSuccess_ = success;
    testResult_ = text;
    Q_EMIT testChanged();
}

void AIConfigController::previewVoice()
{
    core::spawn(previewTask());
}

QCoro::Task<void> AIConfigController::previewTask()
{
    const QPointer<AIConfigController> self(this);
    auto& speech = core::MessageSpeechService::instance();
    // A second press while speaking acts as stop: this task does not wait and clears the flag
    // straight away.
    if (previewing_) {
        speech.stop();
    } else {
        previewing_ = true;
        Q_EMIT previewChanged();
        co_await speech.speakWithConfig(draft_.previewConfig(), kPreviewGreeting);
    }
    if (!self)
        co_return;
    previewing_ = false;
    Q_EMIT previewChanged();
}

void AIConfigController::save()
{
    if (!loading_)
        core::spawn(saveTask());
}

QCoro::Task<void> AIConfigController::saveTask()
{
    const QPointer<AIConfigController> self(this);
    // Read before the wait, like the configuration itself, so the notice names the provider that
    // was sent for saving even if the choice changes meanwhile.
    const QString name = providerDisplayName();
    // Keeping the failure here instead of handling it in the catch block lets one self check cover
    // both outcomes.
    std::optional<QString> failure;
    try {
        co_await deps_.update(draft_.savedConfig());
    } catch (...) {
        // The screen's texts are Vietnamese.
        failure = widgets::shownError(std::current_exception(), u"vi"_s);
    }
    if (!self)
        co_return;
    if (failure) {
        // Stays until dismissed: the edits are still unsaved.
        if (auto* messenger = widgets::SnackBarMessenger::nearest(view_))
            messenger->showSnackBar({.message = u"Lỗi: "_s + *failure,
                                     .error = true,
                                     .actionLabel = u"Đóng"_s,
                                     .duration = widgets::SnackBarRequest::untilDismissed});
        Q_EMIT saveFailed(*failure);
        co_return;
    }
    // The notice goes out before saved, because it finds its messenger through view_ and saved
    // makes the view leave the screen.
    notify(u"Đã lưu cấu hình AI ("_s + name + u")!"_s, primaryColor_, false);
    Q_EMIT saved();
}

void AIConfigController::notify(const QString& message, QColor background, bool error)
{
    if (auto* messenger = widgets::SnackBarMessenger::nearest(view_))
        messenger->showSnackBar({.message = message, .error = error, .background = background});
}

} // namespace tessaly::features::ai
