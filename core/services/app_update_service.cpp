/*
 * Fetches a release manifest, publishes the outcome as one state value and opens the download when
 * asked. Checks start by hand, from two timers or when the app resumes, and pass through
 * checkForUpdate, where automatic ones join a check already running. Each step copies the current
 * state, edits the copy and hands it to setState, which signals real changes only. Applying an
 * update downloads and hashes the installer first if the release carries a digest and is no store
 * link. A snooze is mirrored in the preferences, so it survives a restart. After dispose,
 * coroutines that resume leave the state alone.
 */
#include "core/services/app_update_service.h"

#include "core/services/app_log_service.h"
#include "core/utils/error_type_name.h"
#include "core/services/guarded_zone.h"
#include "core/utils/secret_redactor.h"
#include "core/utils/shared_completion.h"
#include "platform/http/http_error.h"
#include "platform/http/http_transport.h"
#include "platform/http/loopback_host.h"
#include "platform/storage/preferences_store.h"
#include "platform/storage/private_files.h"
#include "platform/ui/app_lifecycle.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>

namespace tessaly::core {
namespace {

// The two snooze keys are written and removed as a pair; restoring needs both.
const QString kSnoozedBuildKey = QStringLiteral("app_update_snoozed_build_code");
const QString kSnoozedUntilKey = QStringLiteral("app_update_snoozed_until_ms");
const QString kOpenFailed = QStringLiteral("Không thể mở liên kết tải bản cập nhật.");
constexpr std::chrono::milliseconds kManifestTimeout{10000};
// Six hours.
constexpr qint64 kSnoozeSeconds = 21600;
// Five minutes; resuming sooner after the last check starts no new one.
constexpr qint64 kResumeCheckAfterSeconds = 300;

// An encrypted address, or plain http on this machine itself (a development server).
bool servedSafely(const QUrl& base)
{
    // Also refuses an empty base address, which has no host.
    if (base.host().isEmpty())
        return false;
    if (base.scheme() == QStringLiteral("https"))
        return true;
    return base.scheme() == QStringLiteral("http") && platform::http::isLoopbackHost(base);
}

// The installer's own name when it is a plain one, else a fixed one.
QString installerFileName(const QUrl& url)
{
    // The first character must be a letter or digit and at most 99 more may follow, without
    // slashes or spaces. So "setup-1.2.exe" is kept, while ".profile" and "my setup.exe" become
    // "installer".
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9._-]{0,99}$"));
    const QString name = url.fileName();
    return plain.match(name).hasMatch() ? name : QStringLiteral("installer");
}

// The checked bytes in a folder of this user's only; the file handed over is the one that was hashed.
std::optional<QString> keepVerifiedInstaller(const QUrl& url, const QByteArray& bytes)
{
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/app_updates");
    if (!platform::ensurePrivateFolder(folder))
        return std::nullopt;
    const QString path = folder + u'/' + installerFileName(url);
    // A fresh file: nothing another program left under the name is reused.
    QFile::remove(path);
    // Done before the content is written, so the bytes never sit in a file created without this
    // step.
    if (!platform::ensurePrivateFile(path))
        return std::nullopt;
    QFile file(path);
    // A short write or a failed flush, as on a full disk, counts as failure, and the partial file
    // is removed below.
    const bool written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
    file.close();
    if (!written) {
        file.remove();
        return std::nullopt;
    }
    return path;
}

} // namespace

// Shared by the coroutine running a check and those waiting for it. The result must be stored
// before done completes, since waiters read it right after waking.
struct AppUpdateService::InFlightCheck {
    std::shared_ptr<SharedCompletion> done = std::make_shared<SharedCompletion>();
    AppUpdateCheckResult result = AppUpdateCheckResult::error;
};

// Wires the timers but starts nothing; startLifecycleMonitoring does that.
AppUpdateService::AppUpdateService(std::shared_ptr<platform::http::HttpTransport> http, QString updateBaseUrl,
                                   Clock clock, UrlOpener openUrl, Schedule schedule,
                                   qint64 maxCheckedInstallerBytes)
    : http_(std::move(http)), updateBaseUrl_(std::move(updateBaseUrl)), clock_(std::move(clock)),
      openUrl_(std::move(openUrl)), schedule_(schedule), maxCheckedInstallerBytes_(maxCheckedInstallerBytes)
{
    firstCheckTimer_.setSingleShot(true);
    connect(&firstCheckTimer_, &QTimer::timeout, this, &AppUpdateService::runAutomaticCheck);
    connect(&periodicTimer_, &QTimer::timeout, this, &AppUpdateService::runAutomaticCheck);
}

void AppUpdateService::setState(AppUpdateState next)
{
    // Equal states raise no signal, so callers may set a state without comparing it first.
    if (next == state_)
        return;
    state_ = std::move(next);
    Q_EMIT changed();
}

QCoro::Task<AppUpdateCheckResult> AppUpdateService::checkForUpdate(bool userInitiated)
{
    if (disposed_)
        co_return AppUpdateCheckResult::error;
    // Only automatic checks join. One started by the user always sends its own request, because
    // its error messages and snooze handling differ, and it becomes the check that later automatic
    // ones wait for.
    if (!userInitiated && inFlight_) {
        // A local copy keeps the check alive, since inFlight_ may be reset or replaced during the
        // wait.
        const std::shared_ptr<InFlightCheck> shared = inFlight_;
        co_await SharedCompletion::wait(shared->done);
        co_return shared->result;
    }
    const auto check = std::make_shared<InFlightCheck>();
    inFlight_ = check;
    check->result = co_await performCheck(userInitiated);
    // A check started by the user meanwhile may have taken the slot, and clearing it then would
    // hide that newer check from automatic callers.
    if (inFlight_ == check)
        inFlight_.reset();
    check->done->complete();
    co_return check->result;
}

// Each path that ends before dispose goes through finishCheck, which also lowers isChecking.
// Failures pass the known release back in, so a lost connection does not erase an update already
// found.
QCoro::Task<AppUpdateCheckResult> AppUpdateService::performCheck(bool userInitiated)
{
    AppUpdateState checking = state_;
    checking.isChecking = true;
    checking.errorMessage.reset();
    setState(checking);

    QString base = updateBaseUrl_;
    if (base.endsWith(u'/'))
        base.chop(1);
    if (!servedSafely(QUrl(base))) {
        AppLogService::warn(QStringLiteral("Bỏ qua kiểm tra bản cập nhật: địa chỉ máy chủ cập nhật phải dùng https (")
                                + redactUrl(base) + QStringLiteral(")"),
                            QStringLiteral("UPDATE"));
        finishCheck(state_.latestRelease, false, std::nullopt);
        co_return AppUpdateCheckResult::error;
    }
    platform::http::HttpRequest request;
    // The changing time parameter gives each request its own address, so a cache that ignores the
    // headers below is still unlikely to answer with an old manifest.
    request.url = QUrl(base + QStringLiteral("/app_release.json?t=")
                       + QString::number(clock_().toMSecsSinceEpoch()));
    request.header("Cache-Control", "no-cache, no-store, must-revalidate").header("Pragma", "no-cache")
        .header("Accept", "application/json");
    request.timeout = kManifestTimeout;
    std::optional<platform::http::HttpResponse> response;
    // Kept and handled after the try block, so the disposed test comes before any logging or state
    // change.
    std::exception_ptr failure;
    try {
        response = co_await http_->send(std::move(request));
    } catch (const platform::http::HttpError& error) {
        // Another status is an unreadable manifest, not a failed connection.
        if (error.kind() == platform::http::HttpError::Kind::Status)
            response = platform::http::HttpResponse{.status = error.status()};
        else
            failure = std::current_exception();
    } catch (...) {
        failure = std::current_exception();
    }
    // dispose may have run while the request was under way.
    if (disposed_)
        co_return AppUpdateCheckResult::error;
    if (failure) {
        // Network errors may quote the address they failed on.
        AppLogService::warn(QStringLiteral("Kiểm tra bản cập nhật thất bại: ") + errorTypeName(failure)
                                + QStringLiteral(" ") + redactUrl(errorText(failure)),
                            QStringLiteral("UPDATE"));
        // Automatic checks fail without a message; only a user who asked gets to see one.
        finishCheck(state_.latestRelease, false,
                    userInitiated ? std::optional(QStringLiteral(
                        "Không thể kết nối máy chủ kiểm tra cập nhật. Vui lòng thử lại."))
                                  : std::nullopt);
        co_return AppUpdateCheckResult::error;
    }
    // Other statuses are not parsed and end up like an unreadable manifest.
    const auto release = response->status == 200 ? parseReleaseManifest(response->body) : std::nullopt;
    if (!release) {
        finishCheck(state_.latestRelease, false,
                    userInitiated ? std::optional(QStringLiteral("Không thể đọc thông tin phiên bản từ máy chủ."))
                                  : std::nullopt);
        // An automatic check reports this as up to date, although lastSucceededAt stays as it was.
        co_return userInitiated ? AppUpdateCheckResult::error : AppUpdateCheckResult::upToDate;
    }
    // Asking by hand overrides an earlier "later", but only if there is a newer build to show.
    if (userInitiated && release->buildCode > kRunningBuildCode)
        clearSnooze();
    finishCheck(release, true, std::nullopt);
    if (!state_.isNewer())
        co_return AppUpdateCheckResult::upToDate;
    co_return state_.isMandatory() ? AppUpdateCheckResult::mandatoryUpdate : AppUpdateCheckResult::updateAvailable;
}

void AppUpdateService::finishCheck(std::optional<PlatformReleaseInfo> release, bool succeeded,
                                   std::optional<QString> errorMessage)
{
    // Starts from the state as it is now, not as it was before the request, so a snooze set during
    // the wait is kept.
    AppUpdateState next = state_;
    next.latestRelease = std::move(release);
    next.isChecking = false;
    // Set for failed checks too, so the resume limit also holds back retries after an error.
    next.lastCheckedAt = clock_();
    if (succeeded)
        next.lastSucceededAt = next.lastCheckedAt;
    next.errorMessage = std::move(errorMessage);
    setState(next);
}

// Takes its arguments by value, because the coroutine still uses them after the download suspends
// it. HTTP errors are not caught here; they reach the handler in applyUpdate.
QCoro::Task<std::optional<QUrl>> AppUpdateService::verifiedInstaller(QUrl url, QString sha256)
{
    platform::http::HttpRequest request;
    request.url = url;
    // A larger download fails, and nothing is handed over.
    request.maxBodyBytes = maxCheckedInstallerBytes_;
    const platform::http::HttpResponse response = co_await http_->send(std::move(request));
    // toHex gives lower-case digits and the comparison is exact.
    if (QCryptographicHash::hash(response.body, QCryptographicHash::Sha256).toHex() != sha256.toLatin1())
        co_return std::nullopt;
    const std::optional<QString> path = keepVerifiedInstaller(url, response.body);
    if (!path)
        co_return std::nullopt;
    // The opener gets the local file, not the web address, so the content is not fetched a second
    // time.
    co_return QUrl::fromLocalFile(*path);
}

QCoro::Task<bool> AppUpdateService::applyUpdate()
{
    // isApplying blocks a second call while the first is still downloading or opening.
    if (disposed_ || state_.isApplying || !state_.latestRelease)
        co_return false;
    const QUrl url(state_.latestRelease->resolvedDownloadOrStoreUrl(updateBaseUrl_).trimmed(), QUrl::StrictMode);
    // Only an encrypted link is handed to the browser.
    if (url.isEmpty() || !url.isValid() || url.scheme() != QStringLiteral("https") || url.host().isEmpty())
        co_return false;
    AppUpdateState applying = state_;
    applying.isApplying = true;
    applying.errorMessage.reset();
    setState(applying);
    // A store's page is no installer to compare.
    const std::optional<QString> sha256 =
        state_.latestRelease->linksToStore() ? std::nullopt : state_.latestRelease->sha256;
    bool opened = false;
    try {
        // Without a digest, as for a store link, the address itself goes to the opener.
        const std::optional<QUrl> target = sha256 ? co_await verifiedInstaller(url, *sha256) : std::optional(url);
        if (target)
            opened = co_await openUrl_(*target);
    } catch (...) {
        // A failed download or opener ends as the same error message as a digest mismatch.
        opened = false;
    }
    if (disposed_)
        co_return opened;
    // Copied afresh, since a check may have changed the state while this one waited.
    AppUpdateState done = state_;
    done.isApplying = false;
    done.errorMessage = opened ? std::nullopt : std::optional(kOpenFailed);
    setState(done);
    co_return opened;
}

void AppUpdateService::snoozeCurrentUpdate()
{
    // A mandatory update cannot be put off.
    if (!state_.latestRelease || state_.isMandatory())
        return;
    AppUpdateState next = state_;
    next.snoozedUntil = clock_().addSecs(kSnoozeSeconds);
    // Saved with the deadline so that the snooze stays tied to this build.
    next.snoozedBuildCode = state_.latestRelease->buildCode;
    setState(next);
    auto& prefs = platform::PreferencesStore::instance();
    prefs.setInt(kSnoozedBuildKey, *next.snoozedBuildCode);
    prefs.setInt(kSnoozedUntilKey, next.snoozedUntil->toMSecsSinceEpoch());
    prefs.sync();
}

void AppUpdateService::restoreSnoozeFromPrefs()
{
    if (disposed_)
        return;
    auto& prefs = platform::PreferencesStore::instance();
    const auto build = prefs.getInt(kSnoozedBuildKey);
    const auto untilMs = prefs.getInt(kSnoozedUntilKey);
    if (!build || !untilMs)
        return;
    const QDateTime until = QDateTime::fromMSecsSinceEpoch(*untilMs);
    // A deadline equal to the current time has already expired. Expired values are removed below
    // so they are not read again at the next start.
    if (until > clock_()) {
        AppUpdateState next = state_;
        next.snoozedBuildCode = *build;
        next.snoozedUntil = until;
        setState(next);
        return;
    }
    prefs.remove(kSnoozedBuildKey);
    prefs.remove(kSnoozedUntilKey);
    prefs.sync();
}

void AppUpdateService::startLifecycleMonitoring()
{
    // Guards against connecting the lifecycle signal twice.
    if (monitoring_ || disposed_)
        return;
    monitoring_ = true;
    // Comes before the isServed test, so a saved snooze is restored even when no checks are
    // scheduled.
    restoreSnoozeFromPrefs();
    if (!isServed())
        return;
    lifecycleConnection_ = connect(&platform::AppLifecycle::instance(), &platform::AppLifecycle::stateChanged, this,
                                   &AppUpdateService::onLifecycleStateChanged);
    firstCheckTimer_.start(schedule_.firstCheck);
    periodicTimer_.start(schedule_.period);
}

void AppUpdateService::onLifecycleStateChanged(platform::AppLifecycleState state)
{
    if (state != platform::AppLifecycleState::resumed || disposed_ || !isServed())
        return;
    const auto& last = state_.lastCheckedAt;
    // With the last check 299 seconds ago nothing happens; at 300 a new one starts. Without an
    // earlier check it starts at once.
    if (!last || last->secsTo(clock_()) >= kResumeCheckAfterSeconds)
        runAutomaticCheck();
}

void AppUpdateService::runAutomaticCheck()
{
    if (disposed_)
        return;
    // Runs detached with its result dropped; the outcome reaches listeners through the state.
    spawn(checkForUpdate().then([](AppUpdateCheckResult) {}));
}

void AppUpdateService::dispose()
{
    if (disposed_)
        return;
    // Running requests are not cancelled. Their coroutines test this flag on resuming and return
    // without touching the state.
    disposed_ = true;
    firstCheckTimer_.stop();
    periodicTimer_.stop();
    disconnect(lifecycleConnection_);
}

// Clears memory and preferences together; otherwise the next start would bring the snooze back.
void AppUpdateService::clearSnooze()
{
    AppUpdateState next = state_;
    next.snoozedBuildCode.reset();
    next.snoozedUntil.reset();
    setState(next);
    auto& prefs = platform::PreferencesStore::instance();
    prefs.remove(kSnoozedBuildKey);
    prefs.remove(kSnoozedUntilKey);
    prefs.sync();
}

} // namespace tessaly::core
