/*
 * Moves the running session from one saved account to another and keeps the stored account list in
 * step with the live client. switchAccount marks the old session as outdated, has
 * replaceClientForAccount build and restore a client for the target, then starts encryption and
 * sync. When that fails it calls itself for another saved account, with one set of tried ids
 * shared by the whole chain. rollbackToPreviousSession uses the same replacement step after a
 * failed login.
 */
#include "core/matrix/matrix_service.h"

#include "core/matrix/matrix_secure_store.h"
#include "core/matrix/session_rooms.h"
#include "core/notifications/push_notification_service.h"
#include "core/services/app_log_service.h"
#include "core/services/chat_interaction_perf_probe.h"
#include "core/stores/encrypted_draft_store.h"
#include "core/utils/debug_console.h"
#include "platform/matrix/matrix_client.h"

namespace tessaly::core {

// switchAccount runs this and _prepareClientForNewSession runs it again, so a login, which skips
// switchAccount, also starts without the last session's leftovers. It must stay harmless when run
// twice.
void MatrixService::resetPerSessionState()
{
    ChatInteractionPerfProbe::resetForSession();
    setCryptoStoreLoss(std::nullopt);
    if (rooms_)
        rooms_->resetSessions();
}

// Returns the id of the account that ends up active, which can differ from the requested one. With
// saved accounts A, B and C, a failed switch to B tries A; if A fails too, that nested call tries
// C, and the caller gets C. If none works, the error names B and carries B's own failure as its
// cause.
QCoro::Task<QString> MatrixService::switchAccount(QString userId, std::shared_ptr<QSet<QString>> attemptedUserIds)
{
    if (!attemptedUserIds)
        attemptedUserIds = std::make_shared<QSet<QString>>();
    if (attemptedUserIds->contains(userId)) {
        _setState(MatrixServiceState::error);
        throw MatrixServiceError(QStringLiteral("Vòng lặp khôi phục tài khoản: ") + userId + QStringLiteral(" đã được thử."));
    }
    attemptedUserIds->insert(userId);
    // The state counts as well as the id: a fallback to an account whose client was not yet
    // replaced finds initializing here and still does the full restart.
    if (this->userId() == userId
        && (state_ == MatrixServiceState::loggedIn || state_ == MatrixServiceState::syncing))
        co_return userId;
    // Drafts are written while the old session still stands; an exception here leaves before the
    // session is touched.
    co_await EncryptedDraftStore::instance().flushAll();
    AppLogService::matrix(QStringLiteral("🔄 Bắt đầu chuyển tài khoản sang ") + userId + QStringLiteral("..."));
    // Interceptors compare the number they captured with this one, so the old client stops
    // counting as current at once. It must rise before the new client is built, whose interceptor
    // captures the new value.
    ++sessionGeneration_;
    resetPerSessionState();
    _setState(MatrixServiceState::initializing);
    std::exception_ptr failure;
    try {
        co_await replaceClientForAccount(userId);
        // Saved only after the restore worked, so a failed target is not recorded as the active
        // account.
        co_await MatrixSecureStore::shared().setActiveUserId(userId);
        _setState(MatrixServiceState::loggedIn);
        // Its own handler keeps an encryption failure from sending the user to another account.
        try {
            co_await startEncryption();
        } catch (const std::exception& error) {
            AppLogService::warn(QStringLiteral("Khởi tạo mã hóa khi chuyển tài khoản cảnh báo: ")
                                    + QString::fromUtf8(error.what()),
                                QStringLiteral("CRYPTO"));
        }
        co_await _startSync();
        AppLogService::matrix(QStringLiteral("✅ Chuyển tài khoản thành công sang ") + userId);
        co_return userId;
    } catch (const std::exception& error) {
        AppLogService::error(QStringLiteral("Chuyển tài khoản ") + userId + QStringLiteral(" thất bại"),
                             QString::fromUtf8(error.what()), std::nullopt, QStringLiteral("MATRIX"));
        // A handler cannot co_await, so the exception is kept and the fallback runs below.
        failure = std::current_exception();
    }
    const auto accounts = co_await MatrixSecureStore::shared().getAccounts();
    for (const auto& account : accounts) {
        if (attemptedUserIds->contains(account.userId()))
            continue;
        try {
            // The fallback reports the account that is active now, never the requested one.
            co_return co_await switchAccount(account.userId(), attemptedUserIds);
        } catch (const std::exception&) {
        }
        // One try per level is enough, because the nested call goes on to the remaining accounts
        // itself.
        break;
    }
    _setState(MatrixServiceState::error);
    throw MatrixServiceError(QStringLiteral("Không thể khôi phục phiên cho ") + userId
                                 + QStringLiteral(". Vui lòng thử lại."),
                             std::nullopt, failure);
}

QCoro::Task<void> MatrixService::replaceClientForAccount(QString userId)
{
    // Must run while userId() still names the outgoing account, before the client is replaced.
    if (const auto outgoing = this->userId(); outgoing && !outgoing->isEmpty())
        PushNotificationService::instance().clearConversationHistory(outgoing);
    co_await _teardownVoIPSession();
    if (rooms_)
        rooms_->resetRoomService(false);
    std::optional<MatrixAccountSession> entry;
    const auto accountsRead = co_await MatrixSecureStore::shared().getAccounts();
    for (const auto& account : accountsRead) {
        if (account.userId() == userId) {
            entry = account;
            break;
        }
    }
    if (!entry)
        throw MatrixServiceError(QStringLiteral("Không tìm thấy tài khoản: ") + userId
                                 + QStringLiteral(" trong kho lưu trữ"));
    co_await _prepareClientForNewSession(entry->homeserver(), std::nullopt, entry->userId());
    const bool restored = co_await _tryRestoreSession(entry->userId());
    // A true result is not enough: the client must also be logged in under exactly the stored id.
    if (!restored || this->userId() != entry->userId() || !isLoggedIn())
        throw MatrixServiceError(QStringLiteral("Không thể khôi phục phiên cho ") + userId + QStringLiteral("."));
    co_await loadUserServices(userId);
}

// Returns the stored list after updating the active account's entry, or adding it when it is
// missing. Without a logged-in client the list comes back as stored.
QCoro::Task<QList<MatrixAccountSession>> MatrixService::getSavedAccounts()
{
    auto& store = MatrixSecureStore::shared();
    QList<MatrixAccountSession> accounts = co_await store.getAccounts();
    const auto own = userId();
    if (!client_ || !own || !client_->isLogged())
        co_return accounts;
    std::optional<QString> displayName;
    std::optional<QString> avatarUrl;
    try {
        const auto profile = co_await client_->getProfile(own->toStdString());
        if (profile.displayName)
            displayName = QString::fromStdString(*profile.displayName);
        if (profile.avatarUrl)
            avatarUrl = QString::fromStdString(*profile.avatarUrl);
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("Failed to get active profile for vault: ") + QString::fromUtf8(error.what()));
    }
    if (!displayName)
        displayName = MatrixAccountSession::localpart(*own);
    for (qsizetype i = 0; i < accounts.size(); ++i) {
        const auto& stored = accounts[i];
        if (stored.userId() != *own)
            continue;
        // An avatar the server did not give is no change, and the stored one stays. An entry that
        // is already up to date skips the write.
        if (stored.displayName() == displayName && (!avatarUrl || avatarUrl == stored.avatarUrl()))
            co_return accounts;
        const auto updated = stored.copyWith(displayName, avatarUrl ? avatarUrl : stored.avatarUrl(),
                                             QDateTime::currentDateTime());
        co_await store.saveAccount(updated);
        accounts[i] = updated;
        co_return accounts;
    }
    const MatrixAccountSession created({*own, homeserverUrl().value_or(defaultHomeserverUrl()),
                                        QString::fromStdString(client_->accessToken().value_or(std::string())),
                                        deviceId().value_or(QString()), displayName, avatarUrl, std::nullopt,
                                        QDateTime::currentDateTime()});
    co_await store.saveAccount(created);
    co_return co_await store.getAccounts();
}

} // namespace tessaly::core
