/*
 * Feeds the about page with build and organisation texts, the state of the update card and the
 * taps that turn on developer mode. The constructor takes two notifiers from the app's providers
 * and passes their changes on as signals; the getters then read the current state afresh. Update
 * checks, installs and links run as spawned coroutines, so the calls that start them do not wait
 * for the outcome.
 */
#include "features/settings/logic/about_app_controller.h"

#include "core/l10n/app_localizations.h"
#include "core/matrix/organisation_settings.h"
#include "core/providers/app_update_provider.h"
#include "core/providers/developer_mode_provider.h"
#include "core/services/app_update_service.h"
#include "core/services/spawn_task.h"
#include "core/utils/post_link.h"
#include "features/settings/models/build_info.h"
#include "platform/state/view_providers.h"

#include <QPointer>

namespace tessaly::features::settings {
namespace {

constexpr int kTapsToDeveloperMode = 7;

QString checkedTime(const QDateTime& at)
{
    // Local time of day without the date: 03:04:05 UTC reads 10:04:05 at UTC+7.
    return at.toLocalTime().toString(QStringLiteral("HH:mm:ss"));
}

} // namespace

AboutAppController::AboutAppController(QObject* parent) : AccountScreenController(parent)
{
    auto* providers = platform::viewProviders();
    // Without providers the page still shows its build and organisation texts, while update()
    // gives a default state and taps do nothing.
    if (!providers)
        return;
    updates_ = &providers->read(core::appUpdateProvider);
    developerMode_ = &providers->read(core::developerModeProvider);
    updateSubscription_ = providers->listen(core::appUpdateProvider, [this](auto&) { Q_EMIT updateChanged(); });
    developerSubscription_ =
        providers->listen(core::developerModeProvider, [this](auto&) { Q_EMIT developerModeChanged(); });
}

QString AboutAppController::versionChip() const
{
    return QStringLiteral("Phiên bản %1 (Build #%2)").arg(BuildInfo::version(), QString::number(BuildInfo::buildNumber()));
}

QString AboutAppController::displayVersion() const
{
    return BuildInfo::displayVersion();
}

QString AboutAppController::packageVersion() const
{
    return BuildInfo::packageVersion();
}

QString AboutAppController::buildTime() const
{
    return BuildInfo::buildTime();
}

QString AboutAppController::buildCode() const
{
    return BuildInfo::buildCode();
}

QString AboutAppController::environment() const
{
    return BuildInfo::environment();
}

QString AboutAppController::legalName() const
{
    return core::OrganisationSettings::legalName(true);
}

QString AboutAppController::domain() const
{
    return core::OrganisationSettings::domain();
}

QString AboutAppController::contactEmail() const
{
    return core::OrganisationSettings::contactEmail();
}

QString AboutAppController::legalNotice() const
{
    return core::OrganisationSettings::legalNotice();
}

bool AboutAppController::developerMode() const
{
    return developerMode_ && developerMode_->value();
}

core::AppUpdateState AboutAppController::update() const
{
    // The default state spares the text getters a null test of their own.
    return updates_ ? updates_->value() : core::AppUpdateState{};
}

QString AboutAppController::updateTitle() const
{
    const core::AppUpdateState state = update();
    // The getters dereference latestRelease only behind isNewer(), and so rely on it being true
    // only when a release is present.
    if (state.isNewer())
        return QStringLiteral("Đã có bản mới ") + state.latestRelease->displayVersion();
    return QStringLiteral("Cập nhật phần mềm");
}

QString AboutAppController::updateSubtitle() const
{
    const core::AppUpdateState state = update();
    // A running check comes first, so its text replaces a known new version or an earlier failure
    // until it ends.
    if (state.isChecking)
        return QStringLiteral("Đang kiểm tra phiên bản từ máy chủ...");
    if (!state.isNewer()) {
        // The page is Vietnamese in every language.
        const core::L10nVi vi;
        // Must precede the plain failure test, which would match as well and lose the time. After
        // a success at 09:15:00 and a failure at 10:00:00 the text names 09:15:00.
        if (state.lastCheckFailed() && state.lastSucceededAt)
            return vi.updateCheckFailedSince(checkedTime(*state.lastSucceededAt));
        if (state.lastCheckFailed())
            return vi.text(core::l10n::Label::updateCheckFailed);
        // Also guards the last return of this block, which dereferences lastCheckedAt.
        if (!state.lastCheckedAt)
            return QStringLiteral("Nhấn Kiểm tra để đối chiếu phiên bản mới nhất trên máy chủ");
        return QStringLiteral("Đang dùng bản mới nhất • Kiểm tra lúc ") + checkedTime(*state.lastCheckedAt);
    }
    // Shown as the release gives it, without the local-time conversion used for checks.
    if (state.latestRelease->releasedAt)
        return QStringLiteral("Phát hành lúc ") + *state.latestRelease->releasedAt;
    return QStringLiteral("Sẵn sàng nâng cấp ngay");
}

QString AboutAppController::releaseNotes() const
{
    const core::AppUpdateState state = update();
    return state.isNewer() ? state.latestRelease->releaseNotes.trimmed() : QString();
}

void AboutAppController::tapVersion()
{
    if (!developerMode_)
        return;
    // With the mode already on, taps only show a notice and are not counted.
    if (developerMode_->value()) {
        Q_EMIT message(QStringLiteral("⚡ Chế độ Nhà phát triển đang BẬT."), 1000, QString());
        return;
    }
    ++taps_;
    // Taps 1 and 2 are silent, tap 3 announces 4 more, tap 6 announces 1 more and tap 7 switches
    // the mode on. No time limit applies between taps. The reset means that seven new taps are
    // needed if the mode is later turned off.
    if (taps_ >= kTapsToDeveloperMode) {
        taps_ = 0;
        // Not awaited: the success message goes out without waiting for the setting to finish.
        core::spawn(developerMode_->setEnabled(true));
        Q_EMIT message(QStringLiteral("🎉 Bạn đã kích hoạt Chế độ Nhà phát triển (Developer Mode)!"), 3000,
                       QStringLiteral("success"));
    } else if (taps_ >= 3) {
        Q_EMIT message(QStringLiteral("Nhấn thêm %1 lần nữa để bật Chế độ Nhà phát triển.")
                           .arg(kTapsToDeveloperMode - taps_),
                       700, QString());
    }
    Q_EMIT developerModeChanged();
}

void AboutAppController::checkForUpdate()
{
    if (updates_)
        core::spawn(runManualCheck());
}

QCoro::Task<void> AboutAppController::runManualCheck()
{
    QPointer<AboutAppController> self(this);
    // The service outlives this page; the notifier is the app's.
    QPointer<core::AppUpdateNotifier> updates(updates_);
    const core::AppUpdateCheckResult result = co_await updates->service().checkForUpdate(true);
    // The page may close while the check runs; the result is then dropped without a message. The
    // card does not depend on this method, as it follows the notifier's state through
    // updateChanged().
    if (!self || !updates)
        co_return;
    switch (result) {
    case core::AppUpdateCheckResult::upToDate:
        Q_EMIT message(QStringLiteral("✅ Bạn đang sử dụng phiên bản mới nhất (v%1 • Build #%2).")
                           .arg(BuildInfo::version(), QString::number(BuildInfo::buildNumber())),
                       2000, QStringLiteral("success"));
        break;
    case core::AppUpdateCheckResult::updateAvailable:
    case core::AppUpdateCheckResult::mandatoryUpdate: {
        // Optional and newer mandatory versions share one message. The release is tested because
        // the result and the notifier's state are read separately; without one the version is left
        // out.
        const auto& release = updates->value().latestRelease;
        Q_EMIT message(QStringLiteral("🚀 Đã tìm thấy phiên bản mới ")
                           + (release ? release->displayVersion() : QString()) + u'!',
                       3000, QString());
        break;
    }
    case core::AppUpdateCheckResult::unsupportedPlatform:
        Q_EMIT message(QStringLiteral("Nền tảng hiện tại được cập nhật qua bộ cài đặt hệ thống."), 2000, QString());
        break;
    case core::AppUpdateCheckResult::error:
        // The card shows the state's error.
        break;
    }
}

void AboutAppController::applyUpdate()
{
    if (!updates_)
        return;
    // The pointer is a parameter, not a capture: a coroutine keeps its parameters in its own
    // frame, whereas captures would vanish with this lambda object when applyUpdate() returns.
    // Nothing of the page is used, so the install can go on after it closes.
    auto apply = [](QPointer<core::AppUpdateNotifier> updates) -> QCoro::Task<void> {
        if (updates)
            co_await updates->service().applyUpdate();
    };
    core::spawn(apply(updates_));
}

void AboutAppController::openWebsite() const
{
    core::spawn(openExternal(QUrl(core::OrganisationSettings::website())));
}

void AboutAppController::openContactMail() const
{
    core::spawn(openExternal(QUrl(QStringLiteral("mailto:") + core::OrganisationSettings::contactEmail())));
}

void AboutAppController::openTerms() const
{
    core::spawn(openExternal(QUrl(core::publicWebBaseUrl() + QStringLiteral("/terms/"))));
}

void AboutAppController::openPrivacy() const
{
    core::spawn(openExternal(QUrl(core::publicWebBaseUrl() + QStringLiteral("/privacy/"))));
}

} // namespace tessaly::features::settings
