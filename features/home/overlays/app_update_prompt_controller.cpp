/*
 * Merges the update service's state, the call state and the session into one prompt decision and
 * the texts that go with it. The constructor subscribes to three providers, and each change runs
 * refresh, which copies the update state into state_, picks the prompt through decide and tells
 * the view. The text getters read that copy, so they match the decision between two refreshes.
 * Snooze, apply and monitoring calls go straight to the service and leave state_ alone.
 */
#include "app_update_prompt_controller.h"

#include "core/matrix/matrix_service.h"
#include "core/providers/app_update_provider.h"
#include "core/providers/call_providers.h"
#include "core/providers/session_providers.h"
#include "core/services/app_update_service.h"
#include "core/services/guarded_zone.h"
#include "platform/state/view_providers.h"

namespace tessaly::features::home {
namespace {

constexpr int kToggleMinLines = 3;
constexpr int kToggleMaxCharacters = 110;

core::AppUpdateService& service(platform::ProviderContainer& providers)
{
    return providers.read(core::appUpdateProvider).service();
}

} // namespace

AppUpdatePromptController::AppUpdatePromptController(QObject* parent)
    : QObject(parent), providers_(platform::viewProviders())
{
    // Without a container nothing is subscribed and refresh never runs, so the prompt stays None.
    // refresh and inCall rely on this and use providers_ unchecked.
    if (!providers_)
        return;
    updateSubscription_ = providers_->listen(core::appUpdateProvider, [this](auto&) { refresh(); });
    callSubscription_ = providers_->listen(core::isInCallProvider, [this](auto&) { refresh(); });
    sessionSubscription_ = providers_->listen(core::matrixCurrentStateProvider, [this](auto&) { refresh(); });
    refresh();
}

AppUpdatePromptController::Prompt AppUpdatePromptController::decide(const core::AppUpdateState& state,
                                                                     const QDateTime& now, bool inCall)
{
    // A call hides even a mandatory update; the change of isInCallProvider at its end runs
    // refresh, which decides again.
    if (inCall || !state.latestRelease || !state.shouldShowPrompt(now))
        return Prompt::None;
    return state.isMandatory() ? Prompt::Modal : Prompt::Card;
}

// Counts line breaks plus one, so text with two breaks is three lines and gets the toggle. A
// single line of 110 characters does not, one of 111 does. Expects trimmed text, since trailing
// breaks would count as lines.
bool AppUpdatePromptController::notesNeedToggle(const QString& trimmedNotes)
{
    return trimmedNotes.count(u'\n') + 1 >= kToggleMinLines || trimmedNotes.size() > kToggleMaxCharacters;
}

AppUpdatePromptLabels AppUpdatePromptController::labelsFor(const QString& languageCode)
{
    if (languageCode == u"zh")
        return {QStringLiteral("发现新版本 "), QStringLiteral("稍后"), QStringLiteral("下载 Windows 安装包"),
                QStringLiteral("全新 Windows 安装包 (.exe Setup) 已就绪。")};
    if (languageCode == u"km")
        return {QStringLiteral("មានកំណែថ្មី "), QStringLiteral("ពេលក្រោយ"),
                QStringLiteral("ទាញយកកម្មវិធីដំឡើង Windows"),
                QStringLiteral("កម្មវិធីដំឡើង Windows (.exe Setup) បានរួចរាល់សម្រាប់ការដំឡើង។")};
    // Empty means Vietnamese, while an unlisted code such as "fr" falls through to English.
    if (languageCode.isEmpty() || languageCode == u"vi")
        return {QStringLiteral("Đã có bản mới "), QStringLiteral("Để sau"), QStringLiteral("Tải bản cài đặt Windows"),
                QStringLiteral("Bản cài đặt Windows (.exe Setup) đã sẵn sàng để nâng cấp.")};
    return {QStringLiteral("New version available "), QStringLiteral("Later"), QStringLiteral("Download Windows Setup"),
            QStringLiteral("New Windows installer (.exe Setup) is ready for upgrade.")};
}

void AppUpdatePromptController::setLanguageCode(const QString& code)
{
    if (code == languageCode_)
        return;
    languageCode_ = code;
    Q_EMIT languageCodeChanged();
    // The label properties notify through changed, not languageCodeChanged, so both signals are
    // needed.
    Q_EMIT changed();
}

QString AppUpdatePromptController::cardKey() const
{
    // Build 42 gives "optional_update_42"; refresh compares these keys to notice a new release
    // behind an unchanged prompt.
    return state_.latestRelease ? QStringLiteral("optional_update_") + QString::number(state_.latestRelease->buildCode)
                                : QString();
}

QString AppUpdatePromptController::buildLabel() const
{
    return state_.latestRelease ? QStringLiteral("#") + QString::number(state_.latestRelease->buildCode) : QString();
}

QString AppUpdatePromptController::notes() const
{
    return state_.latestRelease ? state_.latestRelease->releaseNotes.trimmed() : QString();
}

QString AppUpdatePromptController::modalMessage() const
{
    if (!state_.latestRelease)
        return {};
    QString message = QStringLiteral("Phiên bản hiện tại (v");
    message += state_.currentVersion;
    message += u'+';
    message += QString::number(state_.currentBuildCode);
    message += QStringLiteral(") cần được nâng cấp lên ");
    message += state_.latestRelease->displayVersion();
    message += QStringLiteral(" để đảm bảo tương thích đồng bộ dữ liệu và mã hóa bảo mật.");
    return message;
}

QString AppUpdatePromptController::modalNotesTitle() const
{
    return state_.latestRelease
               ? QStringLiteral("Có gì mới trong ") + state_.latestRelease->displayVersion() + QStringLiteral(":")
               : QString();
}

QString AppUpdatePromptController::cardTitle() const
{
    return state_.latestRelease ? labels().cardTitlePrefix + QStringLiteral("v") + state_.latestRelease->version
                                : QString();
}

void AppUpdatePromptController::startMonitoring()
{
    if (providers_)
        service(*providers_).startLifecycleMonitoring();
}

void AppUpdatePromptController::snooze()
{
    if (providers_)
        service(*providers_).snoozeCurrentUpdate();
}

void AppUpdatePromptController::applyUpdate()
{
    if (!providers_)
        return;
    auto work = service(*providers_).applyUpdate();
    // The bool result is dropped; the view follows applying and errorMessage, which come from
    // state_.
    core::spawn(std::move(work).then([](bool) {}));
}

void AppUpdatePromptController::toggleNotes()
{
    expanded_ = !expanded_;
    Q_EMIT changed();
}

bool AppUpdatePromptController::inCall() const
{
    // Without a client there is no call, whatever the call state says.
    return providers_->read(core::matrixServiceProvider).value()->clientOrNull()
           && providers_->read(core::isInCallProvider).value();
}

void AppUpdatePromptController::refresh()
{
    auto& updates = providers_->read(core::appUpdateProvider);
    const Prompt shownPrompt = prompt_;
    // Taken before state_ is overwritten, because cardKey reads state_.
    const QString shownKey = cardKey();
    state_ = updates.value();
    // Expansion is reset only when the build differs, so state updates for the same release leave
    // notes open that the user expanded.
    if (state_.latestRelease && notesBuild_ != state_.latestRelease->buildCode) {
        notesBuild_ = state_.latestRelease->buildCode;
        expanded_ = false;
    }
    prompt_ = decide(state_, updates.service().now(), inCall());
    Q_EMIT changed();
    // Card for build 41 to Card for build 42 is the same prompt but another key, so it is
    // announced.
    if (prompt_ != shownPrompt || cardKey() != shownKey)
        Q_EMIT promptChanged();
}

} // namespace tessaly::features::home
