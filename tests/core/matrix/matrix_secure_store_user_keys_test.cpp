/*
 * Drives the secure store over a test storage that still holds entries under old names, and checks
 * how they move to names that belong to one user each. A test saves accounts, plants old entries
 * straight in `storage.values` and then reads through the store. Reading sets off the move, so the
 * order save, plant, read matters. Pickle and recovery keys are copied to both accounts that share
 * an old name, while Olm and cross-signing entries go to the sole possible owner or to nobody.
 * `failWrites` and `failReads` hold the move up.
 */
#include "tests/core/matrix/secure_store_fixture.h"

#include "tests/support/await_task.h"

namespace tessaly::core {
namespace {

using testing::awaitTask;

// An entry's name is one of these bases followed by a suffix made from the user id.
const QString kPickle = QStringLiteral("veska_matrix_pickle_key");
const QString kRecovery = QStringLiteral("veska_matrix_recovery_key");
const QString kOlm = QStringLiteral("veska_matrix_olm_account");
const QString kCrossSigning = QStringLiteral("veska_matrix_cross_signing");
// "@a/b:c" and "@a_b:c" both had their keys under "_a_b_c".
const QString kSlashUser = QStringLiteral("@a/b:c");
const QString kUnderscoreUser = QStringLiteral("@a_b:c");
// The old suffix turned '@', '/' and ':' into '_', which is what an '_' in the id already was, so
// the two ids can't be told apart by it.
const QString kSharedSuffix = QStringLiteral("_a_b_c");

// Accounts saved by a build that kept their keys under the shared suffix.
class UserKeysTest : public SecureStoreTest {
protected:
    // Goes through the store, so it has to run before a test sets `failWrites`, and before the old
    // entries are planted.
    void saveAccounts(const QStringList& userIds)
    {
        for (const QString& userId : userIds)
            awaitTask(store.saveAccount(account(userId)));
    }
    // Writes to the map itself, because the store would choose the new names. `storeOld("_u_hs1",
    // "u")` leaves "pickle-u" and "recovery-u" under the two bases plus "_u_hs1".
    void storeOld(const QString& suffix, const QString& value)
    {
        storage.values.insert(kPickle + suffix, QStringLiteral("pickle-") + value);
        storage.values.insert(kRecovery + suffix, QStringLiteral("recovery-") + value);
    }
    // Makes a key for a user who has none, so a missing pickle key shows as a different value and
    // not as nullopt.
    QString pickleOf(const QString& userId) { return awaitTask(store.getOrCreatePickleKey(userId)); }
    std::optional<QString> recoveryOf(const QString& userId) { return awaitTask(store.getRecoveryKey(userId)); }
    std::optional<QString> olmOf(const QString& userId) { return awaitTask(store.getOlmAccount(userId)); }
};

// Nothing tells which of the two accounts wrote the shared entry, so both must end up with a copy
// of it.
TEST_F(UserKeysTest, SavedAccountsKeepTheirKeysAlsoWhereTheOldEntryWasShared)
{
    saveAccounts({QStringLiteral("@u:hs1"), kSlashUser, kUnderscoreUser});
    storeOld(QStringLiteral("_u_hs1"), QStringLiteral("u"));
    storeOld(kSharedSuffix, QStringLiteral("shared"));

    EXPECT_EQ(pickleOf(QStringLiteral("@u:hs1")), QStringLiteral("pickle-u"));
    EXPECT_EQ(recoveryOf(QStringLiteral("@u:hs1")), QStringLiteral("recovery-u"));
    // The second user is asked after the first one's read: had the move served only the first, the
    // shared entry would be lost to the second.
    for (const QString& userId : {kSlashUser, kUnderscoreUser}) {
        EXPECT_EQ(pickleOf(userId), QStringLiteral("pickle-shared")) << userId.toStdString();
        EXPECT_EQ(recoveryOf(userId), QStringLiteral("recovery-shared")) << userId.toStdString();
    }
    for (const QString& base : {kPickle, kRecovery}) {
        EXPECT_FALSE(storage.values.contains(base + QStringLiteral("_u_hs1")));
        EXPECT_FALSE(storage.values.contains(base + kSharedSuffix));
    }

    // From now on each has its own.
    awaitTask(store.storeRecoveryKey(QStringLiteral("renewed"), kSlashUser));
    // The two copies are separate entries, so renewing one leaves the other at its old value.
    EXPECT_EQ(recoveryOf(kSlashUser), QStringLiteral("renewed"));
    EXPECT_EQ(recoveryOf(kUnderscoreUser), QStringLiteral("recovery-shared"));
}

// The account that isn't saved asks first, when the old entry is still there to be taken by
// mistake.
TEST_F(UserKeysTest, AUserSigningInLaterNeverTakesAnOldEntry)
{
    saveAccounts({kSlashUser});
    storeOld(kSharedSuffix, QStringLiteral("slash"));

    EXPECT_NE(pickleOf(kUnderscoreUser), QStringLiteral("pickle-slash"));
    EXPECT_EQ(recoveryOf(kUnderscoreUser), std::nullopt);
    EXPECT_EQ(pickleOf(kSlashUser), QStringLiteral("pickle-slash"));

    // An old entry written again after the move is not read either.
    storeOld(kSharedSuffix, QStringLiteral("again"));
    // Takes away the moved entry ("@a/b:c" becomes "_%40a%2Fb%3Ac"), so the planted
    // "recovery-again" is the one value a fallback could return.
    storage.values.remove(kRecovery + QStringLiteral("_%40a%2Fb%3Ac"));
    EXPECT_EQ(recoveryOf(kSlashUser), std::nullopt);
    EXPECT_EQ(recoveryOf(kUnderscoreUser), std::nullopt);
}

TEST_F(UserKeysTest, UntilTheMoveSucceedsASavedAccountStillReadsItsOldEntry)
{
    saveAccounts({QStringLiteral("@u:hs1")});
    storeOld(QStringLiteral("_u_hs1"), QStringLiteral("u"));
    // "@n:hs1" has an old entry but no saved account, so it must get nothing even while old
    // entries are still read.
    storeOld(QStringLiteral("_n_hs1"), QStringLiteral("n"));
    storage.failWrites = true;

    EXPECT_EQ(pickleOf(QStringLiteral("@u:hs1")), QStringLiteral("pickle-u"));
    EXPECT_EQ(recoveryOf(QStringLiteral("@u:hs1")), QStringLiteral("recovery-u"));
    EXPECT_EQ(recoveryOf(QStringLiteral("@n:hs1")), std::nullopt);
    EXPECT_TRUE(console.contains(QStringLiteral("⚠️ Matrix user keys not moved yet: SecureStorageError")));

    // No restart is needed: the next read tries the move again.
    storage.failWrites = false;
    EXPECT_EQ(pickleOf(QStringLiteral("@u:hs1")), QStringLiteral("pickle-u"));
    // Looks into the storage itself, since the read above would give "pickle-u" from the old entry
    // as well.
    EXPECT_EQ(storage.values.value(kPickle + QStringLiteral("_%40u%3Ahs1")), QStringLiteral("pickle-u"));
    EXPECT_FALSE(storage.values.contains(kPickle + QStringLiteral("_u_hs1")));
}

// New writes go straight to the users' own names, so the second store call doesn't overwrite the
// first.
TEST_F(UserKeysTest, TwoUsersWhoseOldKeysCollideKeepTheirOwnOlmAccounts)
{
    awaitTask(store.storeOlmAccount(QStringLiteral("olm-slash"), kSlashUser));
    awaitTask(store.storeOlmAccount(QStringLiteral("olm-underscore"), kUnderscoreUser));

    EXPECT_EQ(olmOf(kSlashUser), QStringLiteral("olm-slash"));
    EXPECT_EQ(olmOf(kUnderscoreUser), QStringLiteral("olm-underscore"));
    EXPECT_EQ(storage.values.value(kOlm + QStringLiteral("_%40a%2Fb%3Ac")), QStringLiteral("olm-slash"));
    EXPECT_FALSE(storage.values.contains(kOlm + kSharedSuffix));
}

// The old entry was written by one of the saved accounts that map to it;
// only where that is one account is it known whose it is.
TEST_F(UserKeysTest, AnOldOlmAccountMovesOnlyToTheOneSavedAccountItCanBelongTo)
{
    // `saved` lists the accounts known before the old entry appears; the other two fields are what
    // each user must read afterwards, with nullopt for no Olm account.
    struct Case {
        QStringList saved;
        std::optional<QString> slash;
        std::optional<QString> underscore;
    };
    const QString old = QStringLiteral("olm-old");
    const Case cases[] = {
        {{kUnderscoreUser}, std::nullopt, old}, // "@a/b:c" signs in later
        {{kSlashUser}, old, std::nullopt},
        {{kSlashUser, kUnderscoreUser}, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved.join(u',').toStdString());
        // The mark in the preferences outlives the cleared storage. Both have to go, or a later
        // round would start with the move already done.
        storage.values.clear();
        prefs().remove(QStringLiteral("veska_secure_account_keys_v1"));
        saveAccounts(c.saved);
        storage.values.insert(kOlm + kSharedSuffix, old);
        storage.values.insert(kCrossSigning + kSharedSuffix, QStringLiteral("cross-signing-old"));

        EXPECT_EQ(olmOf(kSlashUser), c.slash);
        EXPECT_EQ(olmOf(kUnderscoreUser), c.underscore);
        // Both old entries go in all three rounds, also where no owner could be named and their
        // contents are given up.
        for (const QString& base : {kOlm, kCrossSigning})
            EXPECT_FALSE(storage.values.contains(base + kSharedSuffix)) << base.toStdString();
        // With both accounts saved, `c.slash` is empty, so the underscore name is looked up and
        // `owned` is false: the cross-signing entry must not be there.
        const QString owner = c.slash ? QStringLiteral("_%40a%2Fb%3Ac") : QStringLiteral("_%40a%5Fb%3Ac");
        const bool owned = c.slash || c.underscore;
        EXPECT_EQ(storage.values.contains(kCrossSigning + owner), owned);
    }
}

// The owner is worked out from the saved accounts even without a move: "_a_b_c" fits one saved
// account, so the unsaved user with the same suffix reads nothing.
TEST_F(UserKeysTest, UntilTheMoveSucceedsOnlyTheOwnerReadsItsOldOlmAccount)
{
    saveAccounts({kSlashUser, QStringLiteral("@u:hs1")});
    storage.values.insert(kOlm + kSharedSuffix, QStringLiteral("olm-slash"));
    storage.values.insert(kOlm + QStringLiteral("_u_hs1"), QStringLiteral("olm-u"));
    storage.failWrites = true;

    EXPECT_EQ(olmOf(kSlashUser), QStringLiteral("olm-slash"));
    EXPECT_EQ(olmOf(kUnderscoreUser), std::nullopt);
    EXPECT_EQ(olmOf(QStringLiteral("@u:hs1")), QStringLiteral("olm-u"));

    // Removed before the move, its old entry goes too: left behind, it would
    // be the colliding account's to take once that is saved alone.
    storage.failWrites = false;
    // With reads failing, the values can't be copied to new names first, so the removal has to
    // delete the old name itself.
    storage.failReads = true;
    awaitTask(store.clearEncryptionKeys(kSlashUser));
    EXPECT_FALSE(storage.values.contains(kOlm + kSharedSuffix));
    // Clearing one account leaves the old entry of another that hasn't moved yet.
    EXPECT_EQ(storage.values.value(kOlm + QStringLiteral("_u_hs1")), QStringLiteral("olm-u"));
}

} // namespace
} // namespace tessaly::core
