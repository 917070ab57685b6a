/*
 * Pins down how the secure store reads, writes and deletes single values, and how it treats legacy
 * copies in the preferences. When secure storage holds nothing for a key, a session value found in
 * the preferences is written there, read back and compared, and only then deleted from the
 * preferences. Failed writes raise and failed deletes are swallowed, while a failed read gives
 * none or raises depending on the method. Flags on the fixture's storage bring out each of these
 * paths. The last tests replace the process-wide shared store and therefore have to reset it.
 */
#include "tests/core/matrix/secure_store_fixture.h"

#include "platform/plugins/plugin_registry.h"
#include "tests/support/await_task.h"

#include <QRegularExpression>

namespace tessaly::core {
namespace {

using plugins::SecureStorageError;
using testing::awaitTask;

const QString kAccessTokenKey = QStringLiteral("veska_matrix_access_token");
const QString kUserIdKey = QStringLiteral("veska_matrix_user_id");
const QString kPushActiveUserKey = QStringLiteral("veska_push_queue_active_user");
// The full set that clearSession must delete, including the optional refresh token and expiry.
const QStringList kStoreSessionKeys = {
    QStringLiteral("veska_matrix_access_token"), QStringLiteral("veska_matrix_refresh_token"),
    QStringLiteral("veska_matrix_user_id"),      QStringLiteral("veska_matrix_device_id"),
    QStringLiteral("veska_matrix_homeserver"),   QStringLiteral("veska_matrix_session_expiry"),
};

// Matches any part of a line, so it also finds a secret embedded in a longer message.
bool anyLineContains(const QStringList& lines, const QString& text)
{
    for (const QString& line : lines)
        if (line.contains(text))
            return true;
    return false;
}

TEST_F(SecureStoreTest, EncryptionKeysLieUnderTheirUserKeys)
{
    // The key is the suffix with its leading underscore, and is empty where the value belongs
    // under the bare name.
    struct Case {
        std::optional<QString> userId;
        QString key; // the id without loss
    };
    // Each punctuation mark in these ids becomes a percent sign and two hex digits: "@" gives %40,
    // "." gives %2E and "-" gives %2D. Replacing them all with "_" would make "@a.b" and "@a-b"
    // share one key, and so one user's secrets overwrite another's.
    const Case cases[] = {
        {QStringLiteral("@u1.test:hs1/a"), QStringLiteral("_%40u1%2Etest%3Ahs1%2Fa")},
        {QStringLiteral("@Ann-B:hs.example:8448"), QStringLiteral("_%40Ann%2DB%3Ahs%2Eexample%3A8448")},
        {QString(), QString()},
        {std::nullopt, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.userId.value_or(QStringLiteral("<none>")).toStdString());
        storage.values.clear();
        // The Olm calls take a plain string, so "no user" has to be passed to them as an empty
        // one.
        const QString userId = c.userId.value_or(QString());
        awaitTask(store.storePickleKey(QStringLiteral("pickle"), c.userId));
        awaitTask(store.storeRecoveryKey(QStringLiteral("recovery"), c.userId));
        awaitTask(store.storeOlmAccount(QStringLiteral("olm"), userId));

        EXPECT_EQ(storage.values.value(QStringLiteral("veska_matrix_pickle_key") + c.key), QStringLiteral("pickle"));
        EXPECT_EQ(storage.values.value(QStringLiteral("veska_matrix_recovery_key") + c.key), QStringLiteral("recovery"));
        EXPECT_EQ(storage.values.value(QStringLiteral("veska_matrix_olm_account") + c.key), QStringLiteral("olm"));
        // Three values in, three keys out: nothing is stored a second time under another spelling.
        EXPECT_EQ(storage.values.size(), 3);
        EXPECT_EQ(awaitTask(store.getPickleKey(c.userId)), QStringLiteral("pickle"));
        EXPECT_EQ(awaitTask(store.getRecoveryKey(c.userId)), QStringLiteral("recovery"));
        EXPECT_EQ(awaitTask(store.getOlmAccount(userId)), QStringLiteral("olm"));
    }
}

TEST_F(SecureStoreTest, AValueOnlyInThePreferencesMovesIntoTheSecureStore)
{
    prefs().setString(kAccessTokenKey, QStringLiteral("legacy-secret"));
    // Puts the legacy value on disk, so the reopened file below proves that the deletion was saved
    // too.
    prefs().sync();

    EXPECT_EQ(awaitTask(store.getAccessToken()), QStringLiteral("legacy-secret"));

    EXPECT_EQ(storage.values.value(kAccessTokenKey), QStringLiteral("legacy-secret"));
    EXPECT_FALSE(prefs().contains(kAccessTokenKey));
    // A second store on the same path reads the file itself and not the state held in memory by
    // the first.
    platform::PreferencesStore reopened(preferences.path());
    EXPECT_FALSE(reopened.contains(kAccessTokenKey));
    EXPECT_TRUE(console.contains(QStringLiteral("✅ Migrated legacy Matrix secure value [key=veska_matrix_access_token]")));
    EXPECT_FALSE(anyLineContains(console.lines(), QStringLiteral("legacy-secret")));
}

TEST_F(SecureStoreTest, ALegacyValueThatReadsBackChangedStaysInThePreferences)
{
    prefs().setString(kAccessTokenKey, QStringLiteral("legacy-secret"));
    // Storage now keeps something other than what it was given, which only reading the value back
    // can reveal.
    storage.alterWrites = true;

    EXPECT_EQ(awaitTask(store.getAccessToken()), std::nullopt);
    // The altered copy is not served as the value on the next read either.
    EXPECT_EQ(awaitTask(store.getAccessToken()), std::nullopt);

    EXPECT_EQ(prefs().getString(kAccessTokenKey), QStringLiteral("legacy-secret"));
    // The altered copy has to be removed, or the next read would find it in secure storage and
    // return it as the token.
    EXPECT_FALSE(storage.values.contains(kAccessTokenKey));
    EXPECT_TRUE(console.contains(QStringLiteral(
        "⚠️ Legacy Matrix value retained after secure verification failure [key=veska_matrix_access_token]")));

    // Since the legacy value was kept, the migration simply succeeds on the next read once storage
    // behaves.
    storage.alterWrites = false;
    EXPECT_EQ(awaitTask(store.getAccessToken()), QStringLiteral("legacy-secret"));
}

TEST_F(SecureStoreTest, AFailedMigrationIsDeferred)
{
    prefs().setString(kAccessTokenKey, QStringLiteral("legacy-secret"));
    storage.failWrites = true;

    // The caller gets none even though the preferences still hold the token; a value that could
    // not be moved is not handed out from there.
    EXPECT_EQ(awaitTask(store.getAccessToken()), std::nullopt);

    EXPECT_EQ(prefs().getString(kAccessTokenKey), QStringLiteral("legacy-secret"));
    EXPECT_TRUE(console.contains(QStringLiteral(
        "⚠️ Legacy Matrix secure migration deferred [key=veska_matrix_access_token, secret omitted]: SecureStorageError")));
}

TEST_F(SecureStoreTest, AnUnreadableStoreGivesNoneWithoutConsultingThePreferences)
{
    storage.values.insert(kUserIdKey, QStringLiteral("@u:hs1"));
    prefs().setString(kAccessTokenKey, QStringLiteral("legacy-secret"));
    // A failed read is not the same as a missing value: the store may hold a newer token than the
    // legacy one, so falling back could bring back an outdated secret.
    storage.failReads = true;

    EXPECT_EQ(awaitTask(store.getUserId()), std::nullopt);
    EXPECT_EQ(awaitTask(store.getAccessToken()), std::nullopt);

    // Writes would have worked here, so the untouched preference and the empty storage show that
    // no migration was tried.
    EXPECT_EQ(prefs().getString(kAccessTokenKey), QStringLiteral("legacy-secret"));
    EXPECT_FALSE(storage.values.contains(kAccessTokenKey));
    EXPECT_TRUE(console.contains(
        QStringLiteral("⚠️ SecureStorage read unavailable [key=veska_matrix_user_id, secret omitted]: SecureStorageError")));
}

TEST_F(SecureStoreTest, AWriteReplacesTheLegacyCopyAndAFailedWriteRaises)
{
    // A legacy copy that outlived the write could be migrated back as the token once the secure
    // value is deleted.
    prefs().setString(kAccessTokenKey, QStringLiteral("old"));
    const QString fresh = QStringLiteral("new-secret");
    awaitTask(store.storeAccessToken(fresh));
    EXPECT_EQ(storage.values.value(kAccessTokenKey), fresh);
    EXPECT_FALSE(prefs().contains(kAccessTokenKey));

    storage.failWrites = true;
    const QString refused = QStringLiteral("refused-secret");
    EXPECT_THROW(awaitTask(store.storeAccessToken(refused)), SecureStorageError);
    // The refused write leaves the previous token in place.
    EXPECT_EQ(storage.values.value(kAccessTokenKey), fresh);
    EXPECT_TRUE(console.contains(
        QStringLiteral("⚠️ SecureStorage write error on [key=veska_matrix_access_token]: SecureStorageError")));
    // The log names the key and the error type, but must not contain the value.
    EXPECT_FALSE(anyLineContains(console.lines(), refused));
}

TEST_F(SecureStoreTest, StoreSessionWritesTheGlobalKeys)
{
    const QDateTime expiry(QDate(2024, 5, 1), QTime(12, 0), Qt::UTC);
    const MatrixCredentials full({QStringLiteral("@u:hs1"), QStringLiteral("tok"), QStringLiteral("DEV"),
                                  QStringLiteral("https://hs1"), QStringLiteral("refresh"), expiry});
    awaitTask(store.storeSession(full));
    EXPECT_EQ(awaitTask(store.getAccessToken()), QStringLiteral("tok"));
    EXPECT_EQ(awaitTask(store.getUserId()), QStringLiteral("@u:hs1"));
    EXPECT_EQ(awaitTask(store.getDeviceId()), QStringLiteral("DEV"));
    EXPECT_EQ(awaitTask(store.getHomeserver()), QStringLiteral("https://hs1"));
    EXPECT_EQ(awaitTask(store.getRefreshToken()), QStringLiteral("refresh"));
    // The expiry is stored as UTC text with milliseconds, so 12:00 on 1 May 2024 ends in
    // "T12:00:00.000Z".
    EXPECT_EQ(storage.values.value(QStringLiteral("veska_matrix_session_expiry")),
              QStringLiteral("2024-05-01T12:00:00.000Z"));

    // Emptied by hand so that the count below covers only what the second session writes.
    storage.values.clear();
    const MatrixCredentials bare({QStringLiteral("@v:hs1"), QStringLiteral("tok2"), QStringLiteral("DEV2"),
                                  QStringLiteral("https://hs1")});
    awaitTask(store.storeSession(bare));
    // Without a refresh token and expiry just the four required keys are written, with no empty
    // placeholders for the other two.
    EXPECT_EQ(storage.values.size(), 4);
    EXPECT_FALSE(storage.values.contains(QStringLiteral("veska_matrix_refresh_token")));

    storage.failWrites = true;
    EXPECT_THROW(awaitTask(store.storeSession(bare)), SecureStorageError);
}

TEST_F(SecureStoreTest, ClearSessionDeletesOnlyTheLastSessionAndItsPushState)
{
    for (const QString& key : kStoreSessionKeys)
        storage.values.insert(key, QStringLiteral("value"));
    // The account list, the active user and the credentials record are not part of the last
    // session and must outlive it.
    const QStringList kept = {QStringLiteral("veska_matrix_accounts_list"), QStringLiteral("veska_matrix_active_user_id"),
                              QStringLiteral("matrix_credentials")};
    for (const QString& key : kept)
        storage.values.insert(key, QStringLiteral("kept"));
    prefs().setString(kPushActiveUserKey, QStringLiteral("@u:hs1"));

    awaitTask(store.clearSession());

    // The count and the loop below work together: the same number of keys, with each kept one
    // present, means nothing else is left.
    EXPECT_EQ(QStringList(storage.values.keys()).size(), kept.size());
    for (const QString& key : kept)
        EXPECT_TRUE(storage.values.contains(key)) << key.toStdString();
    EXPECT_FALSE(prefs().contains(kPushActiveUserKey));
}

TEST_F(SecureStoreTest, DeletesNeverFail)
{
    storage.values.insert(kAccessTokenKey, QStringLiteral("value"));
    prefs().setString(kAccessTokenKey, QStringLiteral("legacy"));
    // An error that escaped from either call below would be thrown by awaitTask and fail the test.
    storage.failRemoves = true;

    awaitTask(store.clearSession());
    const QString user = QStringLiteral("@u:hs1");
    awaitTask(store.clearEncryptionKeys(user));

    // The legacy copy goes even though the secure delete failed, so one failure does not stop the
    // rest of the cleanup.
    EXPECT_FALSE(prefs().contains(kAccessTokenKey));
}

TEST_F(SecureStoreTest, ClearEncryptionKeysDeletesTheFourKeysOfThatUserOnly)
{
    const QString user = QStringLiteral("@u:hs1");
    // Each names the user without loss.
    const auto keysOf = [](const QString& name) {
        // The name "u" gives "_%40u%3Ahs1", the escaped form of "@u:hs1".
        const QString exact = QStringLiteral("_%40") + name + QStringLiteral("%3Ahs1");
        return QStringList{QStringLiteral("veska_matrix_pickle_key") + exact,
                           QStringLiteral("veska_matrix_recovery_key") + exact,
                           QStringLiteral("veska_matrix_cross_signing") + exact,
                           QStringLiteral("veska_matrix_olm_account") + exact};
    };
    const QStringList keys = keysOf(QStringLiteral("u"));
    const QStringList others = keysOf(QStringLiteral("other"));
    // The bare names used when there is no user. They must survive clearing a named user, and go
    // when the id is empty.
    const QStringList plain = {QStringLiteral("veska_matrix_pickle_key"), QStringLiteral("veska_matrix_recovery_key"),
                               QStringLiteral("veska_matrix_cross_signing"),
                               QStringLiteral("veska_matrix_olm_account")};
    for (const QString& key : keys)
        storage.values.insert(key, QStringLiteral("mine"));
    for (const QString& key : others)
        storage.values.insert(key, QStringLiteral("theirs"));
    for (const QString& key : plain)
        storage.values.insert(key, QStringLiteral("plain"));

    awaitTask(store.clearEncryptionKeys(user));

    for (const QString& key : keys)
        EXPECT_FALSE(storage.values.contains(key)) << key.toStdString();
    for (const QString& key : others)
        EXPECT_TRUE(storage.values.contains(key)) << key.toStdString();
    for (const QString& key : plain)
        EXPECT_TRUE(storage.values.contains(key));
    // An empty id stands for the bare keys; it is neither ignored nor taken to mean all users.
    const QString noUser;
    awaitTask(store.clearEncryptionKeys(noUser));
    for (const QString& key : plain)
        EXPECT_FALSE(storage.values.contains(key)) << key.toStdString();
}

TEST_F(SecureStoreTest, APickleKeyIsCreatedOnceFromSecureRandomBytes)
{
    const std::optional<QString> user = QStringLiteral("@u1:hs1");
    const QString key = awaitTask(store.getOrCreatePickleKey(user));

    // 32 bytes make 44 Base64 characters: 30 bytes fill 40, and the last 2 take three more and one
    // "=".
    EXPECT_EQ(key.size(), 44);
    // The URL-safe alphabet is expected, with "-" and "_" in place of "+" and "/", and the padding
    // is kept.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Za-z0-9_-]{43}=$")).match(key).hasMatch()) << key.toStdString();
    EXPECT_EQ(QByteArray::fromBase64(key.toLatin1(), QByteArray::Base64UrlEncoding).size(), 32);
    EXPECT_EQ(storage.values.value(QStringLiteral("veska_matrix_pickle_key_%40u1%3Ahs1")), key);
    // The second call must return the stored key; a new one on each call would make anything
    // encrypted under the first unreadable.
    EXPECT_EQ(awaitTask(store.getOrCreatePickleKey(user)), key);
    EXPECT_TRUE(console.contains(
        QStringLiteral("🛡️ [MatrixSecureStore] Generated new high-entropy CSPRNG pickle key (user: @u1:hs1)")));

    // With no user the key goes under the bare name and is generated separately, so it is not
    // shared with the named user.
    const QString other = awaitTask(store.getOrCreatePickleKey());
    EXPECT_NE(other, key);
    EXPECT_EQ(storage.values.value(QStringLiteral("veska_matrix_pickle_key")), other);
}

TEST_F(SecureStoreTest, AnUnreadablePickleKeyIsNeverReplaced)
{
    storage.values.insert(QStringLiteral("veska_matrix_pickle_key"), QStringLiteral("existing"));
    // Writes still work, so treating the failed read as "no key yet" would overwrite the existing
    // key, and data encrypted under it could no longer be opened.
    storage.failReads = true;

    EXPECT_THROW(awaitTask(store.getOrCreatePickleKey()), SecureStorageError);
    EXPECT_EQ(storage.values.value(QStringLiteral("veska_matrix_pickle_key")), QStringLiteral("existing"));
}

TEST_F(SecureStoreTest, TheActiveUserIdFallsBackToTheLastSessionsUser)
{
    // With neither an active id nor a last session there is nothing to fall back on.
    EXPECT_EQ(awaitTask(store.getActiveUserId()), std::nullopt);
    storage.values.insert(kUserIdKey, QStringLiteral("@last:hs1"));
    EXPECT_EQ(awaitTask(store.getActiveUserId()), QStringLiteral("@last:hs1"));

    const std::optional<QString> active = QStringLiteral("@active:hs1");
    awaitTask(store.setActiveUserId(active));
    EXPECT_EQ(awaitTask(store.getActiveUserId()), active);
    // The active user is mirrored into the preferences, so both places have to change together.
    EXPECT_EQ(prefs().getString(kPushActiveUserKey), active);

    // Passing none deletes the active id and its mirror but leaves the last session's user id, so
    // the fallback applies again.
    awaitTask(store.setActiveUserId(std::nullopt));
    EXPECT_FALSE(storage.values.contains(QStringLiteral("veska_matrix_active_user_id")));
    EXPECT_FALSE(prefs().contains(kPushActiveUserKey));
    EXPECT_EQ(awaitTask(store.getActiveUserId()), QStringLiteral("@last:hs1"));
}

TEST_F(SecureStoreTest, GenericValuesLieBehindThePrefix)
{
    // Only the prefix is added here: "@" and ":" stay as they are, unlike in the encryption keys,
    // where the user id is escaped.
    const QString key = QStringLiteral("login_method_@u:hs1");
    const QString value = QStringLiteral("password");
    awaitTask(store.store(key, value));
    EXPECT_EQ(storage.values.value(QStringLiteral("veska_matrix_login_method_@u:hs1")), value);
    EXPECT_EQ(awaitTask(store.get(key)), value);

    awaitTask(store.remove(key));
    EXPECT_TRUE(storage.values.isEmpty());
    EXPECT_EQ(awaitTask(store.get(key)), std::nullopt);
}

TEST_F(SecureStoreTest, TheSessionRecordIsReadAndWrittenWithoutPrefixOrMigration)
{
    const QString key = QStringLiteral("matrix_credentials");
    prefs().setString(key, QStringLiteral("legacy"));
    // The value in the preferences is neither returned nor moved, although the key has the same
    // name there.
    EXPECT_EQ(awaitTask(store.readUnprefixed(key)), std::nullopt);
    EXPECT_TRUE(prefs().contains(key));

    const QString json = QStringLiteral("{}");
    awaitTask(store.writeUnprefixed(key, json));
    EXPECT_EQ(storage.values.value(key), json);
    storage.failReads = true;
    // Unlike getAccessToken, this read raises on failure, so the caller can tell an unreadable
    // record from a missing one.
    EXPECT_THROW(awaitTask(store.readUnprefixed(key)), SecureStorageError);
}

// The registry pointer is static while the registry it names is local to a test body. The
// destructor resets it after a failed test too, so no later test follows a pointer to a destroyed
// registry.
class SharedSecureStoreTest : public SecureStoreTest {
protected:
    ~SharedSecureStoreTest() override { MatrixSecureStore::setPluginRegistry(nullptr); }
};

TEST_F(SharedSecureStoreTest, WithoutARegisteredStoreSecretsGoNowhere)
{
    MatrixSecureStore::setPluginRegistry(nullptr);
    MatrixSecureStore& shared = MatrixSecureStore::shared();

    const QString token = QStringLiteral("secret");
    // Written as try and catch because the message is checked as well as the type.
    try {
        awaitTask(shared.storeAccessToken(token));
        ADD_FAILURE() << "the write succeeded";
    } catch (const SecureStorageError& error) {
        EXPECT_STREQ(error.what(), "credential store unavailable");
    }
    prefs().setString(kAccessTokenKey, token);
    // The legacy token is not handed out and, as checked below, stays in the preferences, since
    // there is no secure place to move it to.
    EXPECT_EQ(awaitTask(shared.getAccessToken()), std::nullopt);
    EXPECT_EQ(awaitTask(shared.getAccounts()), QList<MatrixAccountSession>());
    EXPECT_EQ(prefs().getString(kAccessTokenKey), token);
}

TEST_F(SharedSecureStoreTest, TheSharedStoreUsesTheRegisteredOne)
{
    plugins::PluginRegistry registry;
    registry.registerPlugin(std::make_unique<testing::InMemorySecureStorage>());
    // The registry owns the storage from here on; this raw pointer is only for looking inside and
    // is valid as long as the registry lives.
    auto* registered = registry.get<testing::InMemorySecureStorage>();
    ASSERT_NE(registered, nullptr);
    MatrixSecureStore::setPluginRegistry(&registry);

    const QString token = QStringLiteral("tok");
    awaitTask(MatrixSecureStore::shared().storeAccessToken(token));
    EXPECT_EQ(registered->values.value(kAccessTokenKey), token);

    // The override works on the fixture's own storage, which holds no token, so getting none
    // proves that the registered store is no longer being asked.
    MatrixSecureStore::setSharedForTesting(std::make_unique<MatrixSecureStore>(storage));
    EXPECT_EQ(awaitTask(MatrixSecureStore::shared().getAccessToken()), std::nullopt);
    // Null removes the override, and the shared store goes back to the registered storage, where
    // the token written earlier is still present.
    MatrixSecureStore::setSharedForTesting(nullptr);
    EXPECT_EQ(awaitTask(MatrixSecureStore::shared().getAccessToken()), token);
}

} // namespace
} // namespace tessaly::core
