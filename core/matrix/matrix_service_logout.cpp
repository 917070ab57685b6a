/*
 * Ends Matrix sessions and erases what an account keeps on the device. logout() takes the active
 * account through the full sequence: it shuts the session down, clears credentials, then calls
 * purgeUserLocalData(). removeSavedAccount() hands over to logout() when the active account is the
 * last one saved; otherwise it moves to another account if needed, starts revokeTokenDirectly()
 * without waiting for it, and purges. Many steps log or swallow a failure and go on, so one
 * failing store need not stop the others.
 */
#include "core/matrix/matrix_service.h"

#include "core/matrix/homeserver_capability_service.h"
#include "core/matrix/matrix_database_helper.h"
#include "core/matrix/matrix_secure_store.h"
#include "core/matrix/session_encryption.h"
#include "core/matrix/session_rooms.h"
#include "core/matrix/social_post_drafts.h"
#include "core/matrix/thread_read_markers.h"
#include "core/media/media_file_actions.h"
#include "core/media/media_upload_journal.h"
#include "core/notifications/keep_alive_sync_service.h"
#include "core/notifications/notification_context_writer.h"
#include "core/notifications/push_notification_service.h"
#include "core/services/app_log_service.h"
#include "core/services/chat_interaction_perf_probe.h"
#include "core/services/chat_preferences_service.h"
#include "core/stores/draft_owner.h"
#include "core/stores/encrypted_draft_store.h"
#include "core/stores/encrypted_json_vault.h"
#include "core/stores/encrypted_receipt_store.h"
#include "core/utils/error_type_name.h"
#include "core/services/first_list_gate.h"
#include "core/services/guarded_zone.h"
#include "core/services/read_receipt_privacy.h"
#include "core/utils/debug_console.h"
#include "core/utils/secret_redactor.h"
#include "platform/http/http_client.h"
#include "platform/http/http_error.h"
#include "platform/matrix/matrix_client.h"
#include "platform/storage/preferences_store.h"
#include "platform/ui/network_image_loader.h"

namespace tessaly::core {

QCoro::Task<void> MatrixService::logout()
{
    // Both values are copied before anything is torn down, because the purge steps still need them
    // after the client is disposed and the credentials are cleared.
    const auto user = userId();
    const auto homeserver = homeserverUrl();
    // Raised before the first co_await, so code that runs while this coroutine is suspended
    // already sees the new generation.
    ++sessionGeneration_;
    FirstListGate::instance().release();
    ChatInteractionPerfProbe::resetForSession();
    if (user && !user->isEmpty()) {
        try {
            co_await EncryptedJsonVault(QStringLiteral("face_tag")).remove(*user);
        } catch (const std::exception&) {
        }
    }
    // A failed draft or receipt removal is only noted here. The logout carries on, and the caller
    // hears of it through the exception at the very end.
    bool draftsFailed = false;
    if (user && !user->isEmpty() && homeserver) {
        try {
            // Holds a draft failure so that the receipts are purged as well. That purge needs
            // co_await, which C++ does not allow inside a catch handler.
            std::exception_ptr draftFailure;
            try {
                co_await EncryptedDraftStore::instance().purge(DraftOwner(*homeserver, *user));
            } catch (const std::exception&) {
                draftFailure = std::current_exception();
            }
            co_await EncryptedReceiptStore::instance().purge(DraftOwner(*homeserver, *user));
            if (draftFailure)
                std::rethrow_exception(draftFailure);
        } catch (const std::exception&) {
            AppLogService::warn(QStringLiteral("DRAFT_PURGE_FAILED: durable draft removal incomplete"));
            draftsFailed = true;
        }
    }
    resetPerSessionState();
    co_await _teardownVoIPSession();
    // The pusher goes while the access token still works: the server would refuse the request once
    // client_->logout() has ended the session. A failure is logged and does not hold up the
    // logout.
    try {
        co_await PushNotificationService::instance().unregisterMatrixPusher(client_.get());
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("⚠️ Unregister pusher on logout note: ") + errorText(error));
    }
    co_await stopSync();
    KeepAliveSyncService::instance().stopService();
    if (client_) {
        // The server call may fail, for instance with no network. The account is still logged out
        // locally, so the error is logged and the cleanup continues.
        try {
            co_await client_->logout();
        } catch (const std::exception& error) {
            debugConsole(QStringLiteral("⚠️ Logout error: ") + errorText(error));
        }
    }
    co_await _disposeCurrentClient();
    co_await clearCredentials(user);
    PushNotificationService::instance().clearConversationHistory(user);
    if (rooms_)
        rooms_->forgetViewer();
    // Decrypted copies made for sharing or opening go with the session.
    MediaFileActions::removeSharedCopies();
    // Kept until the state has changed. If the purge threw straight out of here, the service would
    // stay in its old state with its client and credentials already gone.
    std::exception_ptr purgeFailure;
    if (user && !user->isEmpty()) {
        try {
            co_await purgeUserLocalData(*user, std::nullopt);
        } catch (const std::exception&) {
            purgeFailure = std::current_exception();
        }
    }
    // From here on an exception does not mean that the user is still logged in. A purge failure is
    // rethrown first; DraftUnavailable is thrown only when the purge succeeded.
    _setState(MatrixServiceState::loggedOut);
    if (purgeFailure)
        std::rethrow_exception(purgeFailure);
    debugConsole(QStringLiteral("✅ Logged out (") + user.value_or(QString()) + QStringLiteral(")"));
    if (draftsFailed)
        throw DraftUnavailable(QStringLiteral("account draft removal incomplete"));
}

// Removes one account's secrets when the id is known, or the whole session's when it is absent or
// empty. The same choice decides how far the capability, message, media and thread caches are
// cleared.
QCoro::Task<void> MatrixService::clearCredentials(std::optional<QString> userId)
{
    auto& store = MatrixSecureStore::shared();
    const bool known = userId && !userId->isEmpty();
    if (known) {
        HomeserverCapabilityService::instance().invalidate(*userId);
        co_await store.remove(loginMethodKey(*userId));
    } else {
        HomeserverCapabilityService::instance().invalidateAll();
    }
    try {
        auto& prefs = platform::PreferencesStore::instance();
        prefs.remove(QStringLiteral("matrix_credentials"));
        prefs.remove(QStringLiteral("matrix_encryption_key"));
    } catch (const std::exception&) {
    }
    // Kept apart from the preferences block above, so an exception there does not skip these two
    // entries in the secure store.
    try {
        co_await store.deleteUnprefixed(QStringLiteral("matrix_credentials"));
        co_await store.deleteUnprefixed(QStringLiteral("matrix_encryption_key"));
    } catch (const std::exception&) {
    }
    try {
        if (known)
            co_await store.removeAccount(*userId);
        else
            co_await store.clearSession();
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("⚠️ Error removing account from Vault: ") + errorText(error));
    }
    // An empty id is turned into nullopt instead of being passed on: with userId "" known is
    // false, and the call below gets no owner at all.
    std::optional<QString> decryptedOwner = known ? userId : std::nullopt;
    co_await forgetDecryptedMessages(std::move(decryptedOwner));
    try {
        std::optional<QString> mediaOwner = known ? userId : std::nullopt;
        if (rooms_)
            co_await rooms_->clearMediaCache(std::move(mediaOwner));
        clearThreadReadState(known ? userId : std::nullopt);
        ReadReceiptPrivacy::clearCache();
        ChatPreferencesService::instance().clearCache();
    } catch (const std::exception&) {
    }
}

// Expects the account to be out of use, since its database file is deleted first. logout() has
// disposed the client by then, and removeSavedAccount() has switched away. Unguarded steps such as
// removeAccount() pass their exceptions to the caller, which skips the steps after them.
QCoro::Task<void> MatrixService::purgeUserLocalData(QString userId, std::optional<QString> homeserverUrl)
{
    MatrixDatabaseHelper::deleteDatabaseFile(dbNameForUser(userId, homeserverUrl));
    if (rooms_)
        co_await rooms_->clearMediaCache(userId);
    // Pictures fetched with the account's token go with it.
    platform::NetworkImageLoader::instance().forgetAccount(userId);
    co_await forgetDecryptedMessages(userId);
    try {
        co_await MediaUploadJournal::instance().clearAccount(userId);
    } catch (const std::exception&) {
        debugConsole(QStringLiteral("⚠️ [MatrixService] Không xoá được hàng đợi media: ")
                     + errorTypeName(std::current_exception()));
    }
    // The texts the server never confirmed, kept by the room service.
    try {
        co_await EncryptedJsonVault(QStringLiteral("unconfirmed_sends")).remove(userId);
    } catch (const std::exception&) {
        debugConsole(QStringLiteral("⚠️ [MatrixService] Không xoá được tin chờ gửi: ")
                     + errorTypeName(std::current_exception()));
    }
    co_await MatrixSecureStore::shared().removeAccount(userId);
    try {
        co_await NotificationContextWriter::instance().clearAll();
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("⚠️ [MatrixService] Không xoá được cache ngữ cảnh phòng: ") + errorText(error));
    }
    auto& prefs = platform::PreferencesStore::instance();
    QString sanitized = userId;
    // Turns an id into a key suffix: "@an:example.org" becomes "@an_example.org", then
    // "an_example.org". Dots are kept. The other two keys in the list below use the id unchanged.
    sanitized.replace(':', '_').remove('@').replace('/', '_');
    for (const QString& key : {QStringLiteral("known_devices_") + userId, QStringLiteral("alerted_devices_") + userId,
                               QStringLiteral("veska_known_devices_") + sanitized})
        prefs.remove(key);
    removeSocialPostDrafts(prefs, userId);
    debugConsole(QStringLiteral("🧹 [MatrixService] Purged all local data for ") + userId);
}

// Works for active and inactive accounts. The id may also be missing from the saved list: nothing
// is revoked then, but the local data is still purged.
QCoro::Task<void> MatrixService::removeSavedAccount(QString userId)
{
    debugConsole(QStringLiteral("🗑️ [MatrixService] Removing saved account: ") + userId);
    std::optional<MatrixAccountSession> entry;
    QList<MatrixAccountSession> others;
    // The list is read once, before any switching or purging, so the token and homeserver in entry
    // remain usable after the stored account has been removed.
    const auto accountsRead = co_await MatrixSecureStore::shared().getAccounts();
    for (const auto& account : accountsRead) {
        if (account.userId() == userId) {
            if (!entry)
                entry = account;
        } else {
            others.append(account);
        }
    }
    const std::optional<QString> homeserver = entry ? std::optional<QString>(entry->homeserver()) : std::nullopt;
    if (this->userId() == userId) {
        // With no account left to switch to, logout() does the revoking and purging itself, so the
        // steps below are skipped. Its exceptions reach this method's caller.
        if (others.isEmpty()) {
            co_await logout();
            co_return;
        }
        const QString active = co_await switchAccount(others.first().userId());
        // A fallback may have landed on the removed account again: its data stays then.
        if (active == userId)
            throw MatrixServiceError(QStringLiteral("Không thể chuyển khỏi tài khoản ") + userId
                                     + QStringLiteral(" để xoá."));
    }
    // Not awaited, so a slow server does not delay the purge. The coroutine takes its strings by
    // value and owns them after this method has returned.
    if (entry)
        spawn(revokeTokenDirectly(entry->accessToken(), entry->homeserver()));
    co_await purgeUserLocalData(userId, homeserver);
}

// Ends a session on the server by its token alone, through an HTTP client of its own, because
// client_ may belong to another account by now. Failures are logged, not thrown, as the spawning
// code does not wait for a result.
QCoro::Task<void> MatrixService::revokeTokenDirectly(QString accessToken, QString homeserver)
{
    if (accessToken.isEmpty())
        co_return;
    QString base = homeserver.trimmed();
    while (base.endsWith('/'))
        base.chop(1);
    if (!base.startsWith(QStringLiteral("http://")) && !base.startsWith(QStringLiteral("https://")))
        base = QStringLiteral("https://") + base;
    const platform::http::OwnHttpClient http = platform::http::makeOwnHttpClient();
    try {
        platform::http::HttpRequest request{"POST", QUrl(base + QStringLiteral("/_matrix/client/v3/logout"))};
        request.header("Authorization", "Bearer " + accessToken.toUtf8());
        request.timeout = std::chrono::seconds(5);
        // Errors other than a status answer, such as a failed connection, are carried to the outer
        // handler, so the success line is not logged for them.
        std::exception_ptr failure;
        try {
            co_await http->send(std::move(request));
        } catch (const platform::http::HttpError& error) {
            // Any answer counts: the token is gone or was never valid.
            if (error.kind() != platform::http::HttpError::Kind::Status)
                failure = std::current_exception();
        }
        if (failure)
            std::rethrow_exception(failure);
        debugConsole(QStringLiteral("🛡️ [MatrixService] Revoked background session token on ") + redactUrl(base));
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("⚠️ [MatrixService] Token revocation note: ") + errorText(error));
    }
    // Reached after success and after a logged failure alike, since the handler above does not
    // rethrow.
    http->close();
}

// Failures stop here with a log line, so the cleanup sequences that call this go on to their next
// step. Without an encryption service there is nothing to do.
QCoro::Task<void> MatrixService::forgetDecryptedMessages(std::optional<QString> userId)
{
    if (!encryption_)
        co_return;
    try {
        co_await encryption_->forgetDecryptedMessages(std::move(userId));
    } catch (const std::exception& error) {
        debugConsole(QStringLiteral("⚠️ [MatrixService] Decrypted message purge: ") + errorText(error));
    }
}

} // namespace tessaly::core
