// The sign-out of other sessions: one lock, a guard bound to the list the
// user acted on, a confirmation, then the deletion with user-interactive auth.
#include "features/security/screens/session_management_controller.h"

#include "core/matrix/matrix_service.h"
#include "core/security/matrix_crypto_service.h"
#include "core/services/guarded_zone.h"
#include "core/services/system_launcher.h"

#include <exception>

namespace tessaly::features::security {

using core::DeviceSessionInfo;
using core::MatrixCryptoService;
using core::MatrixService;

namespace {

// Shown for whatever exception leaves the try block in runBulkRemoval while the guard still holds.
// An empty result from the authentication ends without it.
const QString kRemovalFailed =
    QStringLiteral("Không thể đăng xuất thiết bị. Xác thực chưa hoàn tất hoặc máy chủ từ chối yêu cầu.");

// One opener shared by all controllers, handed out by reference so that the test setter replaces
// it in place. While it is empty, openFallback uses SystemLauncher.
SessionManagementController::UrlOpener& urlOpener()
{
    static SessionManagementController::UrlOpener opener;
    return opener;
}

QString quoted(const QString& text)
{
    return u'"' + text + u'"';
}

} // namespace

// One sign-out as the confirmation and the run need it.
struct SessionManagementController::RemovalRun {
    // Made while the run is built, before the question is asked, so it stands for the list the
    // question was about and not for one published while the dialog was open.
    Guard guard;
    QString title;
    QString body;
    QString confirmLabel;
    // Completes the sentence of the password dialog, so it starts in lower case and has no full
    // stop.
    QString actionText;
    RemovalCall removal;
    // Gets the number the removal call returned, not the size of deviceIds: should 5 ids be sent
    // and 4 come back, the question says 5 and the message 4.
    std::function<QString(int)> successText;
    QStringList deviceIds;
};

void SessionManagementController::setUrlOpenerForTesting(UrlOpener opener)
{
    urlOpener() = std::move(opener);
}

std::optional<SessionManagementController::Owner> SessionManagementController::currentPublishedOwner() const
{
    // Looks at whichever list is published now, so it cannot tell that the list was replaced since
    // the user acted. That is the guard's part.
    const auto& owner = store_.publishedOwner();
    if (!owner || !store_.isCurrent(*owner, MatrixService::instance().client()))
        return std::nullopt;
    return owner;
}

SessionManagementController::Guard SessionManagementController::removalOwnerGuard()
{
    // The owner is copied now and compared later, at each step that calls the guard. With no
    // published owner the guard never passes. `self` is tested first, so the store is not touched
    // once the controller is gone.
    const std::optional<Owner> owner = store_.publishedOwner();
    QPointer<SessionManagementController> self(this);
    // Without a client the check itself fails, and the step with it.
    return [self, owner] {
        return self && owner && self->store_.isCurrent(*owner, MatrixService::instance().client());
    };
}

QCoro::Task<void> SessionManagementController::withRemovalLock(std::function<QCoro::Task<void>()> action)
{
    // Nothing suspends between this test and setting the flag, so a second tap finds the flag set
    // and ends; it is not queued.
    if (removalRunning_ || !currentPublishedOwner())
        co_return;
    QPointer<SessionManagementController> self(this);
    removalRunning_ = true;
    Q_EMIT changed();
    // The failure is held back until the flag is cleared. Thrown on at once, it would leave
    // removalRunning_ true and every later sign-out would be refused.
    std::exception_ptr failure;
    try {
        // The lock spans all that is awaited here: the question, the password or browser step, the
        // deletion and the reload after it. `action` is a by-value parameter, so its captures live
        // as long as this coroutine.
        co_await action();
    } catch (...) {
        failure = std::current_exception();
    }
    if (self) {
        removalRunning_ = false;
        Q_EMIT changed();
    }
    if (failure)
        std::rethrow_exception(failure);
}

void SessionManagementController::removeSession(const QString& deviceId)
{
    // The pointer serves only this call. The lambda carries a copy of the record, because the
    // sign-out goes on across waits in which the list may be replaced.
    const DeviceSessionInfo* session = findSession(deviceId);
    if (!session || isThisDevice(*session))
        return;
    core::spawn(withRemovalLock([this, record = *session] { return removeSessionLocked(record); }));
}

void SessionManagementController::removeSelectedSessions()
{
    core::spawn(withRemovalLock([this] { return removeSelectedSessionsLocked(); }));
}

void SessionManagementController::removeAllOtherSessions()
{
    core::spawn(withRemovalLock([this] { return removeAllOtherSessionsLocked(); }));
}

void SessionManagementController::removeUnverifiedSessions()
{
    core::spawn(withRemovalLock([this] { return removeUnverifiedSessionsLocked(); }));
}

QCoro::Task<void> SessionManagementController::removeSessionLocked(DeviceSessionInfo session)
{
    if (!currentPublishedOwner())
        co_return;
    // Only a record the published list still holds.
    const DeviceSessionInfo* listed = findSession(session.deviceId);
    // The name counts as well as the id because the question quotes it: a record named "Phone"
    // that the list now shows as "Tablet" is dropped, not asked about under its old name.
    if (!listed || listed->displayName != session.displayName)
        co_return;
    co_await confirmAndRemove(singleRemoval(session));
}

QCoro::Task<void> SessionManagementController::removeSelectedSessionsLocked()
{
    if (!currentPublishedOwner())
        co_return;
    // A copy, so ticking or unticking rows while the question is open changes neither the number
    // in its title nor the ids that are sent.
    const QStringList ids = selectionOrder_;
    if (ids.isEmpty())
        co_return;
    co_await confirmAndRemove(selectedRemoval(ids));
}

QCoro::Task<void> SessionManagementController::removeAllOtherSessionsLocked()
{
    if (!currentPublishedOwner())
        co_return;
    // The ids are fixed here from the list on screen. A session that signs in while the question
    // is open is not among them.
    QStringList ids;
    for (const DeviceSessionInfo& session : others())
        ids << session.deviceId;
    co_await confirmAndRemove(allOtherRemoval(ids));
}

QCoro::Task<void> SessionManagementController::removeUnverifiedSessionsLocked()
{
    if (!currentPublishedOwner())
        co_return;
    QStringList ids;
    for (const DeviceSessionInfo& session : others())
        if (!session.isVerified)
            ids << session.deviceId;
    // Here an empty set gets a message, since the user cannot have known it; an empty selection
    // above ends silently.
    if (ids.isEmpty()) {
        showSnackBar(QStringLiteral("Không có thiết bị chưa xác thực nào."), false);
        co_return;
    }
    co_await confirmAndRemove(unverifiedRemoval(ids));
}

SessionManagementController::RemovalRun SessionManagementController::singleRemoval(const DeviceSessionInfo& session)
{
    const QString name = quoted(session.displayName);
    return {
        .guard = removalOwnerGuard(),
        .title = QStringLiteral("Đăng xuất ") + name + u'?',
        .body = QStringLiteral("Bạn có chắc chắn muốn hủy phiên đăng nhập trên thiết bị [") + session.deviceId
                + QStringLiteral("]?\n\nThiết bị này sẽ bị ngắt kết nối và không thể gửi hoặc đọc tin nhắn mã hóa nữa."),
        .confirmLabel = QStringLiteral("Đăng xuất thiết bị"),
        .actionText = QStringLiteral("đăng xuất thiết bị ") + name,
        .removal = [](QStringList ids, std::optional<nlohmann::ordered_json> auth) -> QCoro::Task<int> {
            // This service call yields no count that is used, so the size of the id list stands
            // in: one id gives 1. value(0) returns an empty string on an empty list where at(0)
            // would assert.
            co_await MatrixCryptoService::instance().removeSession(ids.value(0), std::move(auth));
            co_return int(ids.size());
        },
        .successText = [name](int) { return QStringLiteral("Đã đăng xuất thiết bị ") + name + QStringLiteral(" thành công."); },
        .deviceIds = {session.deviceId},
    };
}

SessionManagementController::RemovalRun SessionManagementController::selectedRemoval(const QStringList& ids)
{
    // Title, button and password text share this number, so they agree: 3 ids give "Đăng xuất 3
    // thiết bị" on the button.
    const QString n = QString::number(ids.size());
    return {
        .guard = removalOwnerGuard(),
        .title = QStringLiteral("Đăng xuất ") + n + QStringLiteral(" thiết bị đã chọn?"),
        .body = QStringLiteral("Các thiết bị này sẽ bị đăng xuất khỏi tài khoản của bạn.\n\nThiết bị hiện tại không bị ảnh hưởng."),
        .confirmLabel = QStringLiteral("Đăng xuất ") + n + QStringLiteral(" thiết bị"),
        .actionText = QStringLiteral("đăng xuất ") + n + QStringLiteral(" thiết bị đã chọn"),
        .removal = [](QStringList ids, std::optional<nlohmann::ordered_json> auth) {
            return MatrixCryptoService::instance().removeSessions(std::move(ids), std::move(auth));
        },
        .successText = [](int removed) {
            return QStringLiteral("Đã đăng xuất ") + QString::number(removed) + QStringLiteral(" thiết bị đã chọn.");
        },
        .deviceIds = ids,
    };
}

SessionManagementController::RemovalRun SessionManagementController::allOtherRemoval(const QStringList& ids)
{
    return {
        .guard = removalOwnerGuard(),
        .title = QStringLiteral("Đăng xuất tất cả thiết bị khác?"),
        .body = QStringLiteral("Hành động này sẽ đăng xuất tài khoản của bạn khỏi TOÀN BỘ các trình duyệt web, máy tính và "
                               "điện thoại khác.\n\nChỉ duy nhất thiết bị này sẽ được giữ lại đăng nhập."),
        .confirmLabel = QStringLiteral("Đăng xuất tất cả"),
        .actionText = QStringLiteral("đăng xuất toàn bộ các thiết bị khác"),
        .removal = [](QStringList ids, std::optional<nlohmann::ordered_json> auth) {
            // This service method takes the auth data first and the ids second, the reverse of
            // removeSessions.
            return MatrixCryptoService::instance().removeAllOtherSessions(std::move(auth), std::move(ids));
        },
        .successText = [](int removed) {
            return QStringLiteral("Đã đăng xuất thành công ") + QString::number(removed) + QStringLiteral(" thiết bị khác.");
        },
        .deviceIds = ids,
    };
}

SessionManagementController::RemovalRun SessionManagementController::unverifiedRemoval(const QStringList& ids)
{
    const QString n = QString::number(ids.size());
    return {
        .guard = removalOwnerGuard(),
        .title = QStringLiteral("Đăng xuất ") + n + QStringLiteral(" thiết bị chưa xác thực?"),
        .body = QStringLiteral("Toàn bộ phiên đăng nhập CHƯA được xác thực chéo sẽ bị đăng xuất. Các thiết bị đã xác thực và "
                               "thiết bị hiện tại được giữ nguyên.\n\nĐây là cách dọn dẹp các phiên cũ tích tụ sau mỗi "
                               "lần xóa dữ liệu trình duyệt hoặc cài lại ứng dụng."),
        .confirmLabel = QStringLiteral("Đăng xuất ") + n + QStringLiteral(" thiết bị"),
        .actionText = QStringLiteral("đăng xuất toàn bộ thiết bị chưa xác thực"),
        .removal = [](QStringList ids, std::optional<nlohmann::ordered_json> auth) {
            // The same service call as in allOtherRemoval; what sets this run apart is the ids,
            // which hold just the unverified sessions.
            return MatrixCryptoService::instance().removeAllOtherSessions(std::move(auth), std::move(ids));
        },
        .successText = [](int removed) {
            return QStringLiteral("Đã đăng xuất ") + QString::number(removed) + QStringLiteral(" thiết bị chưa xác thực.");
        },
        .deviceIds = ids,
    };
}

QCoro::Task<std::optional<bool>> SessionManagementController::ask(QString title, QString body, QString confirmLabel)
{
    auto pending = std::make_shared<core::PendingAnswer<bool>>();
    // Stored before the signal goes out, so a handler that answers at once finds it. The local
    // pointer keeps this question's object alive even if a later question replaces the member.
    confirmation_ = pending;
    Q_EMIT confirmationRequested(title, body, confirmLabel);
    co_return co_await core::PendingAnswer<bool>::wait(pending);
}

void SessionManagementController::answerConfirmation(bool confirmed)
{
    if (confirmation_)
        confirmation_->answer(confirmed);
}

QCoro::Task<void> SessionManagementController::confirmAndRemove(RemovalRun run)
{
    QPointer<SessionManagementController> self(this);
    const std::optional<bool> confirmed = co_await ask(run.title, run.body, run.confirmLabel);
    // Only an explicit true goes on: false and an empty answer both compare unequal to true.
    // `self` comes first because the wait can outlast the controller.
    if (!self || confirmed != true || !self->currentPublishedOwner())
        co_return;
    co_await runBulkRemoval(std::move(run));
}

QCoro::Task<void> SessionManagementController::runBulkRemoval(RemovalRun run)
{
    QPointer<SessionManagementController> self(this);
    const Guard guard = run.guard;
    // Stricter than the check in confirmAndRemove, which also accepts a newer list: this one is
    // bound to the list the question was about.
    if (!guard())
        co_return;
    std::optional<int> removed;
    try {
        MatrixService& session = MatrixService::instance();
        const std::optional<QString> homeserver = session.homeserverUrl();
        const std::optional<QString> userId = session.userId();
        if (!homeserver || !userId)
            co_return;
        bool preferSso = false;
        try {
            // A failed lookup leaves preferSso false and the sign-out continues, since this is
            // only a preference between ways to authenticate.
            preferSso = co_await session.isSsoSession(*userId);
        } catch (...) {
        }
        // The lookup may have suspended, so the list is checked again before any request to delete
        // is made.
        if (!guard())
            co_return;
        removed = co_await startUia(run, QUrl(*homeserver), *userId, preferSso);
    } catch (...) {
        // A failure that belongs to a list no longer current is dropped without a message, as a
        // success would be.
        if (self && guard())
            showSnackBar(kRemovalFailed, true);
        co_return;
    }
    if (!self || !removed || !guard())
        co_return;
    showSnackBar(run.successText(*removed), false, kSuccessColor);
    selectionMode_ = false;
    // The selection may name sessions that are now gone, so it is emptied before the reload. The
    // reload is awaited, which keeps the removal lock until it ends.
    setSelection({});
    co_await runLoad();
}

QCoro::Task<std::optional<int>> SessionManagementController::startUia(const RemovalRun& run, QUrl homeserver,
                                                                       QString userId, bool preferSso)
{
    // Built outside the awaiting coroutine: its arguments are no temporaries of a co_await.
    QPointer<SessionManagementController> self(this);
    // This function is no coroutine and returns before its task has finished, so the callbacks
    // capture copies and not the `run` reference.
    const Guard guard = run.guard;
    const QString actionText = run.actionText;
    const RemovalCall call = run.removal;
    core::SessionRemovalUia::OpenFallback openFallback = [self, guard](QUrl url) -> QCoro::Task<bool> {
        if (!self)
            co_return false;
        co_return co_await self->openFallback(std::move(url), guard);
    };
    core::SessionRemovalUia::PromptPassword prompt = [self, actionText]() -> QCoro::Task<std::optional<QString>> {
        if (!self)
            co_return std::nullopt;
        co_return co_await self->promptPasswordForUia(actionText);
    };
    core::SessionRemovalUia::DeleteDevices remove =
        [call](QStringList ids, std::optional<nlohmann::ordered_json> auth) -> QCoro::Task<std::optional<int>> {
        // Only widens the int result to the optional that DeleteDevices returns.
        co_return co_await call(std::move(ids), std::move(auth));
    };
    // The first callback answers true at once, because confirmAndRemove has already asked the
    // user.
    return removal_.run([]() -> QCoro::Task<bool> { co_return true; }, std::move(openFallback), std::move(homeserver),
                        guard, std::move(prompt), preferSso, std::move(remove), run.deviceIds, std::move(userId));
}

QCoro::Task<std::optional<QString>> SessionManagementController::promptPasswordForUia(QString actionText)
{
    auto pending = std::make_shared<core::PendingAnswer<QString>>();
    password_ = pending;
    Q_EMIT passwordRequested(actionText);
    co_return co_await core::PendingAnswer<QString>::wait(pending);
}

// A confirmed empty text is still an answer, an optional holding an empty string; only `confirmed`
// being false gives the empty optional that means cancelled.
void SessionManagementController::answerPassword(const QString& password, bool confirmed)
{
    if (!password_)
        return;
    // Exactly as typed: spaces belong to the password.
    password_->answer(confirmed ? std::optional<QString>(password) : std::nullopt);
}

QCoro::Task<bool> SessionManagementController::openFallback(QUrl url, Guard guard)
{
    // The guard is tested before the browser opens, after it has opened and after the user's
    // answer, since the list can change during either wait.
    if (!guard())
        co_return false;
    QPointer<SessionManagementController> self(this);
    bool opened = false;
    if (urlOpener())
        opened = urlOpener()(url);
    else
        opened = co_await core::SystemLauncher::open(url);
    if (!opened || !self || !guard())
        co_return false;
    auto pending = std::make_shared<core::PendingAnswer<bool>>();
    browser_ = pending;
    Q_EMIT browserConfirmationRequested();
    const std::optional<bool> finished = co_await core::PendingAnswer<bool>::wait(pending);
    // A false or empty answer counts as not finished, and so does a true one that arrives after
    // the list has changed.
    co_return self && finished == true && guard();
}

void SessionManagementController::answerBrowser(bool finished)
{
    if (browser_)
        browser_->answer(finished);
}

} // namespace tessaly::features::security
