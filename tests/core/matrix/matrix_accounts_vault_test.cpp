/*
 * Exercises the account list that the secure store keeps as one JSON array under a single key: how
 * it is first filled from four separate single-account keys, and how saving, removing and damaged
 * data affect it. The tests act through saveAccount, removeAccount and getAccounts, then compare
 * the result with the raw strings in storage.values. Flags on the same storage object make reads
 * fail or calls overlap. Removal is also checked for what it does beyond the list: the active user
 * id, the session keys, a push preference, drafts and receipts.
 */
#include "tests/core/matrix/secure_store_fixture.h"

#include "core/services/app_log_service.h"
#include "core/stores/draft_owner.h"
#include "core/stores/encrypted_draft_store.h"
#include "core/stores/encrypted_receipt_store.h"
#include "tests/support/await_task.h"

namespace tessaly::core {
namespace {

using testing::awaitTask;

const QString kListKey = QStringLiteral("veska_matrix_accounts_list");
const QString kActiveKey = QStringLiteral("veska_matrix_active_user_id");
// The order matters: putSingleAccount fills these by index, 0 for the token, 1 for the user id, 2
// for the device and 3 for the homeserver.
const QStringList kSingleAccountKeys = {QStringLiteral("veska_matrix_access_token"),
                                        QStringLiteral("veska_matrix_user_id"),
                                        QStringLiteral("veska_matrix_device_id"),
                                        QStringLiteral("veska_matrix_homeserver")};
// Built from kSingleAccountKeys, so it must stay below it; constants in one source file are
// initialised from top to bottom.
const QStringList kSessionKeys = kSingleAccountKeys
    + QStringList{QStringLiteral("veska_matrix_refresh_token"), QStringLiteral("veska_matrix_session_expiry")};

// Keeps order and duplicates, so comparing the result checks the position of each account as well
// as its presence.
QStringList userIds(const QList<MatrixAccountSession>& accounts)
{
    QStringList ids;
    for (const MatrixAccountSession& account : accounts)
        ids << account.userId();
    return ids;
}

class AccountsVaultTest : public SecureStoreTest {
protected:
    // Goes around the store, so a test can plant text that the store would not write itself.
    void putList(const std::string& json) { storage.values.insert(kListKey, QString::fromStdString(json)); }

    // Sets neither the list nor the active user id, which makes the next accounts() call start
    // from the state that triggers migration.
    void putSingleAccount()
    {
        storage.values.insert(kSingleAccountKeys[0], QStringLiteral("tok"));
        storage.values.insert(kSingleAccountKeys[1], QStringLiteral("@solo:hs1"));
        storage.values.insert(kSingleAccountKeys[2], QStringLiteral("DEV"));
        storage.values.insert(kSingleAccountKeys[3], QStringLiteral("https://hs1"));
    }

    // Waits for completion and lets an exception from the store through, which the EXPECT_THROW
    // checks on save rely on.
    void save(const MatrixAccountSession& session) { awaitTask(store.saveAccount(session)); }
    QList<MatrixAccountSession> accounts() { return awaitTask(store.getAccounts()); }
};

TEST_F(AccountsVaultTest, TheSingleAccountKeysBecomeTheFirstListEntry)
{
    putSingleAccount();

    // Reading alone triggers the migration; nothing has been saved through the store yet.
    const QList<MatrixAccountSession> migrated = accounts();

    ASSERT_EQ(migrated.size(), 1);
    const MatrixAccountSession& solo = migrated.first();
    EXPECT_EQ(solo.userId(), QStringLiteral("@solo:hs1"));
    EXPECT_EQ(solo.accessToken(), QStringLiteral("tok"));
    EXPECT_EQ(solo.deviceId(), QStringLiteral("DEV"));
    EXPECT_EQ(solo.homeserver(), QStringLiteral("https://hs1"));
    // The four keys hold no name, so the localpart stands in: "@solo:hs1" gives "solo".
    EXPECT_EQ(solo.displayName(), QStringLiteral("solo"));
    EXPECT_EQ(solo.avatarUrl(), std::nullopt);
    // Migration writes to storage as well as returning the account: the user becomes active and
    // the list now exists.
    EXPECT_EQ(storage.values.value(kActiveKey), QStringLiteral("@solo:hs1"));
    ASSERT_EQ(storedList().size(), 1u);
    EXPECT_EQ(MatrixAccountSession::fromJson(storedList()[0]), solo);
}

TEST_F(AccountsVaultTest, WithoutAllFourSingleAccountKeysNothingIsMigrated)
{
    for (const QString& missing : kSingleAccountKeys) {
        SCOPED_TRACE(missing.toStdString());
        // Starts each round afresh, so exactly one key is missing and not the ones dropped in
        // earlier rounds too.
        storage.values.clear();
        putSingleAccount();
        storage.values.remove(missing);
        // A copy of the whole map. Comparing it afterwards catches a half-written list or active
        // id as well as a lost key.
        const auto before = storage.values;

        EXPECT_TRUE(accounts().isEmpty());
        EXPECT_EQ(storage.values, before);
    }
}

TEST_F(AccountsVaultTest, ACorruptEntryIsSkippedAndTheOthersKept)
{
    ModelJson list = ModelJson::array();
    list.push_back(account(QStringLiteral("@a:hs1")).toJson());
    ModelJson broken = account(QStringLiteral("@b:hs1")).toJson();
    // Still a JSON object, but one that can't be turned into an account without its device id.
    broken.erase("deviceId");
    list.push_back(broken);
    list.push_back("not an object");
    list.push_back(account(QStringLiteral("@c:hs1")).toJson());
    putList(list.dump());

    EXPECT_EQ(userIds(accounts()), (QStringList{QStringLiteral("@a:hs1"), QStringLiteral("@c:hs1")}));
    // Two entries are dropped but one warning is expected: the object without a device id is
    // reported, the bare string is passed over without this message.
    const QStringList skipped = console.lines().filter(QStringLiteral("⚠️ Bỏ qua bản ghi tài khoản hỏng trong Vault: "));
    ASSERT_EQ(skipped.size(), 1);
    EXPECT_TRUE(skipped.first().contains(QStringLiteral("deviceId")));
}

TEST_F(AccountsVaultTest, AnUnusableListYieldsNoAccountsAndStaysInPlace)
{
    // These keys would allow a migration. They are here to show that an unusable list does not
    // count as a missing one, which would replace it and set the active id.
    putSingleAccount();
    // The first text is valid JSON but an object where an array is needed. The second is an array
    // cut off before its closing brackets, so it fails to parse.
    const std::string cases[] = {R"({"userId":"@a:hs1"})", R"([{"accessToken":"secret-token")"};
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        putList(text);

        EXPECT_TRUE(accounts().isEmpty());
        // The text must stay exactly as it was, since overwriting it would destroy accounts that
        // might still be recovered from it.
        EXPECT_EQ(storage.values.value(kListKey), QString::fromStdString(text));
        EXPECT_FALSE(storage.values.contains(kActiveKey));
    }
    EXPECT_TRUE(console.contains(QStringLiteral("Error loading saved accounts: parse_error")));
    // The truncated text contains a token, so the logged error may name the kind of failure but
    // must not quote the input.
    for (const QString& line : console.lines())
        EXPECT_FALSE(line.contains(QStringLiteral("secret-token"))) << line.toStdString();
}

TEST_F(AccountsVaultTest, SavingAnotherUserAppendsAndSavingAKnownUserKeepsItsPlace)
{
    save(account(QStringLiteral("@a:hs1")));
    save(account(QStringLiteral("@b:hs1")));
    // Homeserver, token and device all differ from the first save, so a field left over from the
    // old entry would show. No display name is given, and the entry is expected to end up with
    // "a", the localpart.
    const MatrixAccountSession renewed({.userId = QStringLiteral("@a:hs1"),
                                        .homeserver = QStringLiteral("https://hs2.example"),
                                        .accessToken = QStringLiteral("renewed-token"),
                                        .deviceId = QStringLiteral("DEVICE2"),
                                        .refreshToken = QStringLiteral("refresh"),
                                        .lastActive = QDateTime(QDate(2024, 4, 1), QTime(9, 30), Qt::UTC)});
    save(renewed);

    const QList<MatrixAccountSession> saved = accounts();
    EXPECT_EQ(userIds(saved), (QStringList{QStringLiteral("@a:hs1"), QStringLiteral("@b:hs1")}));
    // Everything but the name comes from the new session.
    EXPECT_EQ(saved.first(), renewed.copyWith(QStringLiteral("a")));
}

TEST_F(AccountsVaultTest, ASavedKnownUserKeepsANameOrAvatarTheNewSessionLacks)
{
    // The stored values go into the first save, the new ones into the second, and the kept ones
    // are what must be read back. An absent name and an empty one differ: with nothing stored,
    // absent becomes "user1" while empty stays empty.
    struct Case {
        const char* name;
        std::optional<QString> storedName, storedAvatar, newName, newAvatar;
        std::optional<QString> keptName, keptAvatar;
    };
    // The localpart of "@user1:hs1" does not count as a real name: with "Ann" stored, a new
    // "user1" leaves "Ann" in place, whereas "Bea" replaces it.
    const QString local = QStringLiteral("user1");
    const QString ann = QStringLiteral("Ann"), bea = QStringLiteral("Bea");
    const QString oldAvatar = QStringLiteral("mxc://hs1/old"), newAvatar = QStringLiteral("mxc://hs1/new");
    const Case cases[] = {
        {"a new real name wins", ann, oldAvatar, bea, newAvatar, bea, newAvatar},
        {"the localpart keeps the stored name", ann, oldAvatar, local, QString(), ann, oldAvatar},
        {"no new name keeps the stored name", ann, oldAvatar, std::nullopt, std::nullopt, ann, oldAvatar},
        {"the localpart stays without a stored name", QString(), std::nullopt, local, std::nullopt, local, std::nullopt},
        {"an empty new name stays without a stored name", std::nullopt, std::nullopt, QString(), newAvatar, QString(),
         newAvatar},
        {"no name at all becomes the localpart", std::nullopt, std::nullopt, std::nullopt, std::nullopt, local,
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the first save would merge with the entry left by the previous row.
        storage.values.clear();
        save(account(QStringLiteral("@user1:hs1"), c.storedName, c.storedAvatar));
        save(account(QStringLiteral("@user1:hs1"), c.newName, c.newAvatar));

        const QList<MatrixAccountSession> saved = accounts();
        // One entry shows that the second save was merged into the first and not appended.
        ASSERT_EQ(saved.size(), 1);
        EXPECT_EQ(saved.first().displayName(), c.keptName);
        EXPECT_EQ(saved.first().avatarUrl(), c.keptAvatar);
    }
}

TEST_F(AccountsVaultTest, OverlappingChangesOfTheListAllTakeEffect)
{
    save(account(QStringLiteral("@a:hs1")));
    // Switched on after the first save, so that only the three changes below can overlap.
    storage.asynchronous = true;
    const MatrixAccountSession second = account(QStringLiteral("@b:hs1"));
    const MatrixAccountSession third = account(QStringLiteral("@c:hs1"));
    // The arguments are named locals that outlive the tasks, so a suspended coroutine holding a
    // reference to one stays valid.
    const QString first = QStringLiteral("@a:hs1");

    // Started together: each reads the list before any has written it back.
    QCoro::Task<void> savingSecond = store.saveAccount(second);
    QCoro::Task<void> removingFirst = store.removeAccount(first);
    QCoro::Task<void> savingThird = store.saveAccount(third);
    // A QCoro task starts running when it is created, so the order of these waits does not decide
    // the order of the work.
    awaitTask(std::move(savingSecond));
    awaitTask(std::move(removingFirst));
    awaitTask(std::move(savingThird));

    // If each task simply wrote back its own early read, the last write would win: saving @c on
    // top of [@a] would leave [@a, @c], losing @b and bringing @a back.
    EXPECT_EQ(userIds(accounts()), (QStringList{QStringLiteral("@b:hs1"), QStringLiteral("@c:hs1")}));
}

TEST_F(AccountsVaultTest, AListThatCannotBeReadIsNotOverwritten)
{
    save(account(QStringLiteral("@a:hs1")));
    const QString before = storage.values.value(kListKey);
    // Writes still work, so a wrong overwrite would go through and be caught below.
    storage.failReads = true;

    // A failed read must not pass for an empty list, or this save would store @b alone and lose
    // @a.
    EXPECT_THROW(save(account(QStringLiteral("@b:hs1"))), plugins::SecureStorageError);
    const QString user = QStringLiteral("@a:hs1");
    EXPECT_THROW(awaitTask(store.removeAccount(user)), plugins::SecureStorageError);

    EXPECT_EQ(storage.values.value(kListKey), before);
}

TEST_F(AccountsVaultTest, RemovingTheLastActiveAccountClearsTheSession)
{
    putSingleAccount();
    storage.values.insert(QStringLiteral("veska_matrix_refresh_token"), QStringLiteral("r"));
    // This key spells the user as solo_hs1, without percent escapes; removing the account has to
    // clear that spelling too.
    storage.values.insert(QStringLiteral("veska_matrix_pickle_key_solo_hs1"), QStringLiteral("pickle"));
    // Not one of the session keys, so it must survive the removal.
    storage.values.insert(QStringLiteral("matrix_credentials"), QStringLiteral("{}"));
    // This read does the migration, which creates the list and makes @solo:hs1 active; the removal
    // below depends on both.
    ASSERT_EQ(accounts().size(), 1);
    prefs().setString(QStringLiteral("veska_push_queue_active_user"), QStringLiteral("@solo:hs1"));

    const QString user = QStringLiteral("@solo:hs1");
    awaitTask(store.removeAccount(user));

    // The list key stays with an empty array; it is not deleted.
    EXPECT_EQ(storedList(), ModelJson::array());
    EXPECT_FALSE(storage.values.contains(kActiveKey));
    for (const QString& key : kSessionKeys)
        EXPECT_FALSE(storage.values.contains(key)) << key.toStdString();
    EXPECT_FALSE(storage.values.contains(QStringLiteral("veska_matrix_pickle_key_solo_hs1")));
    EXPECT_TRUE(storage.values.contains(QStringLiteral("matrix_credentials")));
    EXPECT_FALSE(prefs().contains(QStringLiteral("veska_push_queue_active_user")));
}

TEST_F(AccountsVaultTest, RemovingOneOfSeveralAccountsKeepsTheSession)
{
    struct Case {
        QString removed;
        QString left;
        std::optional<QString> activeAfter;
    };
    // Removing the inactive account leaves the active id alone. Removing the active one clears it,
    // and the remaining account is not promoted in its place.
    const Case cases[] = {
        {QStringLiteral("@other:hs1"), QStringLiteral("@solo:hs1"), QStringLiteral("@solo:hs1")},
        {QStringLiteral("@solo:hs1"), QStringLiteral("@other:hs1"), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.removed.toStdString());
        storage.values.clear();
        putSingleAccount();
        ASSERT_EQ(accounts().size(), 1);
        save(account(QStringLiteral("@other:hs1")));

        awaitTask(store.removeAccount(c.removed));

        EXPECT_EQ(userIds(accounts()), QStringList{c.left});
        // value() returns an empty string for a missing key, so contains() is asked first to tell
        // "no active user" from an empty id.
        EXPECT_EQ(storage.values.contains(kActiveKey) ? std::optional(storage.values.value(kActiveKey)) : std::nullopt,
                  c.activeAfter);
        // The session keys stay while an account is left in the list, even when the removed
        // account is the one they describe.
        for (const QString& key : kSingleAccountKeys)
            EXPECT_TRUE(storage.values.contains(key)) << key.toStdString();
    }
}

TEST_F(AccountsVaultTest, RemovingAnAccountPurgesItsDraftsAndReceipts)
{
    const MatrixAccountSession removed = account(QStringLiteral("@a:hs1"));
    save(removed);
    const DraftOwner owner(removed.homeserver(), removed.userId());
    // Both counters belong to process-wide instances that other tests may have moved, so the test
    // compares against the values read here and not against fixed numbers.
    const quint64 epoch = EncryptedDraftStore::instance().writeEpoch(owner);
    const quint64 generation = EncryptedReceiptStore::instance().generation(owner);

    awaitTask(store.removeAccount(removed.userId()));

    // Exactly one step each: the removal reaches both stores, and purges neither of them twice.
    EXPECT_EQ(EncryptedDraftStore::instance().writeEpoch(owner), epoch + 1);
    EXPECT_EQ(EncryptedReceiptStore::instance().generation(owner), generation + 1);
}

TEST_F(AccountsVaultTest, AnAccountWhoseDraftsCannotBeAddressedIsRemovedThenReported)
{
    // The log is shared, so a warning left by an earlier test could otherwise satisfy the check at
    // the end.
    AppLogService::clear();
    // The last argument is a host without a scheme, unlike the https homeservers used elsewhere,
    // and it is what makes the draft purge fail.
    save(account(QStringLiteral("@a:hs1"), std::nullopt, std::nullopt, QStringLiteral("hs1.example")));
    save(account(QStringLiteral("@b:hs1")));
    storage.values.insert(kActiveKey, QStringLiteral("@a:hs1"));

    const QString user = QStringLiteral("@a:hs1");
    // The error comes after the account is gone: the checks below find the list and active id
    // already updated, so a caller must not read this exception as "nothing was removed".
    EXPECT_THROW(awaitTask(store.removeAccount(user)), DraftUnavailable);

    EXPECT_EQ(userIds(accounts()), QStringList{QStringLiteral("@b:hs1")});
    EXPECT_FALSE(storage.values.contains(kActiveKey));
    bool warned = false;
    // Level, tag and text must match in the same entry; other log entries are ignored.
    for (const LogEntry& entry : AppLogService::logs())
        warned = warned
            || (entry.level() == LogLevel::warn && entry.tag() == QStringLiteral("APP")
                && entry.message() == QStringLiteral("DRAFT_PURGE_FAILED: account draft removal incomplete"));
    EXPECT_TRUE(warned);
}

} // namespace
} // namespace tessaly::core
