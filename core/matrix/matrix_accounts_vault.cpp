#include "core/matrix/matrix_secure_store.h"

#include "core/matrix/matrix_secure_store_keys.h"
#include "core/services/app_log_service.h"
#include "core/utils/async_mutex.h"
#include "core/stores/draft_owner.h"
#include "core/stores/encrypted_draft_store.h"
#include "core/stores/encrypted_json_vault.h"
#include "core/stores/encrypted_receipt_store.h"
#include "core/utils/error_type_name.h"
#include "core/utils/debug_console.h"
#include "platform/plugins/secure_storage_plugin.h"

#include <algorithm>

namespace tessaly::core {
namespace {

namespace keys = matrix_secure_keys;

const QString kFaceTagVault = QStringLiteral("face_tag");

// Every read-modify-write of the list goes through here, so overlapping
// saves and removals each see the other's result. One list per process.
AsyncMutex& vaultMutex()
{
    static AsyncMutex mutex;
    return mutex;
}

QList<MatrixAccountSession> decodeAccounts(const QString& text)
{
    const ModelJson json = ModelJson::parse(text.toStdString());
    QList<MatrixAccountSession> accounts;
    if (!json.is_array())
        return accounts;
    for (const ModelJson& element : json) {
        if (!element.is_object())
            continue;
        try {
            accounts.append(MatrixAccountSession::fromJson(element));
        } catch (const ModelJsonError& e) {
            debugConsole(QStringLiteral("⚠️ Bỏ qua bản ghi tài khoản hỏng trong Vault: ")
                         + QString::fromUtf8(e.what()));
        }
    }
    return accounts;
}

QString encodeAccounts(const QList<MatrixAccountSession>& accounts)
{
    ModelJson json = ModelJson::array();
    for (const MatrixAccountSession& account : accounts)
        json.push_back(account.toJson());
    return QString::fromStdString(json.dump());
}

// The stored entry, updated by a new sign-in of the same user: a display
// name or avatar the new session does not bring is kept.
MatrixAccountSession merged(const MatrixAccountSession& stored, const MatrixAccountSession& incoming)
{
    const QString fallbackName = MatrixAccountSession::localpart(incoming.userId());
    const auto nonEmpty = [](const std::optional<QString>& text) { return text && !text->isEmpty(); };
    QString displayName = fallbackName;
    if (nonEmpty(incoming.displayName()) && *incoming.displayName() != fallbackName)
        displayName = *incoming.displayName();
    else if (nonEmpty(stored.displayName()))
        displayName = *stored.displayName();
    else if (incoming.displayName())
        displayName = *incoming.displayName();
    const std::optional<QString> avatarUrl = nonEmpty(incoming.avatarUrl()) ? incoming.avatarUrl() : stored.avatarUrl();
    return incoming.copyWith(displayName, avatarUrl);
}

std::optional<DraftOwner> draftOwnerOf(const MatrixAccountSession& account)
{
    try {
        return DraftOwner(account.homeserver(), account.userId());
    } catch (const DraftUnavailable&) {
        return std::nullopt;
    }
}

} // namespace

QCoro::Task<QList<MatrixAccountSession>> MatrixSecureStore::getAccounts()
{
    const AsyncMutex::Lock lock = co_await vaultMutex().lock();
    const LoadedAccounts loaded = co_await loadAccounts();
    co_return loaded.accounts;
}

QCoro::Task<MatrixSecureStore::LoadedAccounts> MatrixSecureStore::loadAccounts()
{
    LoadedAccounts loaded;
    std::exception_ptr error;
    try {
        const Stored list = co_await readStored(keys::accountsList);
        if (list.unreadable)
            loaded.unreadable = true;
        else if (list.value)
            loaded.accounts = decodeAccounts(*list.value);
        else
            loaded.accounts = co_await migrateSingleAccount();
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        // The type only: a parse error quotes the stored text, tokens included.
        debugConsole(QStringLiteral("Error loading saved accounts: ") + errorTypeName(error));
        co_return LoadedAccounts{};
    }
    co_return loaded;
}

QCoro::Task<QList<MatrixAccountSession>> MatrixSecureStore::migrateSingleAccount()
{
    const std::optional<QString> accessToken = co_await readKey(keys::accessToken);
    const std::optional<QString> userId = co_await readKey(keys::userId);
    const std::optional<QString> deviceId = co_await readKey(keys::deviceId);
    const std::optional<QString> homeserver = co_await readKey(keys::homeserver);
    if (!accessToken || !userId || !deviceId || !homeserver)
        co_return QList<MatrixAccountSession>();
    const QList<MatrixAccountSession> accounts = {MatrixAccountSession({
        .userId = *userId,
        .homeserver = *homeserver,
        .accessToken = *accessToken,
        .deviceId = *deviceId,
        .displayName = MatrixAccountSession::localpart(*userId),
        .lastActive = QDateTime::currentDateTimeUtc(),
    })};
    co_await writeAccounts(accounts);
    co_await writeKey(keys::activeUserId, *userId);
    co_return accounts;
}

QCoro::Task<std::optional<QStringList>> MatrixSecureStore::savedUserIds()
{
    LoadedAccounts loaded;
    {
        const AsyncMutex::Lock lock = co_await vaultMutex().lock();
        loaded = co_await loadAccounts();
    }
    const Stored active = co_await readStored(keys::activeUserId);
    const Stored last = co_await readStored(keys::userId);
    if (loaded.unreadable || active.unreadable || last.unreadable)
        co_return std::nullopt;
    QStringList userIds;
    for (const MatrixAccountSession& account : loaded.accounts)
        userIds.append(account.userId());
    for (const std::optional<QString>& userId : {active.value, last.value})
        if (userId && !userIds.contains(*userId))
            userIds.append(*userId);
    co_return userIds;
}

QCoro::Task<QList<MatrixAccountSession>> MatrixSecureStore::loadAccountsForUpdate()
{
    LoadedAccounts loaded = co_await loadAccounts();
    if (loaded.unreadable)
        throw plugins::SecureStorageError(QStringLiteral("accounts list unreadable"));
    co_return std::move(loaded.accounts);
}

QCoro::Task<void> MatrixSecureStore::writeAccounts(QList<MatrixAccountSession> accounts)
{
    const QString text = encodeAccounts(accounts);
    co_await writeKey(keys::accountsList, text);
}

QCoro::Task<void> MatrixSecureStore::saveAccount(MatrixAccountSession account)
{
    const AsyncMutex::Lock lock = co_await vaultMutex().lock();
    QList<MatrixAccountSession> accounts = co_await loadAccountsForUpdate();
    const auto same = std::find_if(accounts.begin(), accounts.end(), [&](const MatrixAccountSession& stored) {
        return stored.userId() == account.userId();
    });
    if (same == accounts.end())
        accounts.append(account);
    else
        *same = merged(*same, account);
    co_await writeAccounts(accounts);
}

QCoro::Task<void> MatrixSecureStore::removeAccount(QString userId)
{
    const QList<MatrixAccountSession> accounts = co_await getAccounts();
    try {
        EncryptedJsonVault faceTags(kFaceTagVault);
        co_await faceTags.remove(userId);
    } catch (...) {
        // A face-tag entry left behind must not keep the account.
    }

    bool purgeFailed = false;
    for (const MatrixAccountSession& account : accounts) {
        if (account.userId() != userId)
            continue;
        const bool purged = co_await purgeLocalData(account);
        purgeFailed = purgeFailed || !purged;
    }
    if (purgeFailed)
        AppLogService::warn(QStringLiteral("DRAFT_PURGE_FAILED: account draft removal incomplete"),
                            QStringLiteral("APP"));

    bool noAccountLeft = false;
    {
        const AsyncMutex::Lock lock = co_await vaultMutex().lock();
        QList<MatrixAccountSession> remaining = co_await loadAccountsForUpdate();
        remaining.removeIf([&](const MatrixAccountSession& account) { return account.userId() == userId; });
        co_await writeAccounts(remaining);
        noAccountLeft = remaining.isEmpty();
    }
    co_await clearEncryptionKeys(userId);
    const std::optional<QString> activeUserId = co_await readKey(keys::activeUserId);
    if (activeUserId == userId) {
        co_await deleteKey(keys::activeUserId);
        if (noAccountLeft)
            co_await clearSession();
    }
    if (purgeFailed)
        throw DraftUnavailable(QStringLiteral("account draft removal incomplete"));
}

QCoro::Task<bool> MatrixSecureStore::purgeLocalData(MatrixAccountSession account)
{
    const std::optional<DraftOwner> owner = draftOwnerOf(account);
    if (!owner)
        co_return false;
    bool purged = true;
    try {
        co_await EncryptedDraftStore::instance().purge(*owner);
    } catch (...) {
        purged = false;
    }
    // Receipts go too when the drafts could not.
    try {
        co_await EncryptedReceiptStore::instance().purge(*owner);
    } catch (...) {
        purged = false;
    }
    co_return purged;
}

} // namespace tessaly::core
